#pragma once
#include "library/ProcessLibData.h"

#include <string>
#include <utility>
#include <vector>

namespace appatlas {

// The three id tables of a library, in the order a document writes them.
enum class LibraryTable { Paths, CompanyNames, SignNames };
const LibraryTable kLibraryTables[] = {LibraryTable::Paths, LibraryTable::CompanyNames, LibraryTable::SignNames};

// "Paths", "CompanyNames", "SignNames": the section names.
const wchar_t* LibraryTableName(LibraryTable table);

// The authoring commands read a whole store through these few functions, so
// that they alone follow the store's layout.

// Every entry of a table, by ascending id.
std::vector<std::pair<int, std::wstring>> TableEntries(const ProcessLibData& store, LibraryTable table);

// The text of an id, empty when no entry has it; the view lives as long as
// the store.
std::wstring_view TableText(const ProcessLibData& store, LibraryTable table, int id);

// The highest id the load saw in a table (0 for an empty one), and the
// highest item id, declared or used.
int HighestTableId(const ProcessLibData& store, LibraryTable table);
int HighestItemId(const ProcessLibData& store);

// Every item, by lower-cased file name and within a name in document order.
std::vector<const ProcessItem*> AllItems(const ProcessLibData& store);

}  // namespace appatlas
