#pragma once
#include "authoring/LibraryTables.h"

#include <string>
#include <vector>

namespace appatlas {

enum class ChangeKind { Added, Removed, Changed };
const wchar_t* DescribeChangeKind(ChangeKind kind);  // "added", "removed", "changed"

// One field of an item, old and new. For the fields that hold an id into a
// table, Text is the text that id names (empty when none does).
struct FieldValue {
    bool IsNumber = false;
    long long Number = 0;
    std::wstring Text;
};
struct FieldChange {
    const wchar_t* Field;
    bool NamesTable = false;
    FieldValue Old, New;
};

// What an update does to one program (an item, by id; two items of one id
// pair in document order).
struct ProgramChange {
    ChangeKind Kind;
    int Id;
    const ProcessItem* Item;  // the new item; the old one when removed
    std::vector<FieldChange> Fields;  // Changed only
};

// What an update does to one entry of a table.
struct EntryChange {
    ChangeKind Kind;
    int Id;
    std::wstring Old, New;
};

struct LibraryChanges {
    std::vector<ProgramChange> Programs;  // added, then removed, then changed, each by id
    std::vector<EntryChange> Entries[3];  // by LibraryTable, each by id
};

// The differences between two loaded libraries, as hosts see them.
LibraryChanges CompareLibraries(const ProcessLibData& older, const ProcessLibData& newer);

}  // namespace appatlas
