#pragma once
#include "library/ProcessItem.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Real libraries file hundreds of items under one file name (setup.exe,
// update.exe). For each such name this index files its items by the Paths
// text they name, with A-Z folded, so that the directory stage reads only
// the items a path's directory keys can select, not every item of the name.
// It is derived from the store's items and Paths and holds no answer of its
// own: the matcher selects exactly the items it would by walking them all.
class SharedNameIndex {
public:
    // Names with at least this many items are indexed; fewer are walked.
    static const size_t kMinItems = 32;

    // An item with its position among the items of its name (document
    // order), which decides the first of a selection.
    struct Entry {
        uint32_t position;
        const ProcessItem* item;
    };
    using Entries = std::vector<Entry>;

    struct Name {
        Entries anyDirectory;  // PathIndex -1
        // By folded Paths text; an id that names no entry files its item
        // under the empty text, which is what the directory stage compares.
        std::unordered_map<std::wstring_view, Entries> byText;
    };

    // Files every name of items (a multimap from name to item, its equal
    // keys in document order) that has kMinItems items or more.
    template <typename ItemIndex>
    void Build(const ItemIndex& items, const std::map<int, std::wstring>& paths)
    {
        Clear();
        for (auto it = items.begin(); it != items.end();) {
            const auto range = items.equal_range(it->first);
            size_t count = 0;
            for (auto i = range.first; i != range.second && count < kMinItems; ++i) ++count;
            if (count == kMinItems) {
                Name& name = names_[std::wstring_view(range.first->first)];
                uint32_t position = 0;
                for (auto i = range.first; i != range.second; ++i) File(name, position++, i->second, paths);
            }
            it = range.second;
        }
    }

    void Clear();

    // The index of a name, or null when the name is not indexed.
    const Name* Find(std::wstring_view name) const;

private:
    void File(Name& name, uint32_t position, const ProcessItem& item, const std::map<int, std::wstring>& paths);

    // Keys are views: names into the store's item index, texts into texts_,
    // whose elements never move.
    std::unordered_map<std::wstring_view, Name> names_;
    std::deque<std::wstring> texts_;
    std::unordered_map<std::wstring_view, std::wstring_view> foldedByText_;
};
