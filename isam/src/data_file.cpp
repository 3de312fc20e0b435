/*
 * Turns a data set's layout into the fixed-size file header and back, and writes the slot that
 * ends the records. Layouts from a caller's descriptor and from a header on disk pass the same
 * validity check, and the output is assigned only after every test succeeds. Encoding checks
 * nothing, so it needs a layout that has already passed.
 */
#include "isam/src/data_file.h"

#include <cstring>

namespace isam {

namespace {

void PutInt16(unsigned char* at, int value) {
    at[0] = static_cast<unsigned char>(value & 0xFF);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// Low byte first, with the sign kept: 2C 01 gives 300, and FF FF gives -1, which the layout check
// then refuses.
int GetInt16(const unsigned char* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

// The key may end exactly at the record's end: with 80-byte records, offset 70 and length 10 fit,
// offset 71 does not.
bool KeyFits(int offset, int length, int recordLength) {
    return offset >= 0 && length >= 1 && offset + length <= recordLength;
}

bool LayoutIsValid(const Layout& layout) {
    if (layout.recordLength < kMinRecordLength) return false;
    if (layout.keyCount != 1 && layout.keyCount != 2) return false;
    for (int k = 0; k < layout.keyCount; ++k)
        if (!KeyFits(layout.keys[k].offset, layout.keys[k].length, layout.recordLength)) return false;
    return true;
}

}  // namespace

bool LayoutFromDescriptor(const IsamDescriptor& descriptor, Layout* layout) {
    Layout candidate;
    candidate.recordLength = descriptor.recordLength;
    candidate.keyCount = descriptor.keyCount;
    // Tested before the loop, because the count bounds the indexing of both key arrays.
    if (candidate.keyCount != 1 && candidate.keyCount != 2) return false;
    for (int k = 0; k < candidate.keyCount; ++k) {
        if (descriptor.keys[k].zero != 0) return false;
        candidate.keys[k] = KeySpec{descriptor.keys[k].offset, descriptor.keys[k].length};
    }
    if (!LayoutIsValid(candidate)) return false;
    *layout = candidate;
    return true;
}

void EncodeHeader(const Layout& layout, unsigned char header[kHeaderSize]) {
    // Clearing first matters: DecodeHeader refuses a header with nonzero bytes from 20 on, or in
    // the second key's fields when there is one key.
    std::memset(header, 0, kHeaderSize);
    std::memcpy(header, kMagic, sizeof kMagic);
    PutInt16(header + 8, layout.recordLength);
    PutInt16(header + 10, layout.keyCount);
    PutInt16(header + 12, layout.keys[0].offset);
    PutInt16(header + 14, layout.keys[0].length);
    if (layout.keyCount == 2) {
        PutInt16(header + 16, layout.keys[1].offset);
        PutInt16(header + 18, layout.keys[1].length);
    }
}

bool DecodeHeader(const unsigned char header[kHeaderSize], Layout* layout) {
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
    Layout candidate;
    candidate.recordLength = GetInt16(header + 8);
    candidate.keyCount = GetInt16(header + 10);
    candidate.keys[0] = KeySpec{GetInt16(header + 12), GetInt16(header + 14)};
    candidate.keys[1] = KeySpec{GetInt16(header + 16), GetInt16(header + 18)};
    if (!LayoutIsValid(candidate)) return false;
    if (candidate.keyCount == 1 && (candidate.keys[1].offset != 0 || candidate.keys[1].length != 0)) return false;
    for (int i = 20; i < kHeaderSize; ++i)
        if (header[i] != 0) return false;
    if (candidate.keyCount == 1) candidate.keys[1] = KeySpec{};
    *layout = candidate;
    return true;
}

// recordLength must be at least kMarkSize, or the cast turns a negative difference into a huge
// size.
void FillEndSlot(unsigned char* slot, int recordLength) {
    std::memcpy(slot, kEndMark, kMarkSize);
    std::memset(slot + kMarkSize, 0, static_cast<std::size_t>(recordLength - kMarkSize));
}

}  // namespace isam
