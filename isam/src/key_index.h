// The order of one key over the live slots of a data set: by key value, equal
// values in slot order (which is store order). Kept in memory only, built from
// the data file when the data set is opened, as sorted chunks of at most a
// thousand entries so that a store or delete moves little and a walk steps
// from entry to entry. A freshly built order is one chunk, cut into pieces at
// its first change, so that an open that only reads pays for no pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "isam/src/data_file.h"
#include "isam/src/file_image.h"
#include "isam/src/key_value.h"

namespace isam {

class KeyIndex {
public:
    struct Entry {
        uint64_t prefix;  // KeyPrefix of the slot's key value
        uint32_t slot;
    };
    // A place between entries: before the entry at (chunk, index); the end is
    // (chunk count, 0).
    struct Position {
        uint32_t chunk = 0;
        uint32_t index = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    KeyIndex(const FileImage& image, KeySpec key) : image_(image), key_(key) {}

    void SetKey(KeySpec key) { key_ = key; }
    KeySpec key() const { return key_; }
    const unsigned char* KeyOf(uint32_t slot) const { return image_.Slot(slot) + key_.offset; }
    // A slot's key lies inside its record: what follows the key up to the
    // record's end may be read with it.
    uint64_t PrefixOf(uint32_t slot) const {
        return KeyPrefix(KeyOf(slot), key_.length, image_.recordLength() - key_.offset);
    }

    // The entry of SLOT, for Build.
    Entry EntryOf(uint32_t slot) const { return Entry{PrefixOf(slot), slot}; }

    // Orders ENTRIES (the live slots' entries in slot order). Throws
    // std::bad_alloc.
    void Build(std::vector<Entry> entries);
    bool built() const { return built_; }
    void Drop();

    // The first place whose entry does not sort before value PROBE with slot SLOT.
    Position LowerBound(const KeyProbe& probe, uint32_t slot) const;
    // The place of SLOT's own entry, or of the entry after where it would be.
    Position LowerBoundOfSlot(uint32_t slot) const;

    bool AtEnd(Position p) const { return p.chunk >= chunks_.size(); }
    // A place in the index as it is now: an entry or the end.
    bool Holds(Position p) const {
        return AtEnd(p) ? p.chunk == chunks_.size() && p.index == 0 : p.index < chunks_[p.chunk].size();
    }
    const Entry& At(Position p) const { return chunks_[p.chunk][p.index]; }
    Position Next(Position p) const;
    // The slot N entries after P within P's chunk, or nullptr.
    const uint32_t* SlotAhead(Position p, uint32_t n) const {
        if (AtEnd(p) || p.index + n >= chunks_[p.chunk].size()) return nullptr;
        return &chunks_[p.chunk][p.index + n].slot;
    }
    // The first place: the end when the index is empty.
    Position Begin() const { return Position{}; }

    // Adds SLOT (not yet in). Throws std::bad_alloc and then changes nothing.
    void Insert(uint32_t slot);
    // Removes SLOT, which is in.
    void Erase(uint32_t slot) noexcept;

private:
    static constexpr std::size_t kChunkMax = 1024;
    static constexpr std::size_t kChunkFill = 512;

    int Compare(const Entry& e, uint64_t prefix, const unsigned char* key, uint32_t slot) const {
        const int c = CompareKeyValues(e.prefix, KeyOf(e.slot), prefix, key, key_.length);
        if (c != 0) return c;
        return e.slot < slot ? -1 : (e.slot > slot ? 1 : 0);
    }
    Position LowerBoundOf(uint64_t prefix, const unsigned char* key, uint32_t slot) const;
    // Cuts chunk AT into pieces when it is larger than a chunk may be. Throws
    // std::bad_alloc and then changes nothing.
    void CutIfLarge(std::size_t at);

    const FileImage& image_;
    KeySpec key_;
    std::vector<std::vector<Entry>> chunks_;
    bool built_ = false;
};

}  // namespace isam
