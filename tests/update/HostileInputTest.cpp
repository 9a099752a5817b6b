// Damaged and hostile files, made from a seeded generator, through the real
// appatlas.dll as a host and an updater use it: every load answers, none
// crashes or keeps a file open, and no update leaves the host without the
// library it had.

#include <appatlas.h>

#include "FileFixtures.h"
#include "ProductDll.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"
#include "library/LibraryFileBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace appatlas {

namespace {

const wchar_t kKnownExe[] = L"C:\\nowhere\\Vendor\\App\\app.exe";

class Module : public ProductDll {
public:
    explicit Module(const std::wstring& directory) : ProductDll(CopyInto(directory)) {}

    // Init on a fresh object with an explicit path, then the known query.
    int LoadAndQuery(const std::wstring& path, int* known)
    {
        IProcessLibQuery* query = create(APPATLAS_QUERY_VERSION);
        const int loaded = query->Init(path.c_str());
        *known = query->QueryProcessInfo(kKnownExe, nullptr);
        destroy(query);
        return loaded;
    }
};

void PutWord(std::string& file, size_t at, uint32_t value)
{
    std::memcpy(&file[at], &value, 4);
}

std::string Document(const std::string& filler)
{
    return "<?xml version='1.0' encoding='utf-8'?><ProcessLib><Paths><p id='1' value='Vendor\\App'>" + filler +
        "</p></Paths><CompanyNames><c id='1' Value='Vendor'/></CompanyNames>"
        "<SignNames><s id='1' Value='Vendor Inc'/></SignNames><Processes><g Name='app.exe'>"
        "<i id='1' DisplayName='App' PathIndex='1' CompanyNameIndex='1' SignNameIndex='1'/></g>"
        "<g Name='other.exe'><i id='2' DisplayName='Other' PathIndex='1'/></g></Processes></ProcessLib>";
}

// Hostile documents, each in a well-formed container.
std::vector<std::pair<std::string, std::string>> HostileDocuments()
{
    std::string deep, wide = "<e", manyElements;
    for (int i = 0; i < 300000; ++i) deep += "<e>";
    for (int i = 0; i < 100000; ++i) wide += " a" + std::to_string(i) + "=''";
    wide += "/>";
    return {
        {"deep nesting", Document(deep)},
        {"100,000 attributes", Document(wide)},
        {"5 MB attribute", Document("<e a='" + std::string(5 * 1024 * 1024, 'x') + "'/>")},
        {"invalid UTF-8", Document("<e a='\xC3\x28\xA0\xA1\xF0\x28\x8C\xBC\xFF'>\xED\xA0\x80\xC0\xAF</e>")},
        {"invalid UTF-8 in a name", "<ProcessLib><Paths><p id='1' value='\xFF\xFE'/></Paths></ProcessLib>"},
        {"references to surrogates and U+0000", Document("<e a='&#xD800;&#xDFFF;&#0;&#x0;&#55296;'>&#xD800;&#0;</e>")},
        {"references beyond Unicode", Document("<e a='&#x110000;&#4294967296;&#99999999999999999999;'/>")},
        {"unknown entities", Document("<e a='&foo;&;&#;&#x;&amp'>&bar;&lt</e>")},
        {"character cut by the end", Document("").substr(0, 60) + "\xE2\x82"},
    };
}

}  // namespace

