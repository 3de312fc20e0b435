// Faults of the disk for tests, on the library's file seam: the real system,
// except for the calls a test asks to fail. Each count starts when the seam
// is made, so "the 3rd write" is the 3rd write after it was put in place.
#pragma once

#include <cerrno>
#include <functional>
#include <string>

#include "isam/file_seam.h"

namespace testsupport {

class FaultySeam : public isam::PosixFileSeam {
public:
    int failWriteAt = 0;  // the n-th write fails with WRITEERROR
    int writeError = EIO;
    bool partial = false;             // ... after writing half of its bytes (the write after it fails)
    bool diskFull = false;            // writes past the end of the file stop at the end: ENOSPC
    bool truncatesAreWrites = false;  // a cut counts (and fails) as a write
    bool syncsAreWrites = false;      // a sync counts (and fails) as a write
    int failSyncAt = 0;               // the n-th sync fails with SYNCERROR
    int syncError = EIO;
    int failTruncateAt = 0;      // EIO
    int failRenameAt = 0;        // the n-th rename fails with RENAMEERROR
    std::string failRenameOnto;  // every rename onto a path ending so fails with RENAMEERROR
    int renameError = ENOSPC;
    int failReadAt = 0;     // EIO
    bool readOnly = false;  // opens for writing are refused: EACCES

    // The calls so far (WRITES with the cuts and syncs that count as writes).
    int writes = 0, syncs = 0, truncates = 0, renames = 0, reads = 0;

    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override;
    int Fdatasync(int fd) override;
    int Ftruncate(int fd, int64_t length) override;
    int Rename(const char* from, const char* to) override;
    long Pread(int fd, void* buffer, std::size_t size, int64_t offset) override;
    int Open(const char* path, int flags, unsigned mode) override;
};

// Counts the writes and cuts (the calls that change a file) and kills the
// process at the KILLAT-th: before it, or once half of its bytes are written.
class KillingSeam : public isam::PosixFileSeam {
public:
    int killAt = 0;
    bool half = false;
    int changes = 0;

    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override;
    int Ftruncate(int fd, int64_t length) override;
};

// Whether STATUS (of waitpid) is that of a process the kill above ended.
bool Killed(int status);

// Runs BODY in a child process (which ends when BODY returns); its wait status.
int InChild(const std::function<void()>& body);

// Puts a seam in place for one scope; the real one again after it.
class SeamInPlace {
public:
    explicit SeamInPlace(isam::FileSeam* seam) { isam::SetFileSeam(seam); }
    ~SeamInPlace() { isam::SetFileSeam(nullptr); }
    SeamInPlace(const SeamInPlace&) = delete;
    SeamInPlace& operator=(const SeamInPlace&) = delete;
};

}  // namespace testsupport
