#pragma once
#include "library/ProcessItem.h"

#include <string_view>
#include <utility>
#include <vector>

namespace appatlas {

// The store's items ordered by their lower-cased file name, the items of one
// name in document order. It reads like a multimap from name to item (pairs
// of name and item, bounds, equal ranges), but holds the items in one array,
// so a large library costs no tree node per item.
class NamedItems {
public:
    using value_type = std::pair<ItemText, ProcessItem>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    const_iterator lower_bound(std::wstring_view name) const;
    const_iterator upper_bound(std::wstring_view name) const;
    std::pair<const_iterator, const_iterator> equal_range(std::wstring_view name) const;

    // Files the item after those of its name. Cheap when the name sorts
    // last; anywhere else the items behind it move.
    void Insert(const ProcessItem& item);

    // A load appends its items in document order and orders them once at
    // the end: until Order() the bounds above do not hold.
    void Reserve(size_t count) { items_.reserve(count); }
    void Append(const ProcessItem& item) { items_.emplace_back(item.Name, item); }
    void Order();

    void clear() { std::vector<value_type>().swap(items_); }

    // Whether two names are equal. After Order() the items of one name view
    // one text, so along the order the pointers mostly decide.
    static bool SameName(std::wstring_view a, std::wstring_view b)
    {
        return a.size() == b.size() && (a.data() == b.data() || a == b);
    }

private:
    std::vector<value_type> items_;
};

}  // namespace appatlas