TEST(HostileInput, DamagedLibraryFilesAllAnswer)
{
    TempDirectory temp;
    Module module(temp.Path());
    ASSERT_NE(nullptr, module.create);

    const std::string good = BuildLibraryFile(Document(""), 0x5C, 1);
    std::vector<std::pair<std::string, std::string>> files;
    std::mt19937 random(20261212);
    auto pick = [&](size_t bound) { return size_t(random() % bound); };
    for (int i = 0; i < 120; ++i) {
        std::string f = good;
        for (size_t n = 1 + pick(4); n > 0; --n) f[pick(f.size())] = char(random());
        files.push_back({"bytes changed " + std::to_string(i), f});
    }
    for (int i = 0; i < 60; ++i) {
        std::string f = good.substr(0, pick(good.size()));
        files.push_back({"cut " + std::to_string(i), f});
    }
    for (int i = 0; i < 60; ++i) {
        std::string f = good;
        f.insert(pick(f.size()), std::string(1 + pick(8), char(random())));
        files.push_back({"bytes inserted " + std::to_string(i), f});
    }
    const size_t fields[] = {16, 24, 36, 40, 44};
    const uint32_t values[] = {0,
                               1,
                               2,
                               79,
                               80,
                               81,
                               0x7FFFFFFF,
                               0x80000000u,
                               0xFFFFFFFFu,
                               uint32_t(good.size()),
                               uint32_t(good.size() - 80),
                               uint32_t(good.size() + 1)};
    for (size_t field : fields) {
        for (uint32_t value : values) {
            std::string f = good;
            PutWord(f, field, value);
            files.push_back({"header word at " + std::to_string(field) + " = " + std::to_string(value), f});
        }
    }
    // The region overlapping the header, and a huge one.
    std::string overlapping = good;
    PutWord(overlapping, 36, 40);
    files.push_back({"region over the header", overlapping});
    for (const auto& document : HostileDocuments())
        files.push_back({document.first, BuildLibraryFile(document.second, 0x21, 0)});

    int loaded = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].first);
        const std::wstring path = temp.File(L"case" + std::to_wstring(i) + L".dat");
        WriteBytes(path, files[i].second);
        int known = -1;
        const int result = module.LoadAndQuery(path, &known);
        EXPECT_TRUE(result == 0 || result == 1);
        EXPECT_TRUE(known == 0 || known == 1);
        loaded += result;
        // Nothing keeps the file open.
        EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
    }
    std::printf("%d of %u damaged files loaded\n", loaded, unsigned(files.size()));

    // The module still loads a good library.
    const std::wstring path = temp.File(L"good.dat");
    WriteBytes(path, good);
    int known = 0;
    EXPECT_EQ(1, module.LoadAndQuery(path, &known));
    EXPECT_EQ(1, known);
}

// Damaged updates applied one after another: each either replaces the data
// file with something that loads, or leaves it byte for byte as it was.
TEST(HostileInput, DamagedUpdatesNeverLoseTheLibrary)
{
    TempDirectory temp;
    Module module(temp.Path());
    ASSERT_NE(nullptr, module.createUpdate);
    const std::wstring dataDirectory = temp.File(L"Data");
    const std::wstring dataFile = dataDirectory + L"\\appatlas.dat";
    CreateDirectoryW(dataDirectory.c_str(), nullptr);
    const std::string original = BuildLibraryFile(Document(""), 0x5C, 1);
    WriteBytes(dataFile, original);

    const std::string target = BuildLibraryFile(Document("<extra/>"), 0x5C, 1);
    const std::string delta = UpdateFile(original, target, false);
    std::vector<std::string> updates;
    std::mt19937 random(1201);
    auto pick = [&](size_t bound) { return size_t(random() % bound); };
    for (int i = 0; i < 121; ++i) {
        std::string d = delta;
        // Change bytes of the delta inside the container, past its header.
        for (size_t n = 1 + pick(3); n > 0; --n) d[80 + pick(d.size() - 80)] = char(random());
        updates.push_back(d);
    }
    for (int i = 0; i < 20; ++i) updates.push_back(delta.substr(0, 80 + pick(delta.size() - 80)));
    updates.push_back(UpdateFile(BuildLibraryFile(Document("<other/>"), 0x5C, 1), target, false));
    updates.push_back(UpdateFile(original, "not a library at all", false));
    updates.push_back(UpdateFile(original, BuildLibraryFile("<ProcessLib><Paths>", 0x5C, 1), false));

    IUpdateHelper* helper = nullptr;
    ASSERT_EQ(S_OK, module.createUpdate(&IID_IUpdateHelper, reinterpret_cast<void**>(&helper)));
    int applied = 0;
    for (size_t i = 0; i < updates.size(); ++i) {
        SCOPED_TRACE(i);
        const std::wstring path = temp.File(L"appatlas_" + std::to_wstring(i) + L".upd");
        WriteBytes(path, updates[i]);
        const std::string before = ReadBytes(dataFile);
        const HRESULT result = helper->ApplyUpdate(path.c_str());
        int known = 0;
        if (result == S_OK) {
            ++applied;
            EXPECT_EQ(1, module.LoadAndQuery(dataFile, &known)) << "an applied update must load";
        } else {
            EXPECT_EQ(before, ReadBytes(dataFile));
        }
    }
    helper->Release();
    std::printf("%d of %u damaged updates applied\n", applied, unsigned(updates.size()));

    int known = 0;
    EXPECT_EQ(1, module.LoadAndQuery(dataFile, &known));
    if (ReadBytes(dataFile) == original) {
        EXPECT_EQ(1, known);
    }
}

}  // namespace appatlas
