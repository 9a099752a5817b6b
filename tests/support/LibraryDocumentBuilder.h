#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace appatlas {

// A library document stated in a few lines: the three text tables, then
// groups of items under one file name each, written out in the order the
// reader wants them.
//
//   LibraryDocumentBuilder library;
//   library.Path(1, "Vendor\\App").Company(1, "Vendor").Signer(1, "Vendor Inc");
//   library.Group("app.exe").Item(1, {1, 1, -1}, {{"DisplayName", "App"}});
//   LoadStore(library.Xml());
//
// Every section is written, an empty one as an empty element; values are
// escaped. A test that needs a malformed or exactly spelt text writes it
// inline instead.
class LibraryDocumentBuilder {
public:
    struct Attribute {
        Attribute(const char* name, const char* value) : Name(name), Value(value) {}
        Attribute(const char* name, const std::string& value) : Name(name), Value(value) {}
        Attribute(const char* name, int value) : Name(name), Value(std::to_string(value)) {}
        std::string Name;
        std::string Value;
    };
    using Attributes = std::vector<Attribute>;
    // An item's ids into the three tables, -1 for none.
    struct References {
        int Path;
        int Company;
        int Signer;
    };

    LibraryDocumentBuilder& Path(int id, const std::string& value);
    LibraryDocumentBuilder& Company(int id, const std::string& value);
    LibraryDocumentBuilder& Signer(int id, const std::string& value);
    // The optional declared highest item id.
    LibraryDocumentBuilder& MaxItemId(int id);
    // Starts a group: the items added next share this file name.
    LibraryDocumentBuilder& Group(const std::string& fileName);
    // An item of the latest group, its attributes after its id in this
    // order.
    LibraryDocumentBuilder& Item(int id, const Attributes& attributes = {});
    // The same with PathIndex, CompanyNameIndex and SignNameIndex first.
    LibraryDocumentBuilder& Item(int id, References references, const Attributes& attributes);

    std::string Xml() const;
    // The same document with one element per line, indented, for cases that
    // report lines.
    std::string IndentedXml() const;
    // The document packed as a data file, as the product reads it.
    std::string File(uint8_t key, uint32_t compatLevel) const;

private:
    std::string Write(bool indented) const;

    struct Entry {
        int Id;
        std::string Value;
    };
    struct ItemEntry {
        int Id;
        Attributes Fields;
    };
    struct GroupEntry {
        std::string Name;
        std::vector<ItemEntry> Items;
    };

    std::vector<Entry> paths_;
    std::vector<Entry> companies_;
    std::vector<Entry> signers_;
    bool hasMaxItemId_ = false;
    int maxItemId_ = 0;
    std::vector<GroupEntry> groups_;
};

}  // namespace appatlas
