/*
 * Keeps the near and same caches: Update records each COPY address, and BestMode picks the mode
 * with the shortest encoded value, trying an exact same-cache hit first.
 */
#include "vcdiff/AddressCache.h"

#include <algorithm>

#include "vcdiff/Varint.h"

namespace appatlas {
namespace vcdiff {

AddressCache::AddressCache(uint8_t nearSize, uint8_t sameSize)
    : nearSize_(nearSize), sameSize_(sameSize), near_(nearSize), same_(sameSize * 256u)
{
}

void AddressCache::Reset()
{
    nextNear_ = 0;
    std::fill(near_.begin(), near_.end(), 0);
    std::fill(same_.begin(), same_.end(), 0);
}

void AddressCache::Update(uint64_t address)
{
    if (nearSize_ > 0) {
        near_[nextNear_] = address;
        // The near cache is a ring: with four slots, the fifth address overwrites slot 0.
        nextNear_ = (nextNear_ + 1) % nearSize_;
    }
    // With sameSize 3 there are 768 slots, so address 1000 lands in slot 232.
    if (sameSize_ > 0) same_[address % (sameSize_ * 256u)] = address;
}

unsigned AddressCache::BestMode(uint64_t address, uint64_t here, uint64_t* value) const
{
    if (sameSize_ > 0) {
        uint64_t slot = address % (sameSize_ * 256u);
        if (same_[slot] == address) {
            *value = slot % 256;
            // For that address, slot 232 gives block 0, so the mode is FirstSameMode() and the
            // byte written is 232.
            return FirstSameMode() + static_cast<unsigned>(slot / 256);
        }
    }
    unsigned best = kModeSelf;
    uint64_t bestValue = address;
    size_t bestLength = VarintLength(address);
    auto consider = [&](unsigned mode, uint64_t candidate) {
        size_t length = VarintLength(candidate);
        // Only a strictly shorter varint wins, so on a tie the earlier mode, self first, is kept.
        if (length < bestLength) {
            best = mode;
            bestValue = candidate;
            bestLength = length;
        }
    };
    consider(kModeHere, here - address);
    for (unsigned i = 0; i < nearSize_; ++i) {
        // A near entry above the address would need a negative offset, so it is skipped.
        if (address >= near_[i]) consider(2 + i, address - near_[i]);
    }
    *value = bestValue;
    return best;
}

}  // namespace vcdiff
}  // namespace appatlas
