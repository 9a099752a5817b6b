#include "library/NameRanges.h"

namespace appatlas {

void NameRanges::Build(const NamedItems& items)
{
    items_ = &items;
    size_t names = 0;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it == items.begin() || !NamedItems::SameName(it->first, (it - 1)->first)) ++names;
    // At most half full, so that a probe for an absent name stops soon.
    size_t size = 16;
    while (size < names * 2) size *= 2;
    slots_.assign(size, Slot{0, 0});
    mask_ = size - 1;

    const NamedItems::const_iterator first = items.begin();
    for (auto it = items.begin(); it != items.end();) {
        auto last = it + 1;
        while (last != items.end() && NamedItems::SameName(last->first, it->first)) ++last;
        size_t at = Hash(it->first) & mask_;
        while (slots_[at].count != 0) at = (at + 1) & mask_;
        slots_[at] = Slot{uint32_t(it - first), uint32_t(last - it)};
        it = last;
    }
}

void NameRanges::Clear()
{
    std::vector<Slot>().swap(slots_);
    mask_ = 0;
    items_ = nullptr;
}

}  // namespace appatlas
