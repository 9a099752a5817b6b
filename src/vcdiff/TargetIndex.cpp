#include "vcdiff/TargetIndex.h"

#include <algorithm>

namespace appatlas {
namespace vcdiff {
namespace {

constexpr unsigned kMaxBits = 22;

}  // namespace

TargetIndex::TargetIndex(size_t keyLength, size_t capacity)
    : hash_(keyLength, HashBits(capacity, kMaxBits)),
      heads_(size_t(1) << HashBits(capacity, kMaxBits)),
      previous_(capacity)
{
}

void TargetIndex::Reset(size_t base)
{
    base_ = base;
    std::fill(heads_.begin(), heads_.end(), 0);
}

}  // namespace vcdiff
}  // namespace appatlas
