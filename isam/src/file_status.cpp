/*
 * Translates the seam's negative errno values into ISAM statuses, with one function for each kind
 * of operation because the same error can mean different things.
 */
#include "isam/file_status.h"

#include <cerrno>

#include "isam/isam.h"

namespace isam {

namespace {

int16_t CommonStatus(int error) {
    switch (error) {
        case -EACCES:
        case -EPERM:
        case -EROFS: return ISAM_NO_ACCESS;
        case -ENOSPC:
        case -EDQUOT: return ISAM_DISK_FULL;
        case -ENOMEM: return ISAM_NO_MEMORY;
        case -EMFILE:
        case -ENFILE: return ISAM_TOO_MANY_OPEN;
        case -ENOTDIR:
        case -ENAMETOOLONG:
        case -ELOOP: return ISAM_BAD_NAME;
        default: return ISAM_IO_ERROR;
    }
}

}  // namespace

int16_t StatusForOpen(int error) {
    if (error == -ENOENT) return ISAM_NO_FILE;
    if (error == -EISDIR) return ISAM_DAMAGED;
    return CommonStatus(error);
}

int16_t StatusForCreate(int error) {
    // When creating, the file itself need not exist, so ENOENT points to a missing folder;
    // StatusForOpen takes it as a missing data set.
    if (error == -ENOENT || error == -EISDIR) return ISAM_BAD_NAME;
    return CommonStatus(error);
}

int16_t StatusForWrite(int error) {
    if (error == -EFBIG) return ISAM_DISK_FULL;
    if (error == -EBADF) return ISAM_NO_ACCESS;
    return CommonStatus(error);
}

}  // namespace isam
