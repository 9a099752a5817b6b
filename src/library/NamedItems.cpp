#include "library/NamedItems.h"

#include <algorithm>

namespace {
bool NameBefore(const NamedItems::value_type& a, const NamedItems::value_type& b) { return a.first < b.first; }
}

NamedItems::const_iterator NamedItems::lower_bound(std::wstring_view name) const
{
    return std::lower_bound(items_.begin(), items_.end(), name,
                            [](const value_type& item, std::wstring_view key) { return item.first < key; });
}

NamedItems::const_iterator NamedItems::upper_bound(std::wstring_view name) const
{
    return std::upper_bound(items_.begin(), items_.end(), name,
                            [](std::wstring_view key, const value_type& item) { return key < item.first; });
}

std::pair<NamedItems::const_iterator, NamedItems::const_iterator> NamedItems::equal_range(std::wstring_view name) const
{
    return {lower_bound(name), upper_bound(name)};
}

void NamedItems::Insert(const ProcessItem& item)
{
    if (items_.empty() || !(std::wstring_view(item.Name) < items_.back().first)) {
        items_.emplace_back(item.Name, item);
        return;
    }
    items_.emplace(items_.begin() + (upper_bound(item.Name) - items_.begin()), item.Name, item);
}

void NamedItems::Order()
{
    // Stable: equal names keep document order.
    std::stable_sort(items_.begin(), items_.end(), NameBefore);
    items_.shrink_to_fit();
}
