// The data file's layout, as isam.h writes it down: the header, the slot
// offsets, the deletion mark and the end slot. Public so that the program's
// own readers of data files (the checker, the check-slot reader, the driver)
// take them from the library rather than keeping copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "isam/isam.h"

namespace isam {

constexpr int kHeaderSize = 34;
constexpr int kMarkSize = 5;
constexpr char kMagic[8] = {'P', 'N', 'N', 'T', 'I', 'D', 'T', '1'};
constexpr char kDeletedMark[kMarkSize] = {'*', '*', '*', 'D', 'E'};
constexpr char kEndMark[kMarkSize] = {'/', '*', 'E', 'O', 'F'};

// A record must hold a whole mark, so that a slot can always be told apart.
constexpr int kMinRecordLength = kMarkSize;

// The most slots a data set may hold: far beyond any register, and small
// enough that a file claiming more (a sparse or hostile one) is refused
// before it is read.
constexpr int64_t kMaxSlots = int64_t{1} << 24;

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
    return std::memcmp(slot, mark, kMarkSize) == 0;
}

// A record that would read as a deleted slot or as the end slot.
inline bool HasReservedMark(const void* record) {
    return BeginsWith(record, kDeletedMark) || BeginsWith(record, kEndMark);
}

}  // namespace isam
