// Copies of data sets kept in "Backups/" of the data folder: one folder per
// backup (0700), named by date, time and what was about to happen
// ("2026-12-26 061530 New Check Master"), holding the data files (0600),
// synced before the command that asked for it changes anything. The last
// kBackupsKept are kept.
#pragma once

#include <string>
#include <vector>

namespace undo {

inline constexpr const char kBackupFolder[] = "Backups";
inline constexpr int kBackupsKept = 30;

// Backs up the data sets NAMES (as the program names them: "sub\Checks")
// into a new folder for COMMAND, dated STAMP ("YYYY-MM-DD HHMMSS"). A data
// set that does not exist is left out. "" on success, else why it failed (the
// half-made folder is removed).
std::string MakeBackup(const std::string& stamp, const std::string& command, const std::vector<std::string>& names);

// The backups kept, newest first: their folder names.
std::vector<std::string> ListBackups();

// Whether a backup was made on DATE ("YYYY-MM-DD").
bool BackedUpOn(const std::string& date);

// Removes all but the newest kBackupsKept.
void PruneBackups();

// Puts the data files of backup FOLDER back in place: each is copied beside
// its data set under a name of its own, synced and renamed over it. "" on
// success, else why not.
std::string RestoreBackup(const std::string& folder);

}  // namespace undo
