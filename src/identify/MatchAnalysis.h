#pragma once
#include "library/ItemPositions.h"
#include "library/ProcessLibData.h"

#include <string>
#include <vector>

namespace appatlas {

// What an analysis of a loaded library against the matcher's own rules can
// find: entries that load but cannot work as their author meant.
enum class MatchRule {
    // No combination of folder, company and signer facts makes the item the
    // answer for a path.
    UnreachableItem,
    // A directory for which the directory stage selects items of different
    // descriptions, so that stage never answers there.
    UnsettledDirectoryKey,
    // Two items share an id, on which a host keys its records.
    DuplicateItemId,
    // No path's file name can equal the group's name.
    InvalidGroupName,
};

// The rule's id as tools print it: "unreachable-item",
// "unsettled-directory-key", "duplicate-item-id", "invalid-group-name".
const char* MatchRuleId(MatchRule rule);

// Warning: part of the library cannot work as meant. Error: the library
// cannot work at all (what a tool finds about a data file as a whole); every
// rule above is a warning.
enum class FindingSeverity { Warning, Error };
const char* DescribeFindingSeverity(FindingSeverity severity);  // "warning", "error"

struct MatchFinding {
    MatchRule Rule;
    FindingSeverity Severity;
    // The item the finding is about, inside the analysed store.
    const ProcessItem* Item;
    // The item's element in the document, or for InvalidGroupName its
    // group's; 0, 0 when no positions were given.
    TextPosition Position;
    std::wstring Message;
};

// Analyses every item of a loaded store. Positions, when given, place the
// findings and put them in document order; without them findings come by
// file name, then in document order within a name, and of two items with
// one id the one reported is the later by file name rather than in the
// document.
std::vector<MatchFinding> AnalyseMatchRules(const ProcessLibData& store, const ItemPositions* positions = nullptr);

}  // namespace appatlas
