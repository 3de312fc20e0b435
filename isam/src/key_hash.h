// Key 1's values, hashed: finds the live slot with a given key-1 value
// without the key's order, so that opening a data set need not sort it (the
// order is built when a walk first asks for it). Open addressing with linear
// probing over slot numbers, at most half full.
#pragma once

#include <cstdint>
#include <vector>

#include "isam/src/data_file.h"
#include "isam/src/file_image.h"
#include "isam/src/key_index.h"
#include "isam/src/key_value.h"

namespace isam {

class KeyHash {
public:
    KeyHash(const FileImage& image, KeySpec key) : image_(image), key_(key) {}

    void SetKey(KeySpec key) { key_ = key; }

    // Holds the slots of ENTRIES. False when two of them have the same value.
    // Throws std::bad_alloc.
    bool Build(const std::vector<KeyIndex::Entry>& entries);

    // The slot holding value PROBE, or -1.
    int64_t Find(const KeyProbe& probe) const;

    // Adds SLOT, whose value is held by no other slot. Throws std::bad_alloc
    // and then changes nothing.
    void Insert(uint32_t slot);
    // Removes SLOT, which is held.
    void Erase(uint32_t slot) noexcept;

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;
    struct Cell {
        uint32_t slot;
        uint32_t tag;  // the hash's low half: most cells that differ are told apart by it
    };

    const unsigned char* KeyOf(uint32_t slot) const { return image_.Slot(slot) + key_.offset; }
    uint64_t PrefixOf(uint32_t slot) const {
        return KeyPrefix(KeyOf(slot), key_.length, image_.recordLength() - key_.offset);
    }
    uint64_t Hash(uint64_t prefix, const unsigned char* key) const;
    uint64_t HashOf(uint32_t slot) const { return Hash(PrefixOf(slot), KeyOf(slot)); }
    bool Holds(const Cell& c, uint64_t hash, uint64_t prefix, const unsigned char* key) const;
    std::size_t Home(uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
    void Place(std::vector<Cell>& cells, int shift, uint32_t slot, uint64_t hash) const;
    void Grow();

    const FileImage& image_;
    KeySpec key_;
    std::vector<Cell> cells_;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace isam
