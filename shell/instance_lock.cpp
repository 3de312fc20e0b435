#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Kept open (and so locked) until the process ends.
int lockDescriptor = -1;
}  // namespace

bool TakeInstanceLock() {
    if (lockDescriptor >= 0) return true;
    const int fd = ::open(".pennant.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder we cannot write in cannot hold data sets either; the library
    // reports that when the first data set is made.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return errno != EWOULDBLOCK;
    }
    lockDescriptor = fd;
    return true;
}
