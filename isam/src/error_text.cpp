/*
 * Turns a status into one line of English for the user. ErrorISAM asks TextFor for a fixed
 * sentence and copies it into the caller's buffer; for a status without a sentence it writes the
 * number instead. No state is kept between calls.
 */
#include <cstdio>
#include <cstring>

#include "isam/isam.h"

namespace {

// What went wrong and, where the user can do something, what to do.
const char* TextFor(int16_t status) {
    // A sentence added here must keep to 80 characters, since ErrorISAM cuts it there.
    switch (status) {
        case ISAM_OK: return "No error";
        case ISAM_NOT_FOUND: return "No record with that key";
        case ISAM_END_OF_FILE: return "No more records";
        case ISAM_DUPLICATE_KEY: return "A record with that key already exists";
        case ISAM_NO_CURRENT: return "No record was read to be changed; read it first";
        case ISAM_KEY_CHANGED: return "A key cannot be changed; delete the record and add it anew";
        case ISAM_NOT_OPEN: return "The data set is not open";
        case ISAM_BAD_KEY_NUMBER: return "This data set has no such key";
        case ISAM_NO_FILE: return "The data set does not exist; check its name and folder";
        case ISAM_IN_USE: return "The data set is in use by another program; close it there first";
        case ISAM_DAMAGED: return "The file is not a data set or is damaged; restore it from a copy";
        case ISAM_DISK_FULL: return "The disk is full; make room and try again";
        case ISAM_IO_ERROR: return "The disk reported an input/output error; check it and try again";
        case ISAM_NO_ACCESS: return "No permission to use the data set's file or folder";
        case ISAM_BAD_DESCRIPTOR: return "The record length or keys given for the data set do not fit";
        case ISAM_BAD_NAME: return "Bad data set name, or its folder does not exist";
        case ISAM_OTHER_NAME: return "Another data set is open in this place; close it first";
        case ISAM_RESERVED_MARK: return "A record may not begin with ***DE or /*EOF; change its first field";
        case ISAM_NO_MEMORY: return "Not enough memory; close other programs and try again";
        case ISAM_BAD_ARGUMENT: return "Program error: a data set call was given no block, name or record";
        case ISAM_TOO_MANY: return "The data set is full; reorganize it or start a new one";
        case ISAM_TOO_MANY_OPEN: return "Too many files are open; close some windows and try again";
        // Null and not a general sentence, so that ErrorISAM can show the number.
        default: return nullptr;
    }
}

}  // namespace

// TEXT must have room for 81 bytes: 80 characters and the terminating null. A null TEXT is
// ignored.
void ErrorISAM(int16_t status, char* text) {
    if (text == nullptr) return;
    const char* known = TextFor(status);
    if (known != nullptr) {
        std::snprintf(text, 81, "%s", known);
    } else {
        // The longest result, "Data set error -32768", has 21 characters and fits well within the
        // 81 bytes.
        std::snprintf(text, 81, "Data set error %d", static_cast<int>(status));
    }
}
