// The library document's schema, as the reader reads it:
//
//   <ProcessLib>
//     <Paths>        <any id="" value=""/>...   </Paths>
//     <CompanyNames> <any id="" Value=""/>...   </CompanyNames>
//     <SignNames>    <any id="" Value=""/>...   </SignNames>
//     <MaxProcessItemId id=""/>                 (optional)
//     <Processes>
//       <any Name="app.exe"> <any id="" DisplayName="" .../>... </any>
//     </Processes>
//   </ProcessLib>

#include "library/LibraryDocumentReader.h"

#include "environment/TextUtils.h"
#include "library/DocumentShape.h"
#include "library/ElementAttributes.h"
#include "library/ItemAttributes.h"
#include "library/LineEnds.h"
#include "library/ParseArena.h"
#include "library/ProcessLibData.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>

namespace appatlas {

namespace {

// The XML library's file loader turns CR LF and lone CR into LF; its Parse
// does not, so the text is normalised here. A zero byte ends the document.
// Text without a CR, which the data file's loader hands over, is parsed
// where it lies: no copy of the whole document.
class NormalisedText {
public:
    NormalisedText(const char* text, size_t length) : text_(text), length_(strnlen(text, length))
    {
        if (std::memchr(text, '\r', length_) == nullptr) return;
        copy_.assign(text, length_);
        length_ = NormaliseLineEnds(&copy_[0], length_);
        copy_.resize(length_);
        text_ = copy_.c_str();
    }
    const char* c_str() const { return text_; }
    size_t size() const { return length_; }

private:
    const char* text_;
    size_t length_;
    std::string copy_;
};

// The parsed document, made in the arena while it serves. When the arena
// holds all of it, it goes with the arena unrun: destroying a large
// library's millions of nodes one by one would only run frees that do
// nothing there. Otherwise it is destroyed as usual, which gives its heap
// parts back.
class ParsedDocument {
public:
    ParsedDocument(ParseArena& arena, const char* text) : arena_(arena)
    {
        const ParseArena::Serving serving(arena_);
        document_.reset(new TiXmlDocument);
        document_->Parse(text, nullptr, TIXML_ENCODING_UTF8);
    }
    ~ParsedDocument()
    {
        // Dropped, not destroyed, where the arena holds it all.
        if (arena_.HoldsAll()) static_cast<void>(document_.release());
    }
    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;

    TiXmlDocument& Get() const { return *document_; }
    // Whether the nodes live in the heap, where a node removed is memory
    // given back.
    bool InHeap() const { return !arena_.HoldsAll(); }

private:
    ParseArena& arena_;
    std::unique_ptr<TiXmlDocument> document_;
};

TiXmlElement* FindSection(TiXmlDocument& document, const char* name)
{
    TiXmlNode* root = document.FirstChild("ProcessLib");
    if (root == nullptr) return nullptr;
    TiXmlNode* section = root->FirstChild(name);
    return section == nullptr ? nullptr : section->ToElement();
}

// The entry where a table section starts: its first child, which must be an
// element (an empty section, or one opening with a comment, is refused).
TiXmlElement* FirstEntry(TiXmlNode& parent)
{
    TiXmlNode* first = parent.FirstChild();
    return first == nullptr ? nullptr : first->ToElement();
}

// The lengths of the item attributes' names, for a quick test before each
// comparison.
constexpr auto kItemAttributeNameLengths = [] {
    std::array<size_t, kItemAttributeCount> lengths{};
    for (size_t f = 0; f < kItemAttributeCount; ++f)
        while (kItemAttributes[f].Name[lengths[f]] != '\0') ++lengths[f];
    return lengths;
}();

bool NamesField(const TiXmlAttribute& attribute, size_t length, size_t field)
{
    return kItemAttributeNameLengths[field] == length && AttributeNameIs(attribute.Name(), kItemAttributes[field].Name);
}

// The field that each attribute position named in the previous item. A
// library writes every item's attributes in one order, so the guess nearly
// always holds and each attribute's name is compared once.
class FieldGuesses {
public:
    FieldGuesses() { std::fill(std::begin(fields_), std::end(fields_), -1); }
    int At(size_t position) const { return position < kPositions ? fields_[position] : -1; }
    void Set(size_t position, int field)
    {
        if (position < kPositions) fields_[position] = int8_t(field);
    }

private:
    static const size_t kPositions = 16;
    int8_t fields_[kPositions];
};

// The item's texts go straight into the store's pool; name is the group's
// pooled name, shared by its items.
ProcessItem ReadItem(const TiXmlElement& element, std::wstring_view name, TextPool& texts, FieldGuesses& guesses)
{
    // For each field the first attribute that names it wins. Field names
    // differ, so an attribute names one field at most, and the guessed one
    // is the one the search would find.
    const char* values[kItemAttributeCount] = {};
    size_t position = 0;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next(), ++position) {
        const size_t length = a->NameTStr().size();
        const int guess = guesses.At(position);
        if (guess >= 0 && values[guess] == nullptr && NamesField(*a, length, size_t(guess))) {
            values[guess] = a->Value();
            continue;
        }
        int named = -1;
        for (size_t f = 0; f < kItemAttributeCount; ++f) {
            if (values[f] == nullptr && NamesField(*a, length, f)) {
                values[f] = a->Value();
                named = int(f);
                break;
            }
        }
        guesses.Set(position, named);
    }
    ProcessItem item;
    item.Name = name;
    for (size_t f = 0; f < kItemAttributeCount; ++f) {
        const ItemAttribute& attribute = kItemAttributes[f];
        if (attribute.Integer != nullptr)
            item.*attribute.Integer = ParseIntegerText(values[f]);
        else
            item.*attribute.Text = texts.AddUtf8(values[f]);
    }
    return item;
}

}  // namespace

