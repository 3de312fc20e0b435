// The library's own view of the data file: how a store grows it, and the scan
// that tells how many whole slots a file holds. The layout itself is public
// (isam/data_file_layout.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "isam/data_file_layout.h"

namespace isam {

// How many slots a store adds to the file when it runs out of spare end
// slots: about 8 KiB, so that the file's size (which an fdatasync must also
// bring to the disk) changes once in many stores.
constexpr int SlotsToGrow(int recordLength) { return recordLength >= 8192 ? 1 : 8192 / recordLength; }

// How the slots of a data file of SIZE bytes read: COUNT whole slots before
// the end slot or the end of the file, and WHOLESLOTS whole slots in all when the
// file is CLEAN: the end slot and only spare end slots behind it, and no part
// of a slot at the end. Not clean: cut (no end slot, or part of a slot at the
// end) or other bytes behind the end slot. Reads nothing outside FILE[0, SIZE).
struct SlotScan {
    int64_t count = 0;
    int64_t wholeSlots = 0;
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
    if (SlotOffset(slot + 1, recordLength) > size) return scan;  // cut: no end slot
    // Behind the end slot: spare end slots, up to the end of the file.
    ++slot;
    while (SlotOffset(slot + 1, recordLength) <= size && BeginsWith(file + SlotOffset(slot, recordLength), kEndMark))
        ++slot;
    scan.wholeSlots = slot;
    scan.clean = SlotOffset(slot, recordLength) == size;
    return scan;
}

inline SlotScan ScanSlots(const unsigned char* file, int64_t size, int recordLength) {
    return ScanSlots(file, size, recordLength, [](int64_t, const unsigned char*) {});
}

}  // namespace isam
