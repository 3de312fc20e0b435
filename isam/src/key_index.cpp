#include "isam/src/key_index.h"

#include <algorithm>

namespace isam {

void KeyIndex::Build(const std::vector<uint32_t>& liveSlots) {
    std::vector<Entry> all;
    all.reserve(liveSlots.size());
    for (uint32_t slot : liveSlots) all.push_back(Entry{PrefixOf(slot), slot});
    auto less = [this](const Entry& a, const Entry& b) { return Compare(a, b.prefix, KeyOf(b.slot), b.slot) < 0; };
    // Data sets are mostly stored in key order (item numbers grow); then
    // there is nothing to sort.
    if (!std::is_sorted(all.begin(), all.end(), less)) std::sort(all.begin(), all.end(), less);

    std::vector<std::vector<Entry>> chunks;
    chunks.reserve(all.size() / kChunkFill + 1);
    for (std::size_t at = 0; at < all.size(); at += kChunkFill) {
        const std::size_t end = std::min(all.size(), at + kChunkFill);
        chunks.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(end));
    }
    chunks_ = std::move(chunks);
    built_ = true;
}

void KeyIndex::Drop() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    built_ = false;
}

bool KeyIndex::HasDuplicates() const {
    const Entry* previous = nullptr;
    for (const auto& chunk : chunks_)
        for (const Entry& e : chunk) {
            if (previous != nullptr &&
                CompareKeyValues(previous->prefix, KeyOf(previous->slot), e.prefix, KeyOf(e.slot), key_.length) == 0)
                return true;
            previous = &e;
        }
    return false;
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
    const Entry entry{PrefixOf(slot), slot};
    if (chunks_.empty()) {
        std::vector<Entry> first;
        first.reserve(kChunkFill);
        first.push_back(entry);
        chunks_.push_back(std::move(first));
        return;
    }
    Position p = LowerBoundOf(entry.prefix, KeyOf(slot), slot);
    if (AtEnd(p)) p = Position{static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(chunks_.back().size())};
    if (chunks_[p.chunk].size() < kChunkMax) {
        std::vector<Entry>& chunk = chunks_[p.chunk];
        chunk.insert(chunk.begin() + p.index, entry);   // changes nothing when it throws
        return;
    }
    // A full chunk splits in two halves; everything that can fail comes first.
    chunks_.reserve(chunks_.size() + 1);
    std::vector<Entry>& chunk = chunks_[p.chunk];
    std::vector<Entry> upper;
    upper.reserve(kChunkMax);
    upper.assign(chunk.begin() + kChunkFill, chunk.end());
    chunk.resize(kChunkFill);   // the full chunk keeps its room for the insert below
    if (p.index <= kChunkFill)
        chunk.insert(chunk.begin() + p.index, entry);
    else
        upper.insert(upper.begin() + (p.index - kChunkFill), entry);
    chunks_.insert(chunks_.begin() + p.chunk + 1, std::move(upper));
}

void KeyIndex::Erase(uint32_t slot) noexcept {
    const Position p = LowerBoundOfSlot(slot);
    if (AtEnd(p) || At(p).slot != slot) return;
    std::vector<Entry>& chunk = chunks_[p.chunk];
    chunk.erase(chunk.begin() + p.index);
    if (chunk.empty()) chunks_.erase(chunks_.begin() + p.chunk);
}

}  // namespace isam
