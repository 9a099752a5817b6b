#pragma once
#include "library/ProcessItem.h"
#include "library/ProcessLibData.h"
#include "query/ProcessLibRecord.h"

#include <appatlas.h>

#include <cstddef>
#include <string_view>

namespace appatlas {

// One field of the result record: its name as tools print it, where it lives
// in the module's record and in the host's copy, and where FillProcessInfo
// takes it from. A text comes from one of the item's own (pooled) texts or
// from the store table entry that one of the item's ids names; an integer
// comes from the item, or is the record's constant (Reserved).
struct RecordField {
    const char* Name;

    std::wstring_view ProcessLibRecord::*Text;
    const wchar_t* ProcessLibInfo::*InfoText;
    ItemText ProcessItem::*ItemText;
    std::wstring_view (ProcessLibData::*TableText)(int id) const;
    int ProcessItem::*TableId;

    int ProcessLibRecord::*Integer;
    int ProcessLibInfo::*InfoInteger;
    int ProcessItem::*ItemInteger;

    constexpr bool IsText() const { return Text != nullptr; }
};

constexpr RecordField TextFromItem(const char* name, std::wstring_view ProcessLibRecord::*text,
                                   const wchar_t* ProcessLibInfo::*infoText, ItemText ProcessItem::*itemText)
{
    return {name, text, infoText, itemText, nullptr, nullptr, nullptr, nullptr, nullptr};
}
constexpr RecordField TextFromTable(const char* name, std::wstring_view ProcessLibRecord::*text,
                                    const wchar_t* ProcessLibInfo::*infoText,
                                    std::wstring_view (ProcessLibData::*tableText)(int id) const,
                                    int ProcessItem::*tableId)
{
    return {name, text, infoText, nullptr, tableText, tableId, nullptr, nullptr, nullptr};
}
constexpr RecordField IntegerField(const char* name, int ProcessLibRecord::*integer, int ProcessLibInfo::*infoInteger,
                                   int ProcessItem::*itemInteger)
{
    return {name, nullptr, nullptr, nullptr, nullptr, nullptr, integer, infoInteger, itemInteger};
}

// Every field of the record, once, in ProcessLibInfo's order. Filling the
// record, sizing and packing the host's copy, and the tool's columns all
// walk this list; a new field is a row here (and its member in the header,
// the record, the item and the item's attributes, kItemAttributes).
constexpr RecordField kRecordFields[] = {
    IntegerField("Id", &ProcessLibRecord::Id, &ProcessLibInfo::Id, &ProcessItem::Id),
    TextFromItem("Name", &ProcessLibRecord::Name, &ProcessLibInfo::Name, &ProcessItem::Name),
    TextFromItem("DisplayName", &ProcessLibRecord::DisplayName, &ProcessLibInfo::DisplayName,
                 &ProcessItem::DisplayName),
    TextFromItem("Description", &ProcessLibRecord::Description, &ProcessLibInfo::Description,
                 &ProcessItem::Description),
    TextFromTable("Path", &ProcessLibRecord::Path, &ProcessLibInfo::Path, &ProcessLibData::PathText,
                  &ProcessItem::PathIndex),
    IntegerField("Reserved", &ProcessLibRecord::Reserved, &ProcessLibInfo::Reserved, nullptr),
    TextFromTable("CompanyName", &ProcessLibRecord::CompanyName, &ProcessLibInfo::CompanyName,
                  &ProcessLibData::CompanyNameText, &ProcessItem::CompanyNameIndex),
    TextFromTable("SignName", &ProcessLibRecord::SignName, &ProcessLibInfo::SignName, &ProcessLibData::SignNameText,
                  &ProcessItem::SignNameIndex),
    TextFromItem("SoftId", &ProcessLibRecord::SoftId, &ProcessLibInfo::SoftId, &ProcessItem::SoftId),
    IntegerField("ProcessType", &ProcessLibRecord::ProcessType, &ProcessLibInfo::ProcessType,
                 &ProcessItem::ProcessType),
    IntegerField("CanClose", &ProcessLibRecord::CanClose, &ProcessLibInfo::CanClose, &ProcessItem::CanClose),
};

// The store pools exactly the item texts that the record reads, so no field
// is left viewing a text that the store does not own.
constexpr bool PoolsEveryItemText()
{
    size_t fromItems = 0;
    for (const RecordField& field : kRecordFields) {
        if (field.ItemText == nullptr) continue;
        ++fromItems;
        bool pooled = false;
        for (ItemText ProcessItem::*text : kPooledItemTexts) pooled = pooled || text == field.ItemText;
        if (!pooled) return false;
    }
    return fromItems == sizeof kPooledItemTexts / sizeof kPooledItemTexts[0];
}
static_assert(PoolsEveryItemText(), "the record's item texts and the store's pooled texts differ");

// The size ProcessLibInfo has when it holds exactly the fields above, laid
// out in their order as the compiler lays out a struct: a member of the
// header without a row (which no code would ever fill) changes it.
constexpr size_t LaidOutRecordSize()
{
    size_t offset = 0, alignment = 1;
    for (const RecordField& field : kRecordFields) {
        const size_t size = field.IsText() ? sizeof(const wchar_t*) : sizeof(int);
        const size_t align = field.IsText() ? alignof(const wchar_t*) : alignof(int);
        offset = (offset + align - 1) / align * align + size;
        alignment = align > alignment ? align : alignment;
    }
    return (offset + alignment - 1) / alignment * alignment;
}
static_assert(LaidOutRecordSize() == sizeof(ProcessLibInfo), "ProcessLibInfo has a member that no record field fills");

}  // namespace appatlas
