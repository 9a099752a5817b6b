// Hashing of the short keys the encoder indexes, and the length of a common
// run of bytes: the two primitives of its match search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace appatlas {
namespace vcdiff {

// Every key is read as one little-endian word; the key's bytes are its low
// bytes, so a key reads 8 bytes whatever its length.
constexpr size_t kKeyReach = 8;

inline uint64_t Load64(const uint8_t* p)
{
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

class KeyHash {
public:
    // keyLength: 4 to 8 bytes; bits: the hash's width.
    KeyHash(size_t keyLength, unsigned bits)
        : mask_(keyLength >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * keyLength)) - 1), shift_(64 - bits)
    {
    }

    // Multiplicative hashing: the top bits mix every key bit.
    size_t operator()(const uint8_t* p) const
    {
        return static_cast<size_t>(((Load64(p) & mask_) * 0x9E3779B97F4A7C15ull) >> shift_);
    }

private:
    uint64_t mask_;
    unsigned shift_;
};

// Hash width for about `entries` keys, within sensible bounds.
unsigned HashBits(size_t entries, unsigned maxBits);

// Length of the common prefix of a and b, at most limit bytes.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit);

}  // namespace vcdiff
}  // namespace appatlas
