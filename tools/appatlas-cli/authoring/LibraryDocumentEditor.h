#pragma once
#include "authoring/LibraryTables.h"

#include <tinyxml.h>

#include <memory>
#include <string>

namespace appatlas {

// The fields of an item an authoring command writes, in the order a
// document writes them.
struct NewItem {
    int Id = 0;
    std::wstring DisplayName;
    std::wstring Description;
    int PathIndex = -1;
    int PathLevel = 0;
    int CompanyNameIndex = -1;
    int SignNameIndex = -1;
    int ProcessType = 0;
    int CanClose = 1;
    std::wstring SoftId;
};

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
    void AddItem(const std::wstring& lowerName, const NewItem& item);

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
