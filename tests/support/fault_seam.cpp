/*
 * Makes chosen file calls fail or kill the process, and hands the others to PosixFileSeam. A call
 * raises its counter before comparing it with the number set by the test, so counting starts at 1
 * and a setting of 0 does not fire. Failures come back as negated errno values. KillingSeam ends
 * the process it runs in, so it belongs inside InChild, whose wait status Killed then judges.
 */
#include "support/fault_seam.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <string_view>

namespace testsupport {

long FaultySeam::Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) {
    if (++writes == failWriteAt) {
        if (partial && size > 1) {
            ++failWriteAt;
            return PosixFileSeam::Pwrite(fd, buffer, size / 2, offset);
        }
        return -writeError;
    }
    if (diskFull) {
        isam::FileInfo info;
        Fstat(fd, &info);
        // In a file of 100 bytes, 50 bytes at offset 80 are cut to 20, and a write at offset 100
        // gets ENOSPC.
        if (offset + static_cast<int64_t>(size) > info.size) {
            if (offset >= info.size) return -ENOSPC;
            return PosixFileSeam::Pwrite(fd, buffer, static_cast<std::size_t>(info.size - offset), offset);
        }
    }
    return PosixFileSeam::Pwrite(fd, buffer, size, offset);
}

int FaultySeam::Fdatasync(int fd) {
    // The counter of writes moves only when the flag is set, and a sync failed here is not counted
    // as a sync.
    if (syncsAreWrites && ++writes == failWriteAt) return -writeError;
    return ++syncs == failSyncAt ? -syncError : PosixFileSeam::Fdatasync(fd);
}

int FaultySeam::Ftruncate(int fd, int64_t length) {
    if (truncatesAreWrites && ++writes == failWriteAt) return -writeError;
    return ++truncates == failTruncateAt ? -EIO : PosixFileSeam::Ftruncate(fd, length);
}

int FaultySeam::Rename(const char* from, const char* to) {
    if (++renames == failRenameAt) return -renameError;
    if (!failRenameOnto.empty() && std::string_view(to).ends_with(failRenameOnto)) return -renameError;
    return PosixFileSeam::Rename(from, to);
}

long FaultySeam::Pread(int fd, void* buffer, std::size_t size, int64_t offset) {
    return ++reads == failReadAt ? -EIO : PosixFileSeam::Pread(fd, buffer, size, offset);
}

int FaultySeam::Open(const char* path, int flags, unsigned mode) {
    if (readOnly && (flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    return PosixFileSeam::Open(path, flags, mode);
}

long KillingSeam::Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) {
    if (++changes == killAt) {
        if (half && size > 1) PosixFileSeam::Pwrite(fd, buffer, size / 2, offset);
        kill(getpid(), SIGKILL);
    }
    return PosixFileSeam::Pwrite(fd, buffer, size, offset);
}

int KillingSeam::Ftruncate(int fd, int64_t length) {
    if (++changes == killAt) kill(getpid(), SIGKILL);
    return PosixFileSeam::Ftruncate(fd, length);
}

bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

int InChild(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace testsupport
