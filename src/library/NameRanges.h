#pragma once
#include "library/NamedItems.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace appatlas {

// A hash table from each name of a NamedItems to the range of its items,
// built once the items are in place: one array of slots, probed in order,
// so that a lookup costs a hash and a comparison or two, and a library of
// a hundred thousand names costs no node per name. The table keeps its own
// copy of the names, packed in the items' order: a lookup compares the name
// there, read straight from the slot, rather than through the item and on
// to the text pool, where the names lie in document order among the other
// texts.
class NameRanges {
public:
    using Range = std::pair<NamedItems::const_iterator, NamedItems::const_iterator>;

    // The items must not change while the table is in use.
    void Build(const NamedItems& items);
    void Clear();

    // The items of name, or an empty range at the items' end.
    Range Find(std::wstring_view name) const
    {
        const NamedItems::const_iterator first = items_->begin();
        const uint32_t hash = Hash(name);
        for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.count == 0) return Range(items_->end(), items_->end());
            // A slot of another hash is passed without reading its name.
            if (slot.hash != hash) continue;
            if (NameAt(slot.text, name)) return Range(first + slot.begin, first + slot.begin + slot.count);
        }
    }

private:
    struct Slot {
        uint32_t begin;
        uint32_t count;  // 0: an empty slot
        uint32_t hash;   // of the name
        uint32_t text;   // where the name starts in names_
    };

    // Whether the packed name at text is name: there its length sits in two
    // code units, low half first, then its code units. A plain loop: the C
    // runtime's wmemcmp is a call per comparison.
    bool NameAt(uint32_t text, std::wstring_view name) const
    {
        const wchar_t* const at = names_.data() + text;
        const size_t length = size_t(uint16_t(at[0])) | size_t(uint16_t(at[1])) << 16;
        if (length != name.size()) return false;
        for (size_t i = 0; i < length; ++i)
            if (at[2 + i] != name[i]) return false;
        return true;
    }

    // FNV-1a over pairs of code units, half the multiplications of one a
    // unit; the multiplications carry bits only upwards, so the last steps
    // fold the high half, where each pair's second unit went, into the low
    // bits that pick the slot.
    static uint32_t Hash(std::wstring_view name)
    {
        uint32_t hash = 2166136261u;
        const size_t pairs = name.size() / 2;
        for (size_t i = 0; i < pairs; ++i)
            hash = (hash ^ (uint32_t(name[2 * i]) | uint32_t(name[2 * i + 1]) << 16)) * 16777619u;
        if (name.size() % 2 != 0) hash = (hash ^ uint32_t(name.back())) * 16777619u;
        hash ^= hash >> 16;
        hash *= 0x85EBCA6Bu;
        return hash ^ (hash >> 13);
    }

    const NamedItems* items_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<wchar_t> names_;
    size_t mask_ = 0;
};

}  // namespace appatlas
