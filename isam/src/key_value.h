// Key values: the text at a key's offset, ending at its first NUL or at the
// key length; bytes behind the NUL do not count. Values compare as text of
// unsigned bytes, which is what strncmp does over the key length.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace isam {

// The first eight bytes of the value at KEY (LENGTH bytes long), big-endian,
// zero from the value's end on: comparing two prefixes as numbers orders the
// values as text, as far as their first eight bytes go. READABLE bytes from
// KEY on may be read (at least LENGTH); with eight, one load does.
inline uint64_t KeyPrefix(const unsigned char* key, int length, int readable) {
    uint64_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (readable >= 8) {
            std::memcpy(&x, key, 8);
            if (length < 8) x &= (1ULL << (8 * length)) - 1;
        } else {
            for (int i = 0; i < length; ++i) x |= static_cast<uint64_t>(key[i]) << (8 * i);
        }
        // The lowest zero byte ends the value: keep the bytes below it.
        const uint64_t zeros = (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
        if (zeros != 0) {
            const int end = __builtin_ctzll(zeros) / 8;
            x = end == 0 ? 0 : x & (~0ULL >> (64 - 8 * end));
        }
        return __builtin_bswap64(x);
    } else {
        const int n = length < 8 ? length : 8;
        int i = 0;
        for (; i < n && key[i] != 0; ++i) x = (x << 8) | key[i];
        return i == 0 ? 0 : x << (8 * (8 - i));
    }
}

inline uint64_t KeyPrefix(const unsigned char* key, int length) { return KeyPrefix(key, length, length); }

// <0, 0, >0 as value A sorts before, with or after value B. PREFIXA and PREFIXB
// are their KeyPrefix.
inline int CompareKeyValues(uint64_t prefixA, const unsigned char* a, uint64_t prefixB, const unsigned char* b,
                            int length) {
    if (prefixA != prefixB) return prefixA < prefixB ? -1 : 1;
    // Equal prefixes whose last byte is 0 are values that ended in them.
    if (length <= 8 || (prefixA & 0xFF) == 0) return 0;
    return std::strncmp(reinterpret_cast<const char*>(a) + 8, reinterpret_cast<const char*>(b) + 8,
                        static_cast<std::size_t>(length - 8));
}

inline bool KeyValuesEqual(const unsigned char* a, const unsigned char* b, int length) {
    return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b),
                        static_cast<std::size_t>(length)) == 0;
}

// A key value given by a caller (a NUL-terminated text, or a field of a record
// buffer that may fill the whole key length), copied into a buffer of the key
// length and padded with zeros, so that it reads like a key in a record. Reads
// no byte of TEXT past its NUL or past LENGTH.
class KeyProbe {
public:
    KeyProbe(const char* text, int length) : length_(length) {
        bytes_ = length <= static_cast<int>(sizeof small_) ? small_ : Big(length);
        valueLength_ = static_cast<int>(strnlen(text, static_cast<std::size_t>(length)));
        std::memcpy(bytes_, text, static_cast<std::size_t>(valueLength_));
        std::memset(bytes_ + valueLength_, 0, static_cast<std::size_t>(length - valueLength_));
        prefix_ = KeyPrefix(bytes_, length, bytes_ == small_ ? static_cast<int>(sizeof small_) : length);
    }
    KeyProbe(const KeyProbe&) = delete;
    KeyProbe& operator=(const KeyProbe&) = delete;

    const unsigned char* bytes() const { return bytes_; }
    uint64_t prefix() const { return prefix_; }
    int valueLength() const { return valueLength_; }
    int length() const { return length_; }

private:
    unsigned char* Big(int length) {
        big_.resize(static_cast<std::size_t>(length));
        return big_.data();
    }

    unsigned char small_[64];
    std::vector<unsigned char> big_;
    unsigned char* bytes_;
    uint64_t prefix_;
    int valueLength_;
    int length_;
};

}  // namespace isam
