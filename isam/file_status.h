// The library's status for a file call that failed with -errno (as the file
// seam returns it), in one place for the library and for the program's own
// file handling (data-set creation, reorganize, the check-slot reader).
#pragma once

#include <cstdint>

namespace isam {

// While a data file is opened: ISAM_NO_FILE when it does not exist,
// ISAM_DAMAGED for a folder in its place, else as below.
int16_t StatusForOpen(int error);

// While a data file is created: ISAM_BAD_NAME when its folder does not exist.
int16_t StatusForCreate(int error);

// While a data file is written or renamed into place: ISAM_NO_ACCESS for a
// refused or read-only file or folder, ISAM_DISK_FULL for a full disk or a
// file past its size limit.
int16_t StatusForWrite(int error);

// Common to all three: ISAM_NO_ACCESS (EACCES, EPERM, EROFS), ISAM_DISK_FULL
// (ENOSPC, EDQUOT), ISAM_NO_MEMORY, ISAM_TOO_MANY_OPEN (EMFILE, ENFILE),
// ISAM_BAD_NAME (ENOTDIR, ENAMETOOLONG, ELOOP: a link where the library
// follows none), and ISAM_IO_ERROR for anything else.

}  // namespace isam
