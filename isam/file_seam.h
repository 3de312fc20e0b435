// Every system call the library makes on files goes through one FileSeam, so
// that tests (and the program's driver) can put a faulty one in its place (short writes, a full disk,
// input/output errors, a failing fdatasync). The library is used from one
// thread; the seam is swapped only while no data set is being worked on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace isam {

// Which file an open descriptor or a path refers to.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

struct FileInfo {
    FileId id;
    int64_t size = 0;
    bool regular = false;  // a plain file, not a folder or a device
};

// Each call returns >= 0 on success and -errno on failure (no errno global,
// so that a fault seam can say exactly what failed).
class FileSeam {
public:
    virtual ~FileSeam() = default;
    virtual int Open(const char* path, int flags, unsigned mode) = 0;
    virtual int Close(int fd) = 0;
    virtual long Pread(int fd, void* buffer, std::size_t size, int64_t offset) = 0;
    virtual long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) = 0;
    virtual int Fdatasync(int fd) = 0;
    virtual int Ftruncate(int fd, int64_t length) = 0;
    virtual int Fchmod(int fd, unsigned mode) = 0;
    virtual int Fstat(int fd, FileInfo* info) = 0;
    virtual int Stat(const char* path, FileInfo* info) = 0;
    // Exclusive advisory lock on the open file, without waiting: -EWOULDBLOCK
    // when another open of the file (another process) holds it.
    virtual int Lock(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    // Brings the folder holding PATH to the disk (after a rename into it).
    virtual int SyncFolderOf(const char* path) = 0;
};

// The seam of the real system.
class PosixFileSeam : public FileSeam {
public:
    int Open(const char* path, int flags, unsigned mode) override;
    int Close(int fd) override;
    long Pread(int fd, void* buffer, std::size_t size, int64_t offset) override;
    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override;
    int Fdatasync(int fd) override;
    int Ftruncate(int fd, int64_t length) override;
    int Fchmod(int fd, unsigned mode) override;
    int Fstat(int fd, FileInfo* info) override;
    int Stat(const char* path, FileInfo* info) override;
    int Lock(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int SyncFolderOf(const char* path) override;
};

// The seam in use.
FileSeam& Seam();

// Puts SEAM in place (nullptr: the real one again) and returns the one before.
FileSeam* SetFileSeam(FileSeam* seam);

// Writes all SIZE bytes at OFFSET, going on after short writes: 0 or -errno.
int WriteAll(int fd, const void* buffer, std::size_t size, int64_t offset);

// Reads up to SIZE bytes at OFFSET, going on after short reads; the count read
// (less at the end of the file) or -errno.
long ReadAll(int fd, void* buffer, std::size_t size, int64_t offset);

}  // namespace isam
