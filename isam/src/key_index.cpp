#include "isam/src/key_index.h"

#include <algorithm>
#include <iterator>

namespace isam {

namespace {

// One pass of a radix sort: FROM to TO by the byte of KEY(entry) at SHIFT,
// keeping the order of entries with equal bytes. The entries are dealt out in
// four runs with counters of their own, so that the counting of one does not
// wait for the counting of another (ten thousand numbers have only a hundred
// values a byte, and counters that are bumped back to back stall).
template <typename T, typename Key>
void RadixPass(const T* from, T* to, std::size_t n, int shift, Key key) {
    constexpr int kRuns = 4;
    const std::size_t run = (n + kRuns - 1) / kRuns;
    std::size_t counts[kRuns][256] = {};
    auto digit = [&](std::size_t i) { return static_cast<std::size_t>((key(from[i]) >> shift) & 0xFF); };
    std::size_t begin[kRuns], end[kRuns];
    for (int r = 0; r < kRuns; ++r) {
        begin[r] = std::min(n, r * run);
        end[r] = std::min(n, (r + 1) * run);
    }
    for (std::size_t i = 0; i < run; ++i)
        for (int r = 0; r < kRuns; ++r)
            if (begin[r] + i < end[r]) ++counts[r][digit(begin[r] + i)];
    // Where each run's entries with each byte value go: all of the smaller
    // values first, then those of the earlier runs.
    std::size_t sum = 0;
    for (int d = 0; d < 256; ++d)
        for (int r = 0; r < kRuns; ++r) {
            const std::size_t here = counts[r][d];
            counts[r][d] = sum;
            sum += here;
        }
    for (std::size_t i = 0; i < run; ++i)
        for (int r = 0; r < kRuns; ++r)
            if (begin[r] + i < end[r]) {
                const std::size_t at = begin[r] + i;
                to[counts[r][digit(at)]++] = from[at];
            }
}

// Sorts ENTRIES by prefix, keeping the slot order of equal prefixes: a radix
// sort over the prefix bits that differ at all. Keys such as "%04d" numbers
// differ in four bits a byte; those are packed together first, so that ten
// thousand numbers take two passes of many buckets each.
void SortByPrefix(std::vector<KeyIndex::Entry>& entries) {
    using Entry = KeyIndex::Entry;
    const std::size_t n = entries.size();
    if (n < 2) return;
    uint64_t any = 0, all = ~0ULL;
    for (const Entry& e : entries) {
        any |= e.prefix;
        all &= e.prefix;
    }
    const uint64_t differing = any ^ all;
    if (differing == 0) return;

    // Per prefix byte: the span of bits that differ, and where it goes.
    struct Field {
        int from, width, to;
    };
    Field fields[8];
    int fieldCount = 0;
    int width = 0;
    for (int shift = 0; shift < 64; shift += 8) {
        const unsigned mask = static_cast<unsigned>((differing >> shift) & 0xFF);
        if (mask == 0) continue;
        const int low = __builtin_ctz(mask);
        const int high = 31 - __builtin_clz(mask);
        fields[fieldCount++] = Field{shift + low, high - low + 1, width};
        width += high - low + 1;
    }

    if (width <= 32) {
        // Sort (packed key, place) pairs, eight bytes each, then gather the
        // entries in their order.
        std::vector<uint64_t> order(n), spare(n);
        for (std::size_t i = 0; i < n; ++i) {
            const uint64_t prefix = entries[i].prefix;
            uint64_t packed = 0;
            for (int f = 0; f < fieldCount; ++f)
                packed |= ((prefix >> fields[f].from) & ((1ULL << fields[f].width) - 1)) << fields[f].to;
            order[i] = packed << 32 | i;
        }
        uint64_t* from = order.data();
        uint64_t* to = spare.data();
        for (int shift = 32; shift < 32 + width; shift += 8) {
            RadixPass(from, to, n, shift, [](uint64_t v) { return v; });
            std::swap(from, to);
        }
        std::vector<Entry> sorted(n);
        for (std::size_t i = 0; i < n; ++i) sorted[i] = entries[from[i] & 0xFFFFFFFF];
        entries.swap(sorted);
        return;
    }
    std::vector<Entry> spare(n);
    Entry* from = entries.data();
    Entry* to = spare.data();
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differing >> shift) & 0xFF) == 0) continue;
        RadixPass(from, to, n, shift, [](const Entry& e) { return e.prefix; });
        std::swap(from, to);
    }
    if (from != entries.data()) std::copy(from, from + n, entries.data());
}

}  // namespace

void KeyIndex::Build(std::vector<Entry> entries) {
    SortByPrefix(entries);
    if (key_.length > 8) {
        // Values that share their first eight bytes are ordered by the rest;
        // the sort is stable, so equal values stay in slot order.
        auto less = [this](const Entry& a, const Entry& b) {
            return CompareKeyValues(a.prefix, KeyOf(a.slot), b.prefix, KeyOf(b.slot), key_.length) < 0;
        };
        for (auto run = entries.begin(); run != entries.end();) {
            auto end = run + 1;
            while (end != entries.end() && end->prefix == run->prefix) ++end;
            if (end - run > 1 && (run->prefix & 0xFF) != 0) std::stable_sort(run, end, less);
            run = end;
        }
    }
    chunks_.clear();
    if (!entries.empty()) chunks_.push_back(std::move(entries));
    built_ = true;
}

