#pragma once
#include "library/ProcessItem.h"
#include "library/ProcessLibData.h"

#include <cstddef>
#include <string_view>

namespace appatlas {

// One attribute of an Item element and the item field it fills: an integer,
// or a text (then DisplayName-like texts, pooled by the store). An id field
// also names the table whose entry it points at.
struct ItemAttribute {
    const char* Name;  // as a document spells it; the reader ignores A-Z case
    int ProcessItem::*Integer;
    ItemText ProcessItem::*Text;
    std::wstring_view (ProcessLibData::*TableText)(int id) const;  // for an id into a table
};

// Every attribute of an item, once, in the order a document writes them:
// the reader reads by this list, and the tools that compare items and write
// them walk it. The item's Name is not among them: it is its group's.
constexpr ItemAttribute kItemAttributes[] = {
    {"id", &ProcessItem::Id, nullptr, nullptr},
    {"DisplayName", nullptr, &ProcessItem::DisplayName, nullptr},
    {"Description", nullptr, &ProcessItem::Description, nullptr},
    {"PathIndex", &ProcessItem::PathIndex, nullptr, &ProcessLibData::PathText},
    {"PathLevel", &ProcessItem::PathLevel, nullptr, nullptr},
    {"CompanyNameIndex", &ProcessItem::CompanyNameIndex, nullptr, &ProcessLibData::CompanyNameText},
    {"SignNameIndex", &ProcessItem::SignNameIndex, nullptr, &ProcessLibData::SignNameText},
    {"ProcessType", &ProcessItem::ProcessType, nullptr, nullptr},
    {"CanClose", &ProcessItem::CanClose, nullptr, nullptr},
    {"SoftId", nullptr, &ProcessItem::SoftId, nullptr},
};
constexpr size_t kItemAttributeCount = sizeof kItemAttributes / sizeof kItemAttributes[0];

// The texts read from attributes are the pooled texts but the group's name,
// so an attribute's text never views memory the store does not own.
constexpr bool AttributesArePooledTexts()
{
    size_t texts = 0;
    for (const ItemAttribute& attribute : kItemAttributes) {
        if (attribute.Text == nullptr) continue;
        ++texts;
        bool pooled = false;
        for (ItemText ProcessItem::*text : kPooledItemTexts) pooled = pooled || text == attribute.Text;
        if (!pooled || attribute.Text == &ProcessItem::Name) return false;
    }
    return texts + 1 == sizeof kPooledItemTexts / sizeof kPooledItemTexts[0];
}
static_assert(AttributesArePooledTexts(), "the item's attribute texts and the store's pooled texts differ");

}  // namespace appatlas
