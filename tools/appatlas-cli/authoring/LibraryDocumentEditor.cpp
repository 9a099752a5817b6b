/*
 * Holds a TinyXML document of a library and adds table entries and items to it. Sections are found
 * by name under the ProcessLib root. Each addition takes the tag of its section's or group's first
 * child element, so that it is spelt like the elements already there. Text prints the document
 * with two-space indents. Copying duplicates the whole document, which lets a caller try additions
 * on a copy and keep the copy only when they work.
 */
#include "authoring/LibraryDocumentEditor.h"

#include "environment/TextUtils.h"
#include "library/ItemAttributes.h"
#include "output/Console.h"
#include "platform/AsciiFold.h"

namespace appatlas {

namespace {

// These three arrays are indexed by size_t(LibraryTable), so their order must follow that enum's
// order.
const char* const kSectionNames[] = {"Paths", "CompanyNames", "SignNames"};
// How a new entry is spelt where its section has none to copy.
const char* const kEntryTags[] = {"Path", "Company", "Signer"};
// The attribute that holds an entry's text is lowercase "value" for Paths and "Value" for the
// other two tables.
const char* const kEntryValueNames[] = {"value", "Value", "Value"};

std::wstring Folded(const std::wstring& text)
{
    std::wstring folded = text;
    for (wchar_t& c : folded) c = FoldAscii(c);
    return folded;
}

// The tag of an element's first element child, or fallback.
std::string ChildTag(const TiXmlElement& parent, const char* fallback)
{
    const TiXmlElement* first = parent.FirstChildElement();
    return first != nullptr ? first->ValueStr() : std::string(fallback);
}

}  // namespace

LibraryDocumentEditor::LibraryDocumentEditor() : document_(new TiXmlDocument)
{
    document_->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* root = new TiXmlElement("ProcessLib");
    // A new document has the root and all four sections, each empty, so Section finds every one of
    // them.
    for (const char* name : {"Paths", "CompanyNames", "SignNames", "Processes"}) root->LinkEndChild(new TiXmlElement(name));
    document_->LinkEndChild(root);
}

LibraryDocumentEditor::LibraryDocumentEditor(const std::string& text) : document_(new TiXmlDocument)
{
    // Parsed as the module parses it, so that what is written back holds
    // the values the module read.
    document_->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
}

LibraryDocumentEditor::LibraryDocumentEditor(const LibraryDocumentEditor& other)
    : document_(new TiXmlDocument(*other.document_))
{
}

LibraryDocumentEditor& LibraryDocumentEditor::operator=(const LibraryDocumentEditor& other)
{
    // The copy is made before reset frees the old document, so assigning an editor to itself still
    // leaves a whole document.
    document_.reset(new TiXmlDocument(*other.document_));
    return *this;
}

TiXmlElement* LibraryDocumentEditor::Section(const char* name) const
{
    // Returns null when the root or the section is missing. AddEntry, AddItem and FillEmptyTables
    // then do nothing for that section.
    TiXmlNode* root = document_->FirstChild("ProcessLib");
    TiXmlNode* section = root == nullptr ? nullptr : root->FirstChild(name);
    return section == nullptr ? nullptr : section->ToElement();
}

void LibraryDocumentEditor::AddEntry(LibraryTable table, int id, const std::wstring& text)
{
    const size_t index = size_t(table);
    TiXmlElement* section = Section(kSectionNames[index]);
    if (section == nullptr) return;
    // For example, if a Paths section's first child is an element named Entry, the new entry is
    // also named Entry; an empty section falls back to Path.
    TiXmlElement entry(ChildTag(*section, kEntryTags[index]));
    entry.SetAttribute("id", id);
    entry.SetAttribute(kEntryValueNames[index], ToUtf8(text));
    // InsertEndChild inserts a copy, so the local element can go out of scope afterwards.
    section->InsertEndChild(entry);
}

void LibraryDocumentEditor::AddItem(const std::wstring& lowerName, const ProcessItem& item)
{
    TiXmlElement* processes = Section("Processes");
    if (processes == nullptr) return;
    TiXmlElement* group = nullptr;
    // Every group is checked and the last match is kept, so the item goes into the last group of
    // that name.
    for (TiXmlElement* candidate = processes->FirstChildElement(); candidate != nullptr;
         candidate = candidate->NextSiblingElement()) {
        const char* name = candidate->Attribute("Name");
        // The document's name is folded but lowerName is compared as given, so callers must pass
        // it already folded.
        if (name != nullptr && Folded(Utf8ToWideOrEmpty(name)) == lowerName) group = candidate;
    }
    if (group == nullptr) {
        TiXmlElement added(ChildTag(*processes, "Process"));
        added.SetAttribute("Name", ToUtf8(lowerName));
        // InsertEndChild returns the inserted copy, and that copy is the group the item is added
        // to.
        group = processes->InsertEndChild(added)->ToElement();
    }
    TiXmlElement element(ChildTag(*group, "Item"));
    // Each attribute is written as an integer or as UTF-8 text, depending on which member pointer
    // the attribute table sets.
    for (const ItemAttribute& attribute : kItemAttributes) {
        if (attribute.Integer != nullptr)
            element.SetAttribute(attribute.Name, item.*attribute.Integer);
        else
            element.SetAttribute(attribute.Name, ToUtf8(std::wstring(item.*attribute.Text)));
    }
    group->InsertEndChild(element);
}

void LibraryDocumentEditor::FillEmptyTables()
{
    for (const LibraryTable table : kLibraryTables) {
        const TiXmlElement* section = Section(kSectionNames[size_t(table)]);
        // A section counts as empty only when it has no child node at all, so a section that holds
        // just a comment is left as it is.
        if (section != nullptr && section->FirstChild() == nullptr) AddEntry(table, 0, std::wstring());
    }
}

std::string LibraryDocumentEditor::Text() const
{
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    document_->Accept(&printer);
    std::string text = printer.Str();
    // Adds a final newline when one is missing; an empty print stays empty.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace appatlas
