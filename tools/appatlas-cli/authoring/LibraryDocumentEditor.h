#pragma once
#include "authoring/LibraryTables.h"
#include "library/ProcessItem.h"

#include <tinyxml.h>

#include <memory>
#include <string>

namespace appatlas {

// A library document that entries and items are added to. The given
// document is kept as the module's parser reads it (its elements,
// attributes and comments, re-indented) and the additions go at the end of
// their sections; TinyXML's printer escapes every text.
class LibraryDocumentEditor {
public:
    // An empty library: the sections, without entries.
    LibraryDocumentEditor();
    // The document of a library that loads.
    explicit LibraryDocumentEditor(const std::string& text);
    LibraryDocumentEditor(const LibraryDocumentEditor& other);
    LibraryDocumentEditor& operator=(const LibraryDocumentEditor& other);

    void AddEntry(LibraryTable table, int id, const std::wstring& text);
    // Adds the item after the items of its file name (lowerName), in the
    // last group of that name, or in a new group at the end.
    // Every attribute of the item is written, in the order of
    // kItemAttributes; its Name is the group's.
    void AddItem(const std::wstring& lowerName, const ProcessItem& item);

    // The module loads no library with a table section that has no entry.
    // Each such section gets one with id 0 and an empty text, which no item
    // names: an empty Paths text is not even stored, and the company or
    // signer text of a file that has none finds an id that selects nothing.
    void FillEmptyTables();

    std::string Text() const;

private:
    TiXmlElement* Section(const char* name) const;

    std::unique_ptr<TiXmlDocument> document_;
};

}  // namespace appatlas
