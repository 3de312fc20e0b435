#include "utilities/check_slots.h"

#include <sys/file.h>
#include <cerrno>
#include <cstring>

#include "isam/data_file_layout.h"
#include "isam/file_status.h"

namespace {

using isam::kDeletedMark;
using isam::kEndMark;
using isam::kHeaderSize;
using isam::kMarkSize;

// The header the library writes for a check data set.
void CheckHeader(unsigned char (&header)[kHeaderSize]) {
    isam::Layout layout;
    isam::LayoutFromDescriptor(kCheckDescriptor, &layout);
    isam::EncodeHeader(layout, header);
}

}  // namespace

CheckSlotReader::~CheckSlotReader() { Close(); }

int16_t CheckSlotReader::Open(const std::string& path) {
    Close();
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) return isam::StatusForOpen(-errno);
    // The library locks a data set for as long as it is open; taking the same
    // lock tells whether any block (here or in another program) holds it.
    if (::flock(fileno(file_), LOCK_EX | LOCK_NB) != 0) {
        const int16_t status = errno == EWOULDBLOCK ? ISAM_IN_USE : ISAM_IO_ERROR;
        Close();
        return status;
    }
    unsigned char header[kHeaderSize];
    unsigned char expected[kHeaderSize];
    CheckHeader(expected);
    const std::size_t read = std::fread(header, 1, sizeof header, file_);
    if (read != sizeof header) {
        const int16_t status = std::ferror(file_) ? ISAM_IO_ERROR : ISAM_DAMAGED;
        Close();
        return status;
    }
    if (std::memcmp(header, expected, sizeof header) != 0) {
        Close();
        return ISAM_DAMAGED;
    }
    stopped_ = SlotKind::kRecord;
    return ISAM_OK;
}

SlotKind CheckSlotReader::Next(CheckRecord* record) {
    if (file_ == nullptr) return SlotKind::kReadError;
    if (stopped_ != SlotKind::kRecord) return stopped_;
    unsigned char slot[sizeof(CheckRecord)];
    const std::size_t read = std::fread(slot, 1, sizeof slot, file_);
    // An end slot cut short still says where the data end.
    if (read >= kMarkSize && std::memcmp(slot, kEndMark, kMarkSize) == 0) {
        stopped_ = SlotKind::kEnd;
        return stopped_;
    }
    if (read != sizeof slot) {
        if (std::ferror(file_)) {
            stopped_ = SlotKind::kReadError;
        } else {
            stopped_ = read == 0 ? SlotKind::kEnd : SlotKind::kCutShort;
        }
        return stopped_;
    }
    if (std::memcmp(slot, kDeletedMark, kMarkSize) == 0) return SlotKind::kDeleted;
    std::memcpy(record, slot, sizeof slot);
    return SlotKind::kRecord;
}

void CheckSlotReader::Close() {
    if (file_ != nullptr) std::fclose(file_);  // closing gives up the lock
    file_ = nullptr;
    stopped_ = SlotKind::kRecord;
}
