/*
 * Collects the tables and process groups of a library document and writes them as XML text,
 * compact or indented. Path, Company, Signer, MaxItemId and Group record entries in call order,
 * and each Item attaches to the last group added. Write emits the sections in a fixed order:
 * Paths, CompanyNames, SignNames, the optional MaxProcessItemId, then Processes. Every attribute
 * value passes through Escaped on the way out.
 */
#include "LibraryDocumentBuilder.h"

#include "library/LibraryFileBuilder.h"

#include <stdexcept>

namespace appatlas {

namespace {

// Escapes &, <, > and the double quote, plus the three whitespace controls. Apostrophes are left
// as they are, since every value is written inside double quotes.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Written as references: a parser may fold them to spaces otherwise.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string AttributeText(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + Escaped(value) + "\"";
}

// Where an element starts: nothing between elements, or a new line indented
// by its depth.
class Layout {
public:
    explicit Layout(bool indented) : indented_(indented) {}
    // With indentation, depth 2 gives a new line and four spaces. Without it, every depth gives an
    // empty string.
    std::string At(int depth) const { return indented_ ? "\n" + std::string(size_t(depth) * 2, ' ') : std::string(); }

private:
    bool indented_;
};

template <class Entries>
std::string Table(const Layout& layout, const char* section, const char* element, const char* valueName,
                  const Entries& entries)
{
    // An empty table is still written, as a self-closing section element such as <Paths/>.
    if (entries.empty()) return layout.At(1) + "<" + section + "/>";
    std::string out = layout.At(1) + "<" + section + ">";
    for (const auto& entry : entries)
        out += layout.At(2) + "<" + element + AttributeText("id", std::to_string(entry.Id)) +
            AttributeText(valueName, entry.Value) + "/>";
    return out + layout.At(1) + "</" + section + ">";
}

}  // namespace

LibraryDocumentBuilder& LibraryDocumentBuilder::Path(int id, const std::string& value)
{
    paths_.push_back({id, value});
    return *this;
}

LibraryDocumentBuilder& LibraryDocumentBuilder::Company(int id, const std::string& value)
{
    companies_.push_back({id, value});
    return *this;
}

LibraryDocumentBuilder& LibraryDocumentBuilder::Signer(int id, const std::string& value)
{
    signers_.push_back({id, value});
    return *this;
}

LibraryDocumentBuilder& LibraryDocumentBuilder::MaxItemId(int id)
{
    hasMaxItemId_ = true;
    maxItemId_ = id;
    return *this;
}

LibraryDocumentBuilder& LibraryDocumentBuilder::Group(const std::string& fileName)
{
    groups_.push_back({fileName, {}});
    return *this;
}

LibraryDocumentBuilder& LibraryDocumentBuilder::Item(int id, const Attributes& attributes)
{
    // Items belong to the most recent group, so Group must be called first; otherwise this throws
    // std::logic_error.
    if (groups_.empty()) throw std::logic_error("LibraryDocumentBuilder: an item needs a group first");
    groups_.back().Items.push_back({id, attributes});
    return *this;
}

LibraryDocumentBuilder& LibraryDocumentBuilder::Item(int id, References references, const Attributes& attributes)
{
    // The three index attributes come first, ahead of the caller's fields, in the order PathIndex,
    // CompanyNameIndex, SignNameIndex.
    Attributes all = {
        {"PathIndex", references.Path}, {"CompanyNameIndex", references.Company}, {"SignNameIndex", references.Signer}};
    all.insert(all.end(), attributes.begin(), attributes.end());
    return Item(id, all);
}

std::string LibraryDocumentBuilder::Xml() const
{
    return Write(false);
}

std::string LibraryDocumentBuilder::IndentedXml() const
{
    return Write(true);
}

std::string LibraryDocumentBuilder::Write(bool indented) const
{
    const Layout layout(indented);
    std::string out = "<ProcessLib>";
    // Path entries use a lower-case value attribute, while the company and signer tables use
    // Value.
    out += Table(layout, "Paths", "Path", "value", paths_);
    out += Table(layout, "CompanyNames", "Company", "Value", companies_);
    out += Table(layout, "SignNames", "Signer", "Value", signers_);
    // Written only after MaxItemId was called, so a document can leave the element out.
    if (hasMaxItemId_) out += layout.At(1) + "<MaxProcessItemId" + AttributeText("id", std::to_string(maxItemId_)) + "/>";
    if (groups_.empty()) {
        out += layout.At(1) + "<Processes/>";
    } else {
        out += layout.At(1) + "<Processes>";
        for (const GroupEntry& group : groups_) {
            out += layout.At(2) + "<Process" + AttributeText("Name", group.Name) + ">";
            for (const ItemEntry& item : group.Items) {
                out += layout.At(3) + "<Item" + AttributeText("id", std::to_string(item.Id));
                for (const Attribute& field : item.Fields) out += AttributeText(field.Name, field.Value);
                out += "/>";
            }
            out += layout.At(2) + "</Process>";
        }
        out += layout.At(1) + "</Processes>";
    }
    // The closing root tag sits at depth 0, and indented text ends with one more new line.
    return out + layout.At(0) + "</ProcessLib>" + (indented ? "\n" : "");
}

std::string LibraryDocumentBuilder::File(uint8_t key, uint32_t compatLevel) const
{
    // The library file is built from the compact text, whatever IndentedXml would give.
    return BuildLibraryFile(Xml(), key, compatLevel);
}

}  // namespace appatlas
