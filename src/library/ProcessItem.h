#pragma once
#include "library/ItemText.h"

namespace appatlas {

// One process entry of a library. The defaults are those of an item that no
// document filled; the reader overwrites every field it creates. The texts
// view the store's pool: an item copied out of a store is valid while that
// store lives.
struct ProcessItem {
    int Id = -1;
    ItemText Name;  // lower-cased executable file name, the index key
    ItemText DisplayName;
    ItemText Description;
    int PathIndex = -1;
    int PathLevel = 0;  // carried, never interpreted
    int CompanyNameIndex = -1;
    int SignNameIndex = -1;
    int ProcessType = 0;
    int CanClose = 1;
    ItemText SoftId;
};

// The item's own texts, which a store copies into its pool when it takes an
// item (ProcessLibData::AddItem).
constexpr ItemText ProcessItem::*kPooledItemTexts[] = {&ProcessItem::Name, &ProcessItem::DisplayName,
                                                       &ProcessItem::Description, &ProcessItem::SoftId};

}  // namespace appatlas
