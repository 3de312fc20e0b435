/*
 * Replaces a file's content by way of a temporary file, in a fixed order: write, sync, close,
 * rename, then sync the folder. Syncing before the rename keeps PATH from naming content that has
 * not reached the disk. Each failing step reports through Failed, which reads errno.
 */
#include "ledger/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool Failed(const std::string& path, const char* step, std::string* error) {
    *error = path + ": " + step + ": " + std::strerror(errno);
    return false;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteFileWhole(const std::string& path, std::string_view text, std::string* error) {
    if (path.empty()) {
        *error = "no file name";
        return false;
    }
    // Being in the same folder keeps the rename within one file system. mkstemp replaces the X's
    // in place, hence the writable copy below.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());  // mode 0600, a name no one else holds
    if (fd < 0) return Failed(path, "cannot create a file beside it", error);
    const std::string temporary(name.data());
    auto abandon = [&](const char* step) {
        // close and unlink may change errno, which Failed still has to report.
        const int saved = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = saved;
        return Failed(path, step, error);
    };
    if (::fchmod(fd, 0600) != 0) return abandon("cannot set its mode");
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // Interrupted before any byte was written, so the same piece is tried again.
            if (errno == EINTR) continue;
            return abandon("cannot write");
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0) return abandon("cannot bring it to the disk");
    // abandon is no use from here on: it would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return Failed(path, "cannot close", error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return Failed(path, "cannot put it in place", error);
    }
    // The rename itself reaches the disk with the folder's own sync.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced is no failure, as the new content already stands
    // under PATH.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
