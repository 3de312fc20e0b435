/*
 * Finds a slot by key value: the prefix and any later key bytes make a 64-bit hash, whose top bits
 * choose a home cell and whose low 32 bits stay in the cell as its tag. Build fills a whole table,
 * Insert and Erase change it one slot at a time, and Find probes from the home cell to the first
 * empty one. Cells hold no key bytes, so a slot's key in the image must be unchanged when Erase
 * hashes it again.
 */
#include "isam/src/key_hash.h"

#include <bit>
#include <cstring>

namespace isam {

namespace {

uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    x ^= x >> 33;
    return x;
}

// Room for COUNT values at most half full, as a power of two.
int ShiftFor(std::size_t count) {
    std::size_t cells = 16;
    while (cells < 2 * count) cells *= 2;
    // Nine values need 32 cells, giving shift 59, so the hash's top five bits are the home cell.
    return 64 - std::countr_zero(cells);
}

}  // namespace

uint64_t KeyHash::Hash(uint64_t prefix, const unsigned char* key) const {
    // A prefix whose last byte is 0 already holds the whole value; bytes behind a NUL must not
    // count, or equal values would hash apart.
    uint64_t h = prefix;
    // Past the first eight bytes, up to the value's end.
    if (key_.length > 8 && (prefix & 0xFF) != 0)
        for (int i = 8; i < key_.length && key[i] != 0; ++i) h = (h ^ key[i]) * 0x100000001B3ULL;
    return Mix(h);
}

bool KeyHash::Holds(const Cell& c, uint64_t hash, uint64_t prefix, const unsigned char* key) const {
    return c.tag == static_cast<uint32_t>(hash) &&
           CompareKeyValues(PrefixOf(c.slot), KeyOf(c.slot), prefix, key, key_.length) == 0;
}

void KeyHash::Place(std::vector<Cell>& cells, int shift, uint32_t slot, uint64_t hash) const {
    const std::size_t mask = cells.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash >> shift);
    while (cells[at].slot != kEmpty) at = (at + 1) & mask;
    cells[at] = Cell{slot, static_cast<uint32_t>(hash)};
}

bool KeyHash::Build(const std::vector<KeyIndex::Entry>& entries) {
    const int shift = ShiftFor(entries.size());
    std::vector<Cell> cells(std::size_t{1} << (64 - shift), Cell{kEmpty, 0});
    const std::size_t mask = cells.size() - 1;
    for (const KeyIndex::Entry& e : entries) {
        const unsigned char* key = KeyOf(e.slot);
        const uint64_t hash = Hash(e.prefix, key);
        std::size_t at = static_cast<std::size_t>(hash >> shift);
        for (; cells[at].slot != kEmpty; at = (at + 1) & mask)
            if (Holds(cells[at], hash, e.prefix, key)) return false;
        cells[at] = Cell{e.slot, static_cast<uint32_t>(hash)};
    }
    // The old table stays untouched until here, so a duplicate or a failed allocation leaves it as
    // it was.
    cells_ = std::move(cells);
    shift_ = shift;
    size_ = entries.size();
    return true;
}

int64_t KeyHash::Find(const KeyProbe& probe) const {
    if (cells_.empty()) return -1;
    const uint64_t hash = Hash(probe.prefix(), probe.bytes());
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t at = Home(hash); cells_[at].slot != kEmpty; at = (at + 1) & mask)
        if (Holds(cells_[at], hash, probe.prefix(), probe.bytes())) return cells_[at].slot;
    return -1;
}

void KeyHash::Grow() {
    const int shift = shift_ - 1;
    std::vector<Cell> cells(std::size_t{1} << (64 - shift), Cell{kEmpty, 0});
    // Cells keep only half the hash, so each home is worked out again from the key.
    for (const Cell& c : cells_)
        if (c.slot != kEmpty) Place(cells, shift, c.slot, HashOf(c.slot));
    cells_ = std::move(cells);
    shift_ = shift;
}

void KeyHash::Insert(uint32_t slot) {
    if (cells_.empty()) {
        shift_ = ShiftFor(1);
        cells_.assign(std::size_t{1} << (64 - shift_), Cell{kEmpty, 0});
    } else if (2 * (size_ + 1) > cells_.size()) {
        // With 16 cells the ninth slot grows the table first; the empty cells left are what end
        // every probe.
        Grow();
    }
    Place(cells_, shift_, slot, HashOf(slot));
    ++size_;
}

void KeyHash::Erase(uint32_t slot) noexcept {
    if (cells_.empty()) return;
    const std::size_t mask = cells_.size() - 1;
    std::size_t at = Home(HashOf(slot));
    while (cells_[at].slot != slot) {
        if (cells_[at].slot == kEmpty) return;
        at = (at + 1) & mask;
    }
    // Move later cells of the run back into the gap, so that no probe stops
    // early at it.
    std::size_t gap = at;
    for (std::size_t next = (gap + 1) & mask; cells_[next].slot != kEmpty; next = (next + 1) & mask) {
        const std::size_t home = Home(HashOf(cells_[next].slot));
        // NEXT may move to GAP unless its home lies after GAP, up to NEXT.
        const bool homeInBetween = gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
        // With 16 cells, gap 14 and next 1, a cell with home 15 stays, while one with home 13
        // moves to 14.
        if (!homeInBetween) {
            cells_[gap] = cells_[next];
            gap = next;
        }
    }
    cells_[gap] = Cell{kEmpty, 0};
    --size_;
}

}  // namespace isam
