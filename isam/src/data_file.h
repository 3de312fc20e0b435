// The data file's layout (written down in isam.h): the header, the slot
// offsets, the deletion mark and the end slot, and the scan that tells how
// many whole slots a file holds.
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

// The most slots a data set may hold, so that slot numbers fit 32 bits.
constexpr int64_t kMaxSlots = 0x7FFF0000;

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

// How many slots a store adds to the file when it runs out of spare end
// slots: about 8 KiB, so that the file's size (which an fdatasync must also
// bring to the disk) changes once in many stores.
constexpr int SlotsToGrow(int recordLength) { return recordLength >= 8192 ? 1 : 8192 / recordLength; }

// How the slots of a data file of SIZE bytes read: COUNT whole slots before
// the end slot or the end of the file, and SLOTS whole slots in all when the
// file is CLEAN: the end slot and only spare end slots behind it, and no part
// of a slot at the end. Not clean: cut (no end slot, or part of a slot at the
// end) or other bytes behind the end slot. Reads nothing outside FILE[0, SIZE).
struct SlotScan {
    int64_t count = 0;
    int64_t slots = 0;
    bool clean = false;
};
// EACH(slot, bytes) is called for every slot before the end slot, in order.
template <typename Each>
SlotScan ScanSlots(const unsigned char* file, int64_t size, int recordLength, Each each) {
    SlotScan scan;
    int64_t slot = 0;
    for (; SlotOffset(slot + 1, recordLength) <= size; ++slot) {
        const unsigned char* bytes = file + SlotOffset(slot, recordLength);
        if (BeginsWith(bytes, kEndMark)) break;
        each(slot, bytes);
    }
    scan.count = slot;
    if (SlotOffset(slot + 1, recordLength) > size) return scan;   // cut: no end slot
    // Behind the end slot: spare end slots, up to the end of the file.
    ++slot;
    while (SlotOffset(slot + 1, recordLength) <= size && BeginsWith(file + SlotOffset(slot, recordLength), kEndMark))
        ++slot;
    scan.slots = slot;
    scan.clean = SlotOffset(slot, recordLength) == size;
    return scan;
}

inline SlotScan ScanSlots(const unsigned char* file, int64_t size, int recordLength) {
    return ScanSlots(file, size, recordLength, [](int64_t, const unsigned char*) {});
}

}  // namespace isam
