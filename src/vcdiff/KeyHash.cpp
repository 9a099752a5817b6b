#include "vcdiff/KeyHash.h"

namespace appatlas {
namespace vcdiff {

unsigned HashBits(size_t entries, unsigned maxBits)
{
    unsigned bits = 10;
    while (bits < maxBits && (size_t(1) << bits) < entries) ++bits;
    return bits;
}

size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit)
{
    size_t n = 0;
    while (n + 8 <= limit) {
        uint64_t diff = Load64(a + n) ^ Load64(b + n);
        if (diff != 0) {
            // Byte order: the first differing byte is the lowest set byte
            // on little-endian machines, which all our targets are.
            return n + static_cast<size_t>(__builtin_ctzll(diff) / 8);
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

}  // namespace vcdiff
}  // namespace appatlas
