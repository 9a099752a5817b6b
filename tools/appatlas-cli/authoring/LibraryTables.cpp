/*
 * Maps each LibraryTable value to the matching ProcessLibData accessor, so authoring code can
 * reach Paths, CompanyNames and SignNames by a table value instead of naming each accessor. Every
 * switch lists Paths and CompanyNames and lets SignNames fall through to the return after it,
 * which also gives any value outside the enum the SignNames answer.
 */
#include "authoring/LibraryTables.h"

namespace appatlas {

namespace {

const std::map<int, std::wstring>& Table(const ProcessLibData& store, LibraryTable table)
{
    switch (table) {
    case LibraryTable::Paths: return store.Paths();
    case LibraryTable::CompanyNames: return store.CompanyNames();
    case LibraryTable::SignNames: break;
    }
    return store.SignNames();
}

}  // namespace

const wchar_t* LibraryTableName(LibraryTable table)
{
    switch (table) {
    case LibraryTable::Paths: return L"Paths";
    case LibraryTable::CompanyNames: return L"CompanyNames";
    case LibraryTable::SignNames: break;
    }
    return L"SignNames";
}

std::vector<std::pair<int, std::wstring>> TableEntries(const ProcessLibData& store, LibraryTable table)
{
    const std::map<int, std::wstring>& entries = Table(store, table);
    // A std::map iterates in ascending key order, so copying it straight into pairs gives the
    // ascending id order the header promises.
    return std::vector<std::pair<int, std::wstring>>(entries.begin(), entries.end());
}

std::wstring_view TableText(const ProcessLibData& store, LibraryTable table, int id)
{
    switch (table) {
    case LibraryTable::Paths: return store.PathText(id);
    case LibraryTable::CompanyNames: return store.CompanyNameText(id);
    case LibraryTable::SignNames: break;
    }
    return store.SignNameText(id);
}

int HighestTableId(const ProcessLibData& store, LibraryTable table)
{
    switch (table) {
    case LibraryTable::Paths: return store.MaxPathId();
    case LibraryTable::CompanyNames: return store.MaxCompanyNameId();
    case LibraryTable::SignNames: break;
    }
    return store.MaxSignNameId();
}

int HighestItemId(const ProcessLibData& store)
{
    return store.MaxProcessItemId();
}

std::vector<const ProcessItem*> AllItems(const ProcessLibData& store)
{
    std::vector<const ProcessItem*> items;
    items.reserve(store.ItemsByName().size());
    // The pointers address the store's own items and stay valid only as long as the store does.
    for (const auto& entry : store.ItemsByName()) items.push_back(&entry.second);
    return items;
}

}  // namespace appatlas
