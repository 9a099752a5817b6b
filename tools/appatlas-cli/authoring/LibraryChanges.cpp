#include "authoring/LibraryChanges.h"

#include <algorithm>
#include <map>

namespace appatlas {

namespace {

// The fields of an item a host sees, in the order a document writes them.
struct ItemField {
    const wchar_t* Name;
    ItemText ProcessItem::*Text;  // set for the text fields
    int ProcessItem::*Number;     // set for the integer fields
    bool NamesTable;              // an id into Table
    LibraryTable Table;
};
const ItemField kItemFields[] = {
    {L"Name", &ProcessItem::Name, nullptr, false, LibraryTable::Paths},
    {L"DisplayName", &ProcessItem::DisplayName, nullptr, false, LibraryTable::Paths},
    {L"Description", &ProcessItem::Description, nullptr, false, LibraryTable::Paths},
    {L"PathIndex", nullptr, &ProcessItem::PathIndex, true, LibraryTable::Paths},
    {L"PathLevel", nullptr, &ProcessItem::PathLevel, false, LibraryTable::Paths},
    {L"CompanyNameIndex", nullptr, &ProcessItem::CompanyNameIndex, true, LibraryTable::CompanyNames},
    {L"SignNameIndex", nullptr, &ProcessItem::SignNameIndex, true, LibraryTable::SignNames},
    {L"ProcessType", nullptr, &ProcessItem::ProcessType, false, LibraryTable::Paths},
    {L"CanClose", nullptr, &ProcessItem::CanClose, false, LibraryTable::Paths},
    {L"SoftId", &ProcessItem::SoftId, nullptr, false, LibraryTable::Paths},
};

FieldValue ValueOf(const ItemField& field, const ProcessLibData& store, const ProcessItem& item)
{
    FieldValue value;
    if (field.Text != nullptr) {
        value.Text = item.*field.Text;
        return value;
    }
    value.IsNumber = true;
    value.Number = item.*field.Number;
    if (field.NamesTable) value.Text = TableText(store, field.Table, item.*field.Number);
    return value;
}

bool operator!=(const FieldValue& a, const FieldValue& b)
{
    return a.IsNumber != b.IsNumber || a.Number != b.Number || a.Text != b.Text;
}

std::vector<FieldChange> CompareItems(const ProcessLibData& older, const ProcessItem& a, const ProcessLibData& newer,
                                      const ProcessItem& b)
{
    std::vector<FieldChange> changes;
    for (const ItemField& field : kItemFields) {
        FieldChange change{field.Name, field.NamesTable, ValueOf(field, older, a), ValueOf(field, newer, b)};
        if (change.Old != change.New) changes.push_back(std::move(change));
    }
    return changes;
}

// The items of a library by id, those of one id in document order.
std::map<int, std::vector<const ProcessItem*>> ItemsById(const ProcessLibData& store)
{
    std::map<int, std::vector<const ProcessItem*>> byId;
    for (const ProcessItem* item : AllItems(store)) byId[item->Id].push_back(item);
    return byId;
}

std::vector<EntryChange> CompareTables(const ProcessLibData& older, const ProcessLibData& newer, LibraryTable table)
{
    const auto a = TableEntries(older, table);
    const auto b = TableEntries(newer, table);
    std::vector<EntryChange> changes;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
            changes.push_back({ChangeKind::Removed, a[i].first, a[i].second, {}});
            ++i;
        } else if (i == a.size() || b[j].first < a[i].first) {
            changes.push_back({ChangeKind::Added, b[j].first, {}, b[j].second});
            ++j;
        } else {
            if (a[i].second != b[j].second) changes.push_back({ChangeKind::Changed, a[i].first, a[i].second, b[j].second});
            ++i, ++j;
        }
    }
    return changes;
}

}  // namespace

const wchar_t* DescribeChangeKind(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Added: return L"added";
    case ChangeKind::Removed: return L"removed";
    case ChangeKind::Changed: break;
    }
    return L"changed";
}

LibraryChanges CompareLibraries(const ProcessLibData& older, const ProcessLibData& newer)
{
    LibraryChanges result;
    const auto a = ItemsById(older);
    const auto b = ItemsById(newer);
    std::vector<ProgramChange> added, removed, changed;
    for (const auto& entry : b) {
        const auto old = a.find(entry.first);
        const size_t paired = old == a.end() ? 0 : std::min(old->second.size(), entry.second.size());
        for (size_t k = 0; k < paired; ++k) {
            std::vector<FieldChange> fields = CompareItems(older, *old->second[k], newer, *entry.second[k]);
            if (!fields.empty())
                changed.push_back({ChangeKind::Changed, entry.first, entry.second[k], std::move(fields)});
        }
        for (size_t k = paired; k < entry.second.size(); ++k)
            added.push_back({ChangeKind::Added, entry.first, entry.second[k], {}});
    }
    for (const auto& entry : a) {
        const auto now = b.find(entry.first);
        const size_t kept = now == b.end() ? 0 : std::min(now->second.size(), entry.second.size());
        for (size_t k = kept; k < entry.second.size(); ++k)
            removed.push_back({ChangeKind::Removed, entry.first, entry.second[k], {}});
    }
    for (auto* part : {&added, &removed, &changed})
        for (ProgramChange& change : *part) result.Programs.push_back(std::move(change));
    for (const LibraryTable table : kLibraryTables)
        result.Entries[size_t(table)] = CompareTables(older, newer, table);
    return result;
}

}  // namespace appatlas
