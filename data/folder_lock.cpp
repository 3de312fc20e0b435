#include "data/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {
// Kept open (and so locked) until the process ends.
int lockDescriptor = -1;
}  // namespace

bool TakeFolderLock(std::string* failure) {
    failure->clear();
    if (lockDescriptor >= 0) return true;
    int fd = ::open(".pennant.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A lock file another user left (root's, say) is locked all the same
    // through a descriptor that may only read it.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(".pennant.lock", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *failure = std::string(".pennant.lock: ") + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) *failure = std::string(".pennant.lock: ") + std::strerror(error);
        return false;
    }
    lockDescriptor = fd;
    return true;
}
