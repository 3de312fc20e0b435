// The data file's layout (written down in isam.h): the header, the slot
// offsets, the deletion mark and the end slot, and the scan that tells how
// many whole slots a file holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "isam/isam.h"

namespace isam {

constexpr int kHeaderSize = 34;
constexpr int kMarkSize = 5;
constexpr char kMagic[8] = {'P', 'N', 'N', 'T', 'I', 'D', 'T', '1'};
constexpr char kDeletedMark[kMarkSize] = {'*', '*', '*', 'D', 'E'};
constexpr char kEndMark[kMarkSize] = {'/', '*', 'E', 'O', 'F'};

// A record must hold a whole mark, so that a slot can always be told apart.
constexpr int kMinRecordLength = kMarkSize;

// The most slots a data set may hold, so that slot numbers fit 32 bits.
constexpr int64_t kMaxSlots = 0x7FFFFFF0;

struct KeySpec {
    int offset = 0;
    int length = 0;
};

// What the header says: the record length and the keys.
struct Layout {
    int recordLength = 0;
    int keyCount = 0;
    KeySpec keys[2];
};

constexpr int64_t SlotOffset(int64_t slot, int recordLength) {
    return kHeaderSize + slot * static_cast<int64_t>(recordLength);
}

// The layout a descriptor asks for; false when its record length or keys do
// not fit (key count 1 or 2, every key inside the record, its third word 0).
bool LayoutFromDescriptor(const IsamDescriptor& descriptor, Layout* layout);

void EncodeHeader(const Layout& layout, unsigned char header[kHeaderSize]);

// False unless HEADER is a data file's header with a layout that could have
// been created (the spare bytes zero).
bool DecodeHeader(const unsigned char header[kHeaderSize], Layout* layout);

// The end slot: "/*EOF" then zero bytes.
void FillEndSlot(unsigned char* slot, int recordLength);

inline bool BeginsWith(const void* slot, const char (&mark)[kMarkSize]) {
    const auto* bytes = static_cast<const unsigned char*>(slot);
    for (int i = 0; i < kMarkSize; ++i)
        if (bytes[i] != static_cast<unsigned char>(mark[i])) return false;
    return true;
}

// A record that would read as a deleted slot or as the end slot.
inline bool HasReservedMark(const void* record) {
    return BeginsWith(record, kDeletedMark) || BeginsWith(record, kEndMark);
}

// How the slots of a data file of SIZE bytes read: COUNT whole slots before
// the end slot or the end of the file. CLEAN is true when the file is exactly
// header, COUNT slots and one end slot; false when it was cut (no end slot, or
// part of a slot at the end) or holds bytes behind the end slot. Reads nothing
// outside FILE[0, SIZE).
struct SlotScan {
    int64_t count = 0;
    bool clean = false;
};
SlotScan ScanSlots(const unsigned char* file, int64_t size, int recordLength);

}  // namespace isam
