#include "library/SharedNameIndex.h"

namespace appatlas {

void SharedNameIndex::Clear()
{
    names_.clear();
    foldedByText_.clear();
    folded_.Clear();
}

const SharedNameIndex::Name* SharedNameIndex::Find(std::wstring_view name) const
{
    const auto found = names_.find(name);
    return found == names_.end() ? nullptr : &found->second;
}

void SharedNameIndex::File(Name& name, uint32_t position, const ProcessItem& item, const TextsById& paths)
{
    const Entry entry = {position, &item};
    if (item.PathIndex == -1) {
        name.anyDirectory.push_back(entry);
        return;
    }
    const std::wstring_view text = paths.Find(item.PathIndex);

    // One folded copy per Paths entry, shared by every name; an id that
    // names no entry gives the empty text.
    auto folded = foldedByText_.find(text.data());
    if (folded == foldedByText_.end()) folded = foldedByText_.emplace(text.data(), folded_.AddFolded(text)).first;
    name.byText[folded->second].push_back(entry);
}

}  // namespace appatlas
