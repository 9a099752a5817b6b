#include "library/NameRanges.h"

namespace appatlas {

void NameRanges::Build(const NamedItems& items)
{
    items_ = &items;
    size_t names = 0, packed = 0;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it == items.begin() || !NamedItems::SameName(it->first, (it - 1)->first)) {
            ++names;
            packed += 2 + it->first.size();
        }
    // At most half full, so that a probe for an absent name stops soon.
    size_t size = 16;
    while (size < names * 2) size *= 2;
    slots_.assign(size, Slot{0, 0, 0, 0});
    mask_ = size - 1;
    names_.clear();
    names_.reserve(packed);

    const NamedItems::const_iterator first = items.begin();
    for (auto it = items.begin(); it != items.end();) {
        // The names lie scattered in the text pool: fetched a few items
        // ahead, they are in cache when hashed and copied.
        if (items.end() - it > 8) __builtin_prefetch((it + 8)->first.data());
        auto last = it + 1;
        while (last != items.end() && NamedItems::SameName(last->first, it->first)) ++last;
        const uint32_t hash = Hash(it->first);
        size_t at = hash & mask_;
        while (slots_[at].count != 0) at = (at + 1) & mask_;
        slots_[at] = Slot{uint32_t(it - first), uint32_t(last - it), hash, uint32_t(names_.size())};
        const std::wstring_view name = it->first;
        names_.push_back(wchar_t(name.size() & 0xFFFF));
        names_.push_back(wchar_t(name.size() >> 16));
        names_.insert(names_.end(), name.begin(), name.end());
        it = last;
    }
}

void NameRanges::Clear()
{
    std::vector<Slot>().swap(slots_);
    std::vector<wchar_t>().swap(names_);
    mask_ = 0;
    items_ = nullptr;
}

}  // namespace appatlas
