// Writes library documents that the tests and benchmarks build, into the
// directory given, for the schema check: canonical-*.xml must validate,
// not-canonical-*.xml must be refused (so a schema that accepts anything
// fails the check).
#include "LibraryDocumentBuilder.h"
#include "PublisherExampleLibrary.h"
#include "LibraryGenerator.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool Write(const std::string& directory, const std::string& name, const std::string& text)
{
    std::ofstream file(directory + "/" + name, std::ios::binary);
    file << text;
    return bool(file.flush());
}

// A small canonical library; variants below break it in one place each.
appatlas::LibraryDocumentBuilder Small()
{
    appatlas::LibraryDocumentBuilder library;
    library.Path(1, "Vendor\\App").Path(2, "Tools").Company(1, "Vendor").Signer(1, "Vendor Inc").MaxItemId(2);
    return library;
}

appatlas::LibraryDocumentBuilder::Attributes Fields(const char* description)
{
    return {{"DisplayName", "App"}, {"Description", description}, {"PathLevel", 2},
            {"ProcessType", 1},     {"CanClose", 1},             {"SoftId", "vendor.app"}};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    using appatlas::LibraryDocumentBuilder;
    const std::string dir = argv[1];
    bool ok = Write(dir, "canonical-generated.xml", appatlas::GenerateLibrary(2000)) &&
        Write(dir, "canonical-small.xml",
              Small().Group("app.exe").Item(1, {1, 1, 1}, Fields("App")).Item(2, {2, -1, -1}, Fields("Tool")).Xml());

    // What the module reads but the canonical spelling excludes. The
    // example library repeats an item id and names a group with a path.
    ok = ok && Write(dir, "not-canonical-publisher-example.xml", appatlas::PublisherExampleLibrary()) &&
        Write(dir, "not-canonical-missing-pathindex.xml",
              Small()
                  .Group("app.exe")
                  .Item(1, {{"DisplayName", "App"}, {"Description", "App"}, {"CompanyNameIndex", 1},
                            {"SignNameIndex", 1}, {"CanClose", 1}})
                  .Xml()) &&
        Write(dir, "not-canonical-trailing-backslash.xml",
              LibraryDocumentBuilder()
                  .Path(1, "Vendor\\App\\")
                  .Company(1, "Vendor")
                  .Signer(1, "Vendor Inc")
                  .Group("app.exe")
                  .Item(1, {1, 1, 1}, Fields("App"))
                  .Xml()) &&
        Write(dir, "not-canonical-repeated-item-id.xml",
              Small().Group("app.exe").Item(1, {1, 1, 1}, Fields("App")).Item(1, {2, 1, 1}, Fields("Tool")).Xml()) &&
        Write(dir, "not-canonical-path-as-name.xml",
              Small().Group("C:\\bin\\app.exe").Item(1, {1, 1, 1}, Fields("App")).Xml()) &&
        Write(dir, "not-canonical-lower-case-attribute.xml",
              Small()
                  .Group("app.exe")
                  .Item(1, {1, 1, 1}, {{"DisplayName", "App"}, {"Description", "App"}, {"canclose", 1}})
                  .Xml());
    return ok ? 0 : 1;
}
