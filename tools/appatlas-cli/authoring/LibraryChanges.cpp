#include "authoring/LibraryChanges.h"

#include "library/ItemAttributes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace appatlas {

namespace {

// The fields of an item a host sees: its group's name, then every attribute
// but the id that pairs the items.
struct ItemField {
    std::wstring Name;
    ItemText ProcessItem::*Text;  // set for the text fields
    int ProcessItem::*Number;     // set for the integer fields
    std::wstring_view (ProcessLibData::*TableText)(int id) const;  // set for an id into a table
};
const std::vector<ItemField> kItemFields = [] {
    std::vector<ItemField> fields = {{L"Name", &ProcessItem::Name, nullptr, nullptr}};
    for (const ItemAttribute& attribute : kItemAttributes) {
        if (attribute.Integer == &ProcessItem::Id) continue;
        const std::string name = attribute.Name;
        fields.push_back({std::wstring(name.begin(), name.end()), attribute.Text, attribute.Integer,
                          attribute.TableText});
    }
    return fields;
}();

FieldValue ValueOf(const ItemField& field, const ProcessLibData& store, const ProcessItem& item)
{
    FieldValue value;
    if (field.Text != nullptr) {
        value.Text = std::wstring(item.*field.Text);
        return value;
    }
    value.IsNumber = true;
    value.Number = item.*field.Number;
    if (field.TableText != nullptr) value.Text = std::wstring((store.*field.TableText)(item.*field.Number));
    return value;
}

// Whether the field differs, told without copying a text: most items of an
// update do not change.
bool Differs(const ItemField& field, const ProcessLibData& older, const ProcessItem& a, const ProcessLibData& newer,
             const ProcessItem& b)
{
    if (field.Text != nullptr) return a.*field.Text != b.*field.Text;
    if (a.*field.Number != b.*field.Number) return true;
    return field.TableText != nullptr &&
        (older.*field.TableText)(a.*field.Number) != (newer.*field.TableText)(b.*field.Number);
}

std::vector<FieldChange> CompareItems(const ProcessLibData& older, const ProcessItem& a, const ProcessLibData& newer,
                                      const ProcessItem& b)
{
    std::vector<FieldChange> changes;
    for (const ItemField& field : kItemFields)
        if (Differs(field, older, a, newer, b))
            changes.push_back(
                {field.Name.c_str(), field.TableText != nullptr, ValueOf(field, older, a), ValueOf(field, newer, b)});
    return changes;
}

// The items of a library by id; those of one id in the order the library
// files them (by file name, then as the document lists them).
std::vector<std::pair<int, const ProcessItem*>> ItemsById(const ProcessLibData& store)
{
    std::vector<std::pair<int, const ProcessItem*>> byId;
    for (const ProcessItem* item : AllItems(store)) byId.emplace_back(item->Id, item);
    std::stable_sort(byId.begin(), byId.end(),
                     [](const std::pair<int, const ProcessItem*>& x, const std::pair<int, const ProcessItem*>& y) {
                         return x.first < y.first;
                     });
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
    // Both lists are ordered by id: the k-th item of an id in one pairs with
    // the k-th of that id in the other.
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
            removed.push_back({ChangeKind::Removed, a[i].first, a[i].second, {}});
            ++i;
        } else if (i == a.size() || b[j].first < a[i].first) {
            added.push_back({ChangeKind::Added, b[j].first, b[j].second, {}});
            ++j;
        } else {
            std::vector<FieldChange> fields = CompareItems(older, *a[i].second, newer, *b[j].second);
            if (!fields.empty()) changed.push_back({ChangeKind::Changed, b[j].first, b[j].second, std::move(fields)});
            ++i, ++j;
        }
    }
    for (auto* part : {&added, &removed, &changed})
        for (ProgramChange& change : *part) result.Programs.push_back(std::move(change));
    for (const LibraryTable table : kLibraryTables)
        result.Entries[size_t(table)] = CompareTables(older, newer, table);
    return result;
}

}  // namespace appatlas
