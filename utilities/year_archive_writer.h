// Closing a year keeps it first: the whole check data set as it stands (every
// item, voided ones too, and the control record) copied into a new data set
// made under a temporary name, brought to the disk, made read-only and only
// then renamed to the archive's name. A failure at any step leaves no archive
// (and no temporary file) behind, and the register is only read.
#pragma once

#include <cstdint>
#include <string>

#include "appcore/progress_sink.h"

enum class ArchiveFailure {
    kNone,
    kExists,        // the year has an archive already: nothing was done
    kUnreadable,    // the register cannot be opened or read
    kNotMade,       // the temporary data set cannot be made
    kStoreRefused,  // a record cannot be stored in it (a full disk)
    kNotOnDisk,     // it cannot be brought to the disk or made read-only
    kNotRenamed,    // it cannot take the archive's name
};

struct ArchiveOutcome {
    ArchiveFailure failure = ArchiveFailure::kNone;
    int16_t status = 0;  // the library status of the failing step
    int records = 0;     // kNone: records kept, the control record counted
};

// Copies check data set CHECKSETNAME into ARCHIVENAME through TEMPORARYNAME
// (names as the program forms them, in the same folder). Writes what failed
// to PROGRESS.
[[nodiscard]] ArchiveOutcome WriteYearArchive(const std::string& checkSetName, const std::string& archiveName,
                                              const std::string& temporaryName, ProgressSink& progress);

// Takes the archive away again (the rebuild after it failed): true when it is gone.
bool RemoveYearArchive(const std::string& archiveName);