void KeyIndex::CutIfLarge(std::size_t at) {
    if (chunks_[at].size() <= kChunkMax) return;
    const std::vector<Entry>& large = chunks_[at];
    std::vector<std::vector<Entry>> pieces;
    pieces.reserve(large.size() / kChunkFill + 1);
    for (std::size_t from = 0; from < large.size(); from += kChunkFill) {
        const std::size_t to = std::min(large.size(), from + kChunkFill);
        std::vector<Entry> piece;
        piece.reserve(kChunkMax);
        piece.assign(large.begin() + static_cast<std::ptrdiff_t>(from),
                     large.begin() + static_cast<std::ptrdiff_t>(to));
        pieces.push_back(std::move(piece));
    }
    chunks_.reserve(chunks_.size() + pieces.size() - 1);
    // Nothing below can fail.
    chunks_[at] = std::move(pieces.front());
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::make_move_iterator(pieces.begin() + 1),
                   std::make_move_iterator(pieces.end()));
}

void KeyIndex::Drop() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    built_ = false;
}

KeyIndex::Position KeyIndex::LowerBoundOf(uint64_t prefix, const unsigned char* key, uint32_t slot) const {
    // The first chunk whose last entry does not sort before the probe.
    auto chunk = std::partition_point(chunks_.begin(), chunks_.end(), [&](const std::vector<Entry>& c) {
        return Compare(c.back(), prefix, key, slot) < 0;
    });
    if (chunk == chunks_.end()) return Position{static_cast<uint32_t>(chunks_.size()), 0};
    auto entry = std::partition_point(chunk->begin(), chunk->end(),
                                      [&](const Entry& e) { return Compare(e, prefix, key, slot) < 0; });
    return Position{static_cast<uint32_t>(chunk - chunks_.begin()), static_cast<uint32_t>(entry - chunk->begin())};
}

KeyIndex::Position KeyIndex::LowerBound(const KeyProbe& probe, uint32_t slot) const {
    return LowerBoundOf(probe.prefix(), probe.bytes(), slot);
}

KeyIndex::Position KeyIndex::LowerBoundOfSlot(uint32_t slot) const {
    return LowerBoundOf(PrefixOf(slot), KeyOf(slot), slot);
}

KeyIndex::Position KeyIndex::Next(Position p) const {
    if (AtEnd(p)) return p;
    if (++p.index >= chunks_[p.chunk].size()) {
        ++p.chunk;
        p.index = 0;
    }
    return p;
}

void KeyIndex::Insert(uint32_t slot) {
    const Entry entry = EntryOf(slot);
    if (chunks_.empty()) {
        std::vector<Entry> first;
        first.reserve(kChunkFill);
        first.push_back(entry);
        chunks_.push_back(std::move(first));
        return;
    }
    Position p = LowerBoundOf(entry.prefix, KeyOf(slot), slot);
    if (AtEnd(p)) p = Position{static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(chunks_.back().size())};
    if (chunks_[p.chunk].size() > kChunkMax) {
        CutIfLarge(p.chunk);
        p = LowerBoundOf(entry.prefix, KeyOf(slot), slot);
        if (AtEnd(p))
            p = Position{static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(chunks_.back().size())};
    }
    if (chunks_[p.chunk].size() < kChunkMax) {
        std::vector<Entry>& chunk = chunks_[p.chunk];
        chunk.insert(chunk.begin() + p.index, entry);  // changes nothing when it throws
        return;
    }
    // A full chunk splits in two halves; everything that can fail comes first.
    chunks_.reserve(chunks_.size() + 1);
    std::vector<Entry>& chunk = chunks_[p.chunk];
    std::vector<Entry> upper;
    upper.reserve(kChunkMax);
    upper.assign(chunk.begin() + kChunkFill, chunk.end());
    chunk.resize(kChunkFill);  // the full chunk keeps its room for the insert below
    if (p.index <= kChunkFill)
        chunk.insert(chunk.begin() + p.index, entry);
    else
        upper.insert(upper.begin() + (p.index - kChunkFill), entry);
    chunks_.insert(chunks_.begin() + p.chunk + 1, std::move(upper));
}

void KeyIndex::Erase(uint32_t slot) noexcept {
    const Position p = LowerBoundOfSlot(slot);
    // A large chunk stays whole here (cutting it could run out of memory);
    // the next store cuts it.
    if (AtEnd(p) || At(p).slot != slot) return;
    std::vector<Entry>& chunk = chunks_[p.chunk];
    chunk.erase(chunk.begin() + p.index);
    if (chunk.empty()) chunks_.erase(chunks_.begin() + p.chunk);
}

}  // namespace isam
