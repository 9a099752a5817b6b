/*
 * Chain storage is allocated on the first Reset and kept; later Resets only zero heads_, since a
 * zeroed head decodes to kNone and so empties every chain.
 */
#include "vcdiff/TargetIndex.h"

#include <algorithm>

namespace appatlas {
namespace vcdiff {
namespace {

constexpr unsigned kMaxBits = 22;

}  // namespace

TargetIndex::TargetIndex(size_t keyLength, size_t capacity)
    : hash_(keyLength, HashBits(capacity, kMaxBits)), capacity_(capacity)
{
}

void TargetIndex::Reset(size_t base)
{
    base_ = base;
    if (!previous_) {
        heads_.assign(size_t(1) << HashBits(capacity_, kMaxBits), 0);
        previous_.reset(new uint32_t[capacity_]);
    } else {
        std::fill(heads_.begin(), heads_.end(), 0);
    }
}

}  // namespace vcdiff
}  // namespace appatlas
