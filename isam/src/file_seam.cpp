/*
 * Puts the system's file calls behind one replaceable object, reached through Seam(). Failures
 * come back as negative errno values, so callers need not read errno themselves. WriteAll and
 * ReadAll go through the same object and carry on after partial transfers.
 */
#include "isam/file_seam.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>

namespace isam {

namespace {

// Must be given the result straight after the call, before something else can change errno. A
// missing file, for example, gives -ENOENT.
int Result(int rc) { return rc < 0 ? -errno : rc; }

void Fill(const struct stat& st, FileInfo* info) {
    // Device and inode together name a file whatever path led to it.
    info->id = FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    info->size = static_cast<int64_t>(st.st_size);
    info->regular = S_ISREG(st.st_mode);
}

PosixFileSeam realSeam;
FileSeam* currentSeam = &realSeam;

}  // namespace

int PosixFileSeam::Open(const char* path, int flags, unsigned mode) {
    int fd;
    do fd = ::open(path, flags, static_cast<mode_t>(mode));
    while (fd < 0 && errno == EINTR);
    return Result(fd);
}

// Not repeated after EINTR: on Linux the descriptor is already released, and a second close could
// hit one just opened elsewhere.
int PosixFileSeam::Close(int fd) { return Result(::close(fd)); }

long PosixFileSeam::Pread(int fd, void* buffer, std::size_t size, int64_t offset) {
    ssize_t n;
    do n = ::pread(fd, buffer, size, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n < 0 ? -errno : static_cast<long>(n);
}

long PosixFileSeam::Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) {
    ssize_t n;
    do n = ::pwrite(fd, buffer, size, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n < 0 ? -errno : static_cast<long>(n);
}

int PosixFileSeam::Fdatasync(int fd) {
    int rc;
    do rc = ::fdatasync(fd);
    while (rc < 0 && errno == EINTR);
    return Result(rc);
}

int PosixFileSeam::Ftruncate(int fd, int64_t length) {
    int rc;
    do rc = ::ftruncate(fd, static_cast<off_t>(length));
    while (rc < 0 && errno == EINTR);
    return Result(rc);
}

int PosixFileSeam::Fchmod(int fd, unsigned mode) { return Result(::fchmod(fd, static_cast<mode_t>(mode))); }

int PosixFileSeam::Fstat(int fd, FileInfo* info) {
    struct stat st;
    if (::fstat(fd, &st) < 0) return -errno;
    Fill(st, info);
    return 0;
}

int PosixFileSeam::Stat(const char* path, FileInfo* info) {
    struct stat st;
    if (::stat(path, &st) < 0) return -errno;
    Fill(st, info);
    return 0;
}

int PosixFileSeam::Lock(int fd) {
    // flock belongs to the open file: a second open of the same file, in this
    // process or another, cannot take it while the first holds it.
    int rc;
    // With LOCK_NB a lock held elsewhere gives -EWOULDBLOCK at once instead of waiting.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc < 0 && errno == EINTR);
    return Result(rc);
}

int PosixFileSeam::Rename(const char* from, const char* to) { return Result(::rename(from, to)); }

int PosixFileSeam::Unlink(const char* path) { return Result(::unlink(path)); }

// A rename or a new file is sure to outlast a crash only once its folder is synced too.
int PosixFileSeam::SyncFolderOf(const char* path) {
    std::string folder(path);
    // "data/A.IDT" gives "data", "/A.IDT" gives "/", and "A.IDT" gives ".".
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        folder = ".";
    else if (slash == 0)
        folder = "/";
    else
        folder.resize(slash);
    const int fd = Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return fd;
    int rc;
    do rc = ::fsync(fd);
    while (rc < 0 && errno == EINTR);
    // Taken before the close below, which may change errno.
    rc = Result(rc);
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is then as durable as
    // they make it.
    return rc == -EINVAL || rc == -EROFS ? 0 : rc;
}

FileSeam& Seam() { return *currentSeam; }

// Null stands for the real seam both ways, so passing the result back restores what was there. The
// seam is not copied: it must live as long as it is set.
FileSeam* SetFileSeam(FileSeam* seam) {
    FileSeam* before = currentSeam == &realSeam ? nullptr : currentSeam;
    currentSeam = seam ? seam : &realSeam;
    return before;
}

// Returns 0 or a negative errno; after a failure, part of the bytes may already be written.
int WriteAll(int fd, const void* buffer, std::size_t size, int64_t offset) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (size > 0) {
        const long n = Seam().Pwrite(fd, bytes, size, offset);
        if (n < 0) return static_cast<int>(n);
        if (n == 0) return -EIO;  // no progress: the device takes nothing more
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

long ReadAll(int fd, void* buffer, std::size_t size, int64_t offset) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    long total = 0;
    while (size > 0) {
        const long n = Seam().Pread(fd, bytes, size, offset);
        if (n < 0) return n;
        // The end of the file is no error: asking for 100 bytes of a 60-byte file returns 60, so
        // callers must compare the count.
        if (n == 0) break;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
        total += n;
    }
    return total;
}

}  // namespace isam
