#include "library/NamedItems.h"

#include <algorithm>
#include <cstdint>

namespace appatlas {

namespace {

// Code-unit order, as std::wstring_view compares, in a loop the compiler
// keeps inline: the load sorts and searches names hundreds of thousands of
// times.
bool NameLess(std::wstring_view a, std::wstring_view b)
{
    const size_t length = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return std::char_traits<wchar_t>::lt(a[i], b[i]);
    return a.size() < b.size();
}

}  // namespace

NamedItems::const_iterator NamedItems::lower_bound(std::wstring_view name) const
{
    return std::lower_bound(items_.begin(), items_.end(), name,
                            [](const value_type& item, std::wstring_view key) { return NameLess(item.first, key); });
}

NamedItems::const_iterator NamedItems::upper_bound(std::wstring_view name) const
{
    return std::upper_bound(items_.begin(), items_.end(), name,
                            [](std::wstring_view key, const value_type& item) { return NameLess(key, item.first); });
}

std::pair<NamedItems::const_iterator, NamedItems::const_iterator> NamedItems::equal_range(std::wstring_view name) const
{
    return {lower_bound(name), upper_bound(name)};
}

void NamedItems::Insert(const ProcessItem& item)
{
    if (items_.empty() || !NameLess(item.Name, items_.back().first)) {
        items_.emplace_back(item.Name, item);
        return;
    }
    items_.emplace(items_.begin() + (upper_bound(item.Name) - items_.begin()), item.Name, item);
}

// The first sixteen code units of a name, a byte each while they are all
// below 256, as file names nearly always are. Two such keys that differ
// order their names as NameLess does: a name shorter than sixteen pads with
// zeros, which sort first, as a prefix does. Equal names have equal keys.
struct NameKey {
    uint64_t high = 0;
    uint64_t low = 0;
    bool narrow = true;

    explicit NameKey(std::wstring_view name)
    {
        for (size_t i = 0; i < 16 && i < name.size(); ++i) {
            const uint16_t unit = uint16_t(name[i]);
            if (unit > 0xFF) {
                narrow = false;
                break;
            }
            (i < 8 ? high : low) |= uint64_t(unit) << (8 * (7 - i % 8));
        }
    }
    bool operator==(const NameKey& other) const
    {
        return high == other.high && low == other.low && narrow == other.narrow;
    }
    // Whether the keys alone order the two names.
    bool Decides(const NameKey& other) const { return narrow && other.narrow && !(*this == other); }
    bool operator<(const NameKey& other) const { return high != other.high ? high < other.high : low < other.low; }
};

void NamedItems::Order()
{
    // A load appends a group's items one after another, all viewing the
    // group's one pooled name: those runs are sorted, not the items, and a
    // run's position breaks ties, which keeps document order. Most runs are
    // told apart by their keys alone, without reading the names.
    struct Run {
        NameKey key;
        std::wstring_view name;
        uint32_t begin;
        uint32_t end;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < items_.size(); ++i) {
        const std::wstring_view name = items_[i].first;
        if (runs.empty() || name.data() != runs.back().name.data() || name.size() != runs.back().name.size())
            runs.push_back({NameKey(name), name, uint32_t(i), uint32_t(i)});
        ++runs.back().end;
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        if (a.key.Decides(b.key)) return a.key < b.key;
        if (NameLess(a.name, b.name)) return true;
        if (NameLess(b.name, a.name)) return false;
        return a.begin < b.begin;
    });
    // Items of one name all view the same text afterwards, so that telling
    // names apart along the order mostly compares two pointers.
    std::vector<value_type> ordered;
    ordered.reserve(items_.size());
    const Run* previous = nullptr;
    std::wstring_view shared;
    // The runs lie scattered over the items: fetching a few runs ahead keeps
    // the copy from waiting on memory for each.
    const size_t kAhead = 8;
    for (size_t r = 0; r < runs.size(); ++r) {
        if (r + kAhead < runs.size()) {
            const char* const ahead = reinterpret_cast<const char*>(&items_[runs[r + kAhead].begin]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + sizeof(value_type) - 1);
        }
        const Run& run = runs[r];
        if (previous == nullptr || !(previous->key == run.key) || previous->name != run.name) shared = run.name;
        for (uint32_t i = run.begin; i != run.end; ++i) {
            ordered.push_back(items_[i]);
            ordered.back().first = shared;
            ordered.back().second.Name = shared;
        }
        previous = &run;
    }
    items_.swap(ordered);
}

}  // namespace appatlas
