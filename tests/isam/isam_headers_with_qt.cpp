// The library's public headers compile after Qt's, with Qt's keywords (signals,
// slots, emit, foreach) defined as macros: a member or parameter of one of
// those names would break every window file that includes both.
#include <QObject>

#include "isam/data_file_layout.h"
#include "isam/file_seam.h"
#include "isam/file_status.h"
#include "isam/isam.h"

#ifndef slots
#error "Qt's keywords are expected to be macros here"
#endif
