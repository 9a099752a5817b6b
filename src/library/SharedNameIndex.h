#pragma once
#include "library/NamedItems.h"
#include "library/ProcessItem.h"
#include "library/TextPool.h"
#include "library/TextsById.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace appatlas {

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

    // Files every name of items (pairs of name and item ordered by name,
    // the items of a name in document order) that has kMinItems items or
    // more.
    template <typename ItemIndex> void Build(const ItemIndex& items, const TextsById& paths)
    {
        Clear();
        for (auto it = items.begin(); it != items.end();) {
            // One linear walk: the next name starts where this one's items end.
            const std::wstring_view key = it->first;
            auto last = it;
            while (last != items.end() && NamedItems::SameName(last->first, key)) ++last;
            if (size_t(last - it) >= kMinItems) {
                Name& name = names_[key];
                name.byText.reserve(size_t(last - it));
                uint32_t position = 0;
                for (auto i = it; i != last; ++i) File(name, position++, i->second, paths);
            }
            it = last;
        }
    }

    void Clear();

    // The index of a name, or null when the name is not indexed.
    const Name* Find(std::wstring_view name) const;

private:
    void File(Name& name, uint32_t position, const ProcessItem& item, const TextsById& paths);

    // Keys are views: names into the store's text pool, texts into folded_.
    std::unordered_map<std::wstring_view, Name> names_;
    TextPool folded_;
    // The folded copy of each Paths entry, by where the entry's text lies.
    std::unordered_map<const wchar_t*, std::wstring_view> foldedByText_;
};

}  // namespace appatlas
