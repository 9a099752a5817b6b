// Names that many items share are matched through the store's directory
// index instead of a walk over all their items. The walk is the reference:
// every path must get the same answer, with the same file facts read, from a
// store loaded from the document (indexed) and from one filled item by item
// (walked).
#include "identify/ProcessMatcher.h"

#include "IdentifyFixtures.h"
#include "LibraryDocumentBuilder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace appatlas {

namespace {

int g_reads = 0;
std::wstring NoFact(const wchar_t*)
{
    ++g_reads;
    return std::wstring();
}
const FileFactReaders kNoFacts = {NoFact, NoFact};

// setup.exe and update.exe carry enough items to be indexed, with texts
// that differ in case, in a non-ASCII capital, and texts that never match.
std::string SharedLibrary()
{
    LibraryDocumentBuilder library;
    library.Path(1, "Vendor\\App")
        .Path(2, "Other")
        .Path(3, "System32")
        .Path(4, "vendor\\APP\\")
        .Path(5, "\\vendor\\APP")
        .Path(6, "Shared")
        .Path(7,
              "\xC3\x84"
              "BC")
        .Path(8,
              "\xC3\xA4"
              "bc")
        .Path(9, "OTHER")
        .Path(10, "A\\B\\C");
    for (int i = 0; i < 40; ++i) library.Path(100 + i, "Dir " + std::to_string(i));
    library.Company(1, "Acme").Signer(1, "Acme");

    library.Group("Setup.exe");
    for (int i = 0; i < 40; ++i)
        library.Item(100 + i, {{"Description", "Filler " + std::to_string(i)}, {"PathIndex", 100 + i}});
    const struct {
        int id;
        const char* description;
        int path;
    } named[] = {{1, "V", 1},        {2, "O", 2},        {3, "O", 9},      {4, "S1", 6},
                 {5, "S2", 6},       {6, "Short", 99},   {7, "Upper", 7},  {8, "Lower", 8},
                 {9, "Trailing", 4}, {10, "Leading", 5}, {11, "Deep", 10}, {12, "Sys", 3}};
    for (const auto& item : named) library.Item(item.id, {{"Description", item.description}, {"PathIndex", item.path}});

    // In update.exe an item for any directory joins every selection: it
    // settles with an equal description and the earliest item answers.
    library.Group("update.exe").Item(300, {{"Description", "Update 7"}, {"PathIndex", -1}});
    for (int i = 0; i < 40; ++i)
        library.Item(200 + i, {{"Description", "Update " + std::to_string(i)}, {"PathIndex", 100 + i}});
    library.Item(301, {{"Description", "Update 7"}, {"PathIndex", -1}});
    return library.Xml();
}

// The same library filled through the store's own operations: not indexed.
std::unique_ptr<ProcessLibData> Walked(const ProcessLibData& loaded)
{
    std::unique_ptr<ProcessLibData> store(new ProcessLibData());
    for (const auto& path : loaded.Paths()) store->AddPath(path.first, path.second);
    for (const auto& company : loaded.CompanyNames()) store->AddCompanyName(company.first, company.second);
    for (const auto& signer : loaded.SignNames()) store->AddSignName(signer.first, signer.second);
    for (const auto& item : loaded.ItemsByName()) store->AddItem(item.second);
    return store;
}

struct Answer {
    int id;
    int reads;
};

Answer Match(const ProcessLibData& store, const std::wstring& path)
{
    ProcessItem item;
    g_reads = 0;
    const int id = MatchProcessItem(store, path, item, kNoFacts) == 1 ? item.Id : 0;
    return {id, g_reads};
}

TEST(SharedNameIndex, AnswersAsTheWalkDoes)
{
    const std::unique_ptr<ProcessLibData> indexed = LoadStore(SharedLibrary());
    ASSERT_NE(nullptr, indexed);
    ASSERT_NE(nullptr, indexed->SharedName(L"setup.exe"));
    const std::unique_ptr<ProcessLibData> walked = Walked(*indexed);
    ASSERT_EQ(nullptr, walked->SharedName(L"setup.exe"));

    const struct {
        const wchar_t* path;
        int expectedId;  // 0: the directory does not settle, and no fact decides
    } cases[] = {
        {L"C:\\Program Files\\Vendor\\App\\setup.exe", 1},
        {L"C:\\x\\VENDOR\\app\\SETUP.EXE", 1},
        {L"C:\\Vendor\\App\\setup.exe", 1},
        {L"\\\\server\\share\\Vendor\\App\\setup.exe", 1},
        {L"C:\\ Vendor \\ App \\setup.exe", 1},
        {L"C:\\vendor\\\\APP\\\\setup.exe", 1},
        {L"C:\\App\\setup.exe", 0},
        {L"D:\\Other\\setup.exe", 2},
        {L"D:\\oTHER\\setup.exe", 2},
        {L"E:\\Shared\\setup.exe", 0},
        {L"C:\\setup.exe", 6},
        {L"setup.exe", 6},
        {L"C:/Vendor/App/setup.exe", 6},
        {L"C:\\\x00C4"
         L"BC\\setup.exe",
         7},
        {L"C:\\\x00C4"
         L"bc\\setup.exe",
         7},
        {L"C:\\\x00E4"
         L"bc\\setup.exe",
         8},
        {L"C:\\Windows\\System32\\setup.exe", 12},
        {L"C:\\system32\\setup.exe", 12},
        {L"C:\\A\\B\\C\\setup.exe", 0},
        {L"C:\\Dir 5\\setup.exe", 105},
        {L"C:\\DIR 39\\setup.exe", 139},
        {L"C:\\Dir 7\\update.exe", 300},
        {L"C:\\Dir 8\\update.exe", 0},
        {L"C:\\Nowhere\\update.exe", 300},
    };
    for (const auto& c : cases) {
        const Answer fast = Match(*indexed, c.path);
        const Answer walk = Match(*walked, c.path);
        EXPECT_EQ(c.expectedId, walk.id) << "walk, " << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(walk.id, fast.id) << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(walk.reads, fast.reads) << testing::PrintToString(std::wstring(c.path));
    }
}

TEST(SharedNameIndex, DroppedWhenTheStoreChanges)
{
    const std::unique_ptr<ProcessLibData> store = LoadStore(SharedLibrary());
    ASSERT_NE(nullptr, store);
    EXPECT_EQ(1, Match(*store, L"C:\\Vendor\\App\\setup.exe").id);
    const auto count = [&](const wchar_t* name) {
        const auto range = store->ItemsNamed(name);
        return std::distance(range.first, range.second);
    };
    EXPECT_EQ(52, count(L"setup.exe"));
    EXPECT_EQ(0, count(L"SETUP.EXE"));
    EXPECT_EQ(0, count(L"setup.ex"));

    // A later item for the same directory with another description leaves
    // the directory stage open: the index must not hide it.
    ProcessItem late;
    late.Id = 77;
    late.Name = L"setup.exe";
    late.Description = L"Late";
    late.PathIndex = 1;
    store->AddItem(late);
    EXPECT_EQ(nullptr, store->SharedName(L"setup.exe"));
    EXPECT_EQ(53, count(L"setup.exe"));
    EXPECT_EQ(0, Match(*store, L"C:\\Vendor\\App\\setup.exe").id);
}

}  // namespace

}  // namespace appatlas
