/*
 * Samples source positions every stride_ bytes and groups them by key hash: positions_ holds them
 * bucket after bucket, and starts_ marks where each bucket begins, which is what Find reads.
 */
#include "vcdiff/SourceIndex.h"

namespace appatlas {
namespace vcdiff {
namespace {

constexpr unsigned kMaxBits = 22;

// Length 10 with maxEntries 4 gives stride 3.
size_t Stride(size_t length, size_t maxEntries)
{
    return length <= maxEntries ? 1 : (length + maxEntries - 1) / maxEntries;
}

}  // namespace

SourceIndex::SourceIndex(const uint8_t* source, size_t length, size_t keyLength, size_t maxEntries)
    : source_(source), length_(length), stride_(Stride(length, maxEntries)),
      hash_(keyLength, HashBits(length / stride_ / 2, kMaxBits))
{
}

void SourceIndex::Build()
{
    if (built_) return;
    built_ = true;
    // Each sampled position needs kKeyReach bytes for its key: length - kKeyReach of 6 at stride 3
    // gives positions 0, 3 and 6.
    const size_t count = length_ >= kKeyReach ? (length_ - kKeyReach) / stride_ + 1 : 0;
    // Counting sort by bucket; positions go in in increasing order, so each
    // bucket comes out sorted.
    starts_.assign((size_t(1) << HashBits(length_ / stride_ / 2, kMaxBits)) + 1, 0);
    // Counted one slot up, so the running sum leaves starts_[b] at bucket b's first slot and
    // starts_[b + 1] at its end.
    for (size_t i = 0; i < count; ++i) ++starts_[hash_(source_ + i * stride_) + 1];
    for (size_t b = 1; b < starts_.size(); ++b) starts_[b] += starts_[b - 1];
    positions_.resize(count);
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < count; ++i)
        positions_[next[hash_(source_ + i * stride_)]++] = static_cast<uint32_t>(i * stride_);
}

}  // namespace vcdiff
}  // namespace appatlas
