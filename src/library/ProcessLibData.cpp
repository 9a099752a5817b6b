/*
 * Fills the store and answers its id and name queries. Loads hand the whole document to the
 * reader. BuildIndexes then derives flat lookups from the id tables and items, and every Add drops
 * them first, so queries fall back to the maps and the binary search until they are built again.
 * Items are filed with their texts copied into the store's pool.
 */
#include "library/ProcessLibData.h"

#include "library/LibraryDocumentReader.h"

namespace appatlas {

ProcessLibData::ProcessLibData() = default;
ProcessLibData::~ProcessLibData() = default;

bool ProcessLibData::LoadFromText(const char* text, size_t length)
{
    return LibraryDocumentReader::Read(text, length, *this);
}

bool ProcessLibData::LoadFromWritableText(char* text, size_t length)
{
    return LibraryDocumentReader::ReadWritable(text, length, *this);
}

void ProcessLibData::BuildIndexes()
{
    // pathsById_ is built first because sharedNames_ reads the items' paths through it below.
    pathsById_.Build(paths_);
    companyNamesById_.Build(companyNames_);
    signNamesById_.Build(signNames_);
    rangesByName_.Build(items_);
    sharedNames_.Build(items_, pathsById_);
    indexesBuilt_ = true;
}

void ProcessLibData::DropIndexes()
{
    if (!indexesBuilt_) return;
    rangesByName_.Clear();
    sharedNames_.Clear();
    pathsById_.Clear();
    companyNamesById_.Clear();
    signNamesById_.Clear();
    indexesBuilt_ = false;
}

void ProcessLibData::Clear()
{
    // The indexes go before the tables and the pool whose texts they view.
    DropIndexes();
    paths_.clear();
    companyNames_.clear();
    signNames_.clear();
    items_.clear();
    texts_.Clear();
}

static std::wstring_view Lookup(const std::map<int, std::wstring>& table, int id)
{
    const auto found = table.find(id);
    // An absent id gives the empty view, and a found one views the map's own string.
    return found == table.end() ? std::wstring_view() : std::wstring_view(found->second);
}

std::wstring_view ProcessLibData::PathText(int id) const
{
    return indexesBuilt_ ? pathsById_.Find(id) : Lookup(paths_, id);
}
std::wstring_view ProcessLibData::CompanyNameText(int id) const
{
    return indexesBuilt_ ? companyNamesById_.Find(id) : Lookup(companyNames_, id);
}
std::wstring_view ProcessLibData::SignNameText(int id) const
{
    return indexesBuilt_ ? signNamesById_.Find(id) : Lookup(signNames_, id);
}

std::wstring ProcessLibData::GetPathByIndex(int id) const
{
    return std::wstring(PathText(id));
}
std::wstring ProcessLibData::GetCompanyNameByIndex(int id) const
{
    return std::wstring(CompanyNameText(id));
}
std::wstring ProcessLibData::GetSignNameByIndex(int id) const
{
    return std::wstring(SignNameText(id));
}

// A table's ids mostly come in ascending order, and then the end is the
// place for the next one, found without a search. The first entry of an id
// stays.
static bool AddText(std::map<int, std::wstring>& table, int id, std::wstring&& text)
{
    const size_t before = table.size();
    table.emplace_hint(table.end(), id, std::move(text));
    // A duplicate id leaves the map as it was, so an unchanged size means the entry was not
    // stored.
    return table.size() > before;
}

bool ProcessLibData::AddPath(int id, std::wstring text)
{
    // An empty path is refused before the indexes drop, so it leaves them standing.
    if (text.empty()) return false;
    DropIndexes();
    return AddText(paths_, id, std::move(text));
}

bool ProcessLibData::AddCompanyName(int id, std::wstring text)
{
    DropIndexes();
    return AddText(companyNames_, id, std::move(text));
}

bool ProcessLibData::AddSignName(int id, std::wstring text)
{
    DropIndexes();
    return AddText(signNames_, id, std::move(text));
}

ProcessItem ProcessLibData::Pooled(const ProcessItem& item)
{
    // The integer fields are copied as they are. Each text in kPooledItemTexts is replaced by a
    // pool copy, and an empty one by the empty view.
    ProcessItem copy = item;
    for (ItemText ProcessItem::*text : kPooledItemTexts) copy.*text = texts_.Add(item.*text);
    return copy;
}

bool ProcessLibData::AddItem(const ProcessItem& item)
{
    DropIndexes();
    items_.Insert(Pooled(item));
    return true;
}

bool ProcessLibData::AddItem(ProcessItem&& item)
{
    // Pooled copies every text anyway, so this overload just forwards.
    return AddItem(static_cast<const ProcessItem&>(item));
}

}  // namespace appatlas
