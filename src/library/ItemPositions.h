#pragma once
#include "library/ProcessItem.h"

#include <cstddef>
#include <unordered_map>

namespace appatlas {

class ProcessLibData;

// Where an element starts in a library document: 1-based line and column
// (columns count characters, a tab one). 0 and 0 when not known.
struct TextPosition {
    int Line = 0;
    int Column = 0;
};

// The document positions of a loaded store's items and of the groups that
// hold them, for tools that report on items. The store keeps no positions,
// so they are read again from the text it was loaded from.
class ItemPositions {
public:
    // Reads the positions from text (the document the store was loaded
    // from, length bytes). The items of a name are paired with the item
    // elements filed under that name in document order; a name whose count
    // differs (a text that is not the store's) gets no positions, and a text
    // that does not parse gives none at all.
    static ItemPositions Locate(const ProcessLibData& store, const char* text, size_t length);

    // Unknown (0, 0) for an item that is not the store's.
    TextPosition Of(const ProcessItem& item) const;
    TextPosition GroupOf(const ProcessItem& item) const;

private:
    struct Positions {
        TextPosition item;
        TextPosition group;
    };
    std::unordered_map<const ProcessItem*, Positions> byItem_;
};

}  // namespace appatlas
