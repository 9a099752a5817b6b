#include "vcdiff/SourceIndex.h"

namespace appatlas {
namespace vcdiff {
namespace {

constexpr unsigned kMaxBits = 22;

size_t Stride(size_t length, size_t maxEntries)
{
    return length <= maxEntries ? 1 : (length + maxEntries - 1) / maxEntries;
}

}  // namespace

SourceIndex::SourceIndex(const uint8_t* source, size_t length, size_t keyLength, size_t maxEntries)
    : hash_(keyLength, HashBits(length / Stride(length, maxEntries) / 2, kMaxBits))
{
    const size_t stride = Stride(length, maxEntries);
    const size_t last = length >= kKeyReach ? length - kKeyReach : 0;
    const size_t count = length >= kKeyReach ? last / stride + 1 : 0;
    const unsigned bits = HashBits(length / stride / 2, kMaxBits);
    // Counting sort by bucket; positions go in in increasing order, so each
    // bucket comes out sorted.
    starts_.assign((size_t(1) << bits) + 1, 0);
    for (size_t i = 0; i < count; ++i)
        ++starts_[hash_(source + i * stride) + 1];
    for (size_t b = 1; b < starts_.size(); ++b)
        starts_[b] += starts_[b - 1];
    positions_.resize(count);
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < count; ++i)
        positions_[next[hash_(source + i * stride)]++] = static_cast<uint32_t>(i * stride);
}

}  // namespace vcdiff
}  // namespace appatlas