namespace {

std::wstring AtLine(const TiXmlBase& node)
{
    return L" (line " + std::to_wstring(node.Row()) + L")";
}

// The first entry of a table section of the parsed document, or null (with
// the refusal set) when the section is absent or starts wrongly.
TiXmlElement* OpenTable(TiXmlDocument& document, const char* name, LoadRefusal& refusal, std::wstring& failure)
{
    TiXmlElement* section = FindSection(document, name);
    if (section == nullptr) {
        refusal = LoadRefusal::SectionMissing;
        failure = Utf8ToWideOrEmpty(name) + L": section missing or not an element";
        return nullptr;
    }
    TiXmlElement* first = FirstEntry(*section);
    if (first == nullptr) {
        refusal = LoadRefusal::SectionStartsWrongly;
        failure = Utf8ToWideOrEmpty(name) + L": first child is missing or not an element" + AtLine(*section);
    }
    return first;
}

}  // namespace

bool LibraryDocumentReader::Read(const char* text, size_t length, ProcessLibData& store)
{
    const NormalisedText normalised(text, length);
    return ReadNormalised(normalised.c_str(), normalised.size(), store);
}

bool LibraryDocumentReader::ReadWritable(char* text, size_t length, ProcessLibData& store)
{
    const size_t normalisedLength = NormaliseLineEnds(text, length);
    return ReadNormalised(text, normalisedLength, store);
}

bool LibraryDocumentReader::ReadNormalised(const char* text, size_t length, ProcessLibData& store)
{
    store.Clear();
    // Written where a check refuses; None and empty after a success.
    LoadRefusal& refusal = store.loadRefusal_;
    std::wstring& failure = store.loadFailure_;
    refusal = LoadRefusal::None;
    failure.clear();

    // Refused before the parser's recursion or its quadratic attribute
    // check can run.
    size_t itemElements = 0;
    const DocumentShape shape = MeasureDocumentShape(text, length, &itemElements);
    if (shape != DocumentShape::Acceptable) {
        refusal = LoadRefusal::DocumentShape;
        failure = DescribeDocumentShape(shape);
        return false;
    }
    // The store keeps its own copies of everything it reads, so the parsed
    // document lives only for this call, in an arena that outlives it.
    ParseArena arena(length);
    const ParsedDocument parsed(arena, text);
    TiXmlDocument& document = parsed.Get();
    if (document.Error()) {
        refusal = LoadRefusal::XmlError;
        failure = L"XML error at line " + std::to_wstring(document.ErrorRow()) + L", column " +
            std::to_wstring(document.ErrorCol()) + L": " + Utf8ToWideOrEmpty(document.ErrorDesc());
        return false;
    }

    const TiXmlElement* entry = OpenTable(document, "Paths", refusal, failure);
    if (entry == nullptr) return false;
    for (; entry != nullptr; entry = entry->NextSiblingElement()) {
        const int id = ReadIntegerAttribute(*entry, "id");
        store.AddPath(id, ReadTextAttribute(*entry, "value"));
        store.maxPathId_ = std::max(store.maxPathId_, id);
    }

    entry = OpenTable(document, "CompanyNames", refusal, failure);
    if (entry == nullptr) return false;
    for (; entry != nullptr; entry = entry->NextSiblingElement()) {
        const int id = ReadIntegerAttribute(*entry, "id");
        store.AddCompanyName(id, ReadTextAttribute(*entry, "Value"));
        store.maxCompanyNameId_ = std::max(store.maxCompanyNameId_, id);
    }

    entry = OpenTable(document, "SignNames", refusal, failure);
    if (entry == nullptr) return false;
    for (; entry != nullptr; entry = entry->NextSiblingElement()) {
        const int id = ReadIntegerAttribute(*entry, "id");
        if (!store.AddSignName(id, ReadTextAttribute(*entry, "Value"))) {
            refusal = LoadRefusal::RepeatedSignNameId;
            failure = L"SignNames: id " + std::to_wstring(id) + L" appears twice" + AtLine(*entry);
            return false;
        }
        store.maxSignNameId_ = std::max(store.maxSignNameId_, id);
    }

    if (const TiXmlElement* declared = FindSection(document, "MaxProcessItemId"))
        store.maxProcessItemId_ = std::max(store.maxProcessItemId_, ReadIntegerAttribute(*declared, "id"));

    // Processes is the last section read and holds nearly all of the
    // document. Where the document lies in the heap, each group is freed once
    // its items are in the store, so the store grows into the memory the
    // parsed groups give back.
    TiXmlElement* group = OpenTable(document, "Processes", refusal, failure);
    if (group == nullptr) return false;
    TiXmlNode* processes = group->Parent();
    // The scan counted the elements at the items' level, so the items' array
    // is allocated once. What a document puts there beyond its items costs
    // the array less than the parser spent on it.
    store.items_.Reserve(itemElements);
    FieldGuesses guesses;
    while (group != nullptr) {
        const std::wstring_view name = store.texts_.AddFoldedUtf8(FindAttributeValue(*group, "Name"));
        for (const TiXmlElement* item = FirstEntry(*group); item != nullptr; item = item->NextSiblingElement()) {
            const ProcessItem read = ReadItem(*item, name, store.texts_, guesses);
            store.maxProcessItemId_ = std::max(store.maxProcessItemId_, read.Id);
            store.items_.Append(read);
        }
        TiXmlElement* next = group->NextSiblingElement();
        if (parsed.InHeap()) processes->RemoveChild(group);
        group = next;
    }
    store.items_.Order();
    store.BuildIndexes();
    return true;
}

}  // namespace appatlas
