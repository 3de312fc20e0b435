// Reading a check data set's data file directly, slot by slot in the order the
// library keeps them, without the library: the reorganizer copies what it
// finds into a new data set, so it must see deleted slots, the end slot and a
// file cut short for what they are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/records.h"

enum class SlotKind {
    kRecord,     // a live record; its image is in the caller's buffer
    kDeleted,    // a slot marked "***DE"
    kEnd,        // the "/*EOF" slot, or the file ends after a whole slot
    kCutShort,   // the file ends part way through a slot
    kReadError,  // the system refused the read
};

class CheckSlotReader {
public:
    CheckSlotReader() = default;
    CheckSlotReader(const CheckSlotReader&) = delete;
    CheckSlotReader& operator=(const CheckSlotReader&) = delete;
    ~CheckSlotReader();

    // Opens the data file PATH for reading and takes the data set's lock, so
    // that no one opens the data set while it is being copied. 0 on success;
    // ISAM_NO_FILE, ISAM_NO_ACCESS, ISAM_IN_USE (open in this program or
    // another), ISAM_IO_ERROR; ISAM_DAMAGED when the file is cut inside its
    // header or its header is not that of a check data set (a data set of
    // another kind read as checks would become garbage).
    int16_t Open(const std::string& path);

    // The next slot. After kEnd, kCutShort or kReadError every call gives the
    // same again.
    SlotKind Next(CheckRecord* record);

    // Closes the file and gives up the lock; safe to call when not open.
    void Close();

private:
    std::FILE* file_ = nullptr;
    SlotKind stopped_ = SlotKind::kRecord;  // kRecord while reading goes on
};
