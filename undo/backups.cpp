/*
 * Copies data files into dated folders and puts them back on request. MakeBackup fills and syncs a
 * new folder before pruning old ones, while RestoreBackup copies every file beside its target
 * before renaming any. Listing, pruning and the date test all rest on folder names that begin with
 * the date and time. Paths are relative, so the working directory must be the data folder, and
 * nothing is remembered between calls.
 */
#include "undo/backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace undo {

namespace fs = std::filesystem;

namespace {

// A data set's name as a relative file path: "sub\Checks" is sub/Checks.IDT.
std::string DataFile(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name + ".IDT";
}

// Inside a backup the folders of a name become part of the file's name, so
// the backup is one flat folder: "sub/Checks.IDT" is kept as "sub%Checks.IDT".
std::string FlatName(std::string file) {
    std::replace(file.begin(), file.end(), '/', '%');
    return file;
}

// Reverses FlatName, provided the original name held no '%' of its own.
std::string UnflatName(std::string file) {
    std::replace(file.begin(), file.end(), '%', '/');
    return file;
}

bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // The close stands first so that it runs even when the sync failed; the other way round, the
    // descriptor would stay open.
    return ::close(fd) == 0 && ok;
}

// Copies FROM to TO (made 0600), synced. "" or the reason.
std::string CopyFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return from + ": " + std::strerror(errno);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        // The reason is taken before the close, which could change errno.
        std::string why = to + ": " + std::strerror(errno);
        ::close(in);
        return why;
    }
    std::string why;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = from + ": " + std::strerror(errno);
            break;
        }
        if (got == 0) break;
        // A write may take only part of the buffer: if 40000 of 65536 bytes go out, the next pass
        // writes the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                why = to + ": " + std::strerror(errno);
                break;
            }
            done += put;
        }
        if (!why.empty()) break;
    }
    if (why.empty() && ::fsync(out) != 0) why = to + ": " + std::strerror(errno);
    // A close can report a late write error, so it counts as a failure, but an earlier reason is
    // kept.
    if (::close(out) != 0 && why.empty()) why = to + ": " + std::strerror(errno);
    ::close(in);
    return why;
}

}  // namespace

std::string MakeBackup(const std::string& stamp, const std::string& command, const std::vector<std::string>& names) {
    std::error_code error;
    // A folder already there is no error. If it cannot be made, the mkdir below fails and supplies
    // the reason.
    fs::create_directory(kBackupFolder, error);
    ::chmod(kBackupFolder, 0700);
    std::string folder = std::string(kBackupFolder) + "/" + stamp + " " + command;
    // Two backups within a second get folders of their own.
    for (int n = 2; fs::exists(folder, error); ++n)
        folder = std::string(kBackupFolder) + "/" + stamp + " " + command + " " + std::to_string(n);
    if (::mkdir(folder.c_str(), 0700) != 0) return folder + ": " + std::strerror(errno);
    std::string why;
    for (const std::string& name : names) {
        const std::string file = DataFile(name);
        if (!fs::exists(file, error)) continue;
        why = CopyFile(file, folder + "/" + FlatName(file));
        if (!why.empty()) break;
    }
    // CopyFile synced the contents; syncing this folder and then its parent makes the new
    // directory entries last as well.
    if (why.empty() && !SyncPath(folder, O_RDONLY | O_DIRECTORY)) why = folder + ": " + std::strerror(errno);
    if (why.empty() && !SyncPath(kBackupFolder, O_RDONLY | O_DIRECTORY))
        why = std::string(kBackupFolder) + ": " + std::strerror(errno);
    if (!why.empty()) {
        fs::remove_all(folder, error);
        // The file is named within the backup, whose folder is gone.
        if (why.rfind(folder + "/", 0) == 0) why.erase(0, folder.size() + 1);
        return why;
    }
    // Done only once the new backup is complete, so a failed one does not cost an older one.
    PruneBackups();
    return "";
}

std::vector<std::string> ListBackups() {
    std::vector<std::string> folders;
    std::error_code error;
    // A missing backup folder sets the error and gives an empty list.
    for (fs::directory_iterator it(kBackupFolder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) folders.push_back(it->path().filename().string());
    }
    // The names begin with the date and time, so they sort by age.
    std::sort(folders.rbegin(), folders.rend());
    return folders;
}

bool BackedUpOn(const std::string& date) {
    for (const std::string& folder : ListBackups()) {
        // Matches at the start of the name only, so a date inside a command's text does not count.
        if (folder.rfind(date, 0) == 0) return true;
    }
    return false;
}

void PruneBackups() {
    const std::vector<std::string> folders = ListBackups();
    std::error_code error;
    // The list is newest first: of 32 folders, those at indexes 30 and 31, the two oldest, go.
    for (std::size_t n = kBackupsKept; n < folders.size(); ++n)
        fs::remove_all(fs::path(kBackupFolder) / folders[n], error);
}

std::string RestoreBackup(const std::string& folder) {
    const fs::path from = fs::path(kBackupFolder) / folder;
    std::error_code error;
    std::vector<std::string> files;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
        files.push_back(it->path().filename().string());
    if (error || files.empty()) return from.string() + ": no backup there";
    // Every copy is made first, then each renamed into place.
    for (const std::string& file : files) {
        const std::string target = UnflatName(file);
        std::string why = CopyFile((from / file).string(), target + ".restore");
        if (!why.empty()) {
            // Removes the copies for the whole list; those not made yet are simply not there,
            // which is no error.
            for (const std::string& f : files) fs::remove(UnflatName(f) + ".restore", error);
            return why;
        }
    }
    for (const std::string& file : files) {
        const std::string target = UnflatName(file);
        // The copy lies in the target's own folder, so the rename replaces the file in one step. A
        // process holding the old file open still sees the old contents until it reopens it.
        if (::rename((target + ".restore").c_str(), target.c_str()) != 0) return target + ": " + std::strerror(errno);
        const fs::path parent = fs::path(target).parent_path();
        // Makes the rename last. "Checks.IDT" has an empty parent, so "." is synced; for
        // "sub/Checks.IDT" it is "sub".
        SyncPath(parent.empty() ? "." : parent.string(), O_RDONLY | O_DIRECTORY);
    }
    return "";
}

}  // namespace undo
