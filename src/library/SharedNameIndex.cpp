#include "library/SharedNameIndex.h"

#include "platform/AsciiFold.h"

namespace appatlas {

void SharedNameIndex::Clear()
{
    names_.clear();
    foldedByText_.clear();
    texts_.clear();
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

    // One folded copy per distinct Paths text, shared by every name.
    auto folded = foldedByText_.find(text);
    if (folded == foldedByText_.end()) {
        std::wstring lower(text);
        for (wchar_t& c : lower) c = FoldAscii(c);
        texts_.push_back(std::move(lower));
        folded = foldedByText_.emplace(text, std::wstring_view(texts_.back())).first;
    }
    name.byText[folded->second].push_back(entry);
}

}  // namespace appatlas
