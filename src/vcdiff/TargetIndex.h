// Where the target's keys occurred so far in a window: a hash table of the
// latest position per key with a chain to the earlier ones, for COPYs from
// the target itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vcdiff/KeyHash.h"

namespace appatlas {
namespace vcdiff {

class TargetIndex {
public:
    static constexpr size_t kNone = SIZE_MAX;

    // capacity: the most positions a window inserts. Storage is had on the
    // first Reset.
    TargetIndex(size_t keyLength, size_t capacity);

    // Forgets everything; positions from now on count from base.
    void Reset(size_t base);
    // p must have kKeyReach readable bytes; positions go in increasing.
    void Insert(const uint8_t* p, size_t position)
    {
        uint32_t& head = heads_[hash_(p)];
        previous_[position - base_] = head;
        head = static_cast<uint32_t>(position - base_ + 1);
    }
    // The latest position with the key at p, then the ones before it.
    size_t First(const uint8_t* p) const { return Decode(heads_[hash_(p)]); }
    size_t Next(size_t position) const { return Decode(previous_[position - base_]); }

private:
    size_t Decode(uint32_t entry) const { return entry == 0 ? kNone : base_ + entry - 1; }

    KeyHash hash_;
    size_t base_ = 0;
    size_t capacity_;
    std::vector<uint32_t> heads_;
    // Written before it is read: no need to clear it.
    std::unique_ptr<uint32_t[]> previous_;
};

}  // namespace vcdiff
}  // namespace appatlas
