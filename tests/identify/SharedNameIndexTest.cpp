// Names that many items share are matched through the store's directory
// index instead of a walk over all their items. The walk is the reference:
// every path must get the same answer, with the same file facts read, from a
// store loaded from the document (indexed) and from one filled item by item
// (walked).
#include "identify/ProcessMatcher.h"

#include "IdentifyFixtures.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

int g_reads = 0;
std::wstring NoFact(const wchar_t*)
{
    ++g_reads;
    return std::wstring();
}
const FileFactReaders kNoFacts = {NoFact, NoFact, nullptr};

// setup.exe and update.exe carry enough items to be indexed, with texts
// that differ in case, in a non-ASCII capital, and texts that never match.
std::string SharedLibrary()
{
    std::string paths =
        "<Path id='1' value='Vendor\\App'/><Path id='2' value='Other'/><Path id='3' value='System32'/>"
        "<Path id='4' value='vendor\\APP\\'/><Path id='5' value='\\vendor\\APP'/><Path id='6' value='Shared'/>"
        "<Path id='7' value='\xC3\x84" "BC'/><Path id='8' value='\xC3\xA4" "bc'/><Path id='9' value='OTHER'/>"
        "<Path id='10' value='A\\B\\C'/>";
    std::string setup, update;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        paths += "<Path id='" + std::to_string(100 + i) + "' value='Dir " + n + "'/>";
        setup += "<I id='" + std::to_string(100 + i) + "' Description='Filler " + n + "' PathIndex='" +
                 std::to_string(100 + i) + "'/>";
        update += "<I id='" + std::to_string(200 + i) + "' Description='Update " + n + "' PathIndex='" +
                  std::to_string(100 + i) + "'/>";
    }
    setup +=
        "<I id='1' Description='V' PathIndex='1'/><I id='2' Description='O' PathIndex='2'/>"
        "<I id='3' Description='O' PathIndex='9'/><I id='4' Description='S1' PathIndex='6'/>"
        "<I id='5' Description='S2' PathIndex='6'/><I id='6' Description='Short' PathIndex='99'/>"
        "<I id='7' Description='Upper' PathIndex='7'/><I id='8' Description='Lower' PathIndex='8'/>"
        "<I id='9' Description='Trailing' PathIndex='4'/><I id='10' Description='Leading' PathIndex='5'/>"
        "<I id='11' Description='Deep' PathIndex='10'/><I id='12' Description='Sys' PathIndex='3'/>";
    // In update.exe an item for any directory joins every selection: it
    // settles with an equal description and the earliest item answers.
    update =
        "<I id='300' Description='Update 7' PathIndex='-1'/>" + update + "<I id='301' Description='Update 7' PathIndex='-1'/>";
    return "<ProcessLib><Paths>" + paths +
           "</Paths><CompanyNames><C id='1' Value='Acme'/></CompanyNames><SignNames><S id='1' Value='Acme'/>"
           "</SignNames><Processes><G Name='Setup.exe'>" +
           setup + "</G><G Name='update.exe'>" + update + "</G></Processes></ProcessLib>";
}

// The same library filled through the store's own operations: not indexed.
std::unique_ptr<ProcessLibData> Walked(const ProcessLibData& loaded)
{
    std::unique_ptr<ProcessLibData> store(new ProcessLibData());
    for (const auto& path : loaded.Paths) store->AddPath(path.first, path.second);
    for (const auto& company : loaded.CompanyNames) store->AddCompanyName(company.first, company.second);
    for (const auto& signer : loaded.SignNames) store->AddSignName(signer.first, signer.second);
    for (const auto& item : loaded.ItemsByName) store->AddItem(item.second);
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
        {L"C:\\\x00C4" L"BC\\setup.exe", 7},
        {L"C:\\\x00C4" L"bc\\setup.exe", 7},
        {L"C:\\\x00E4" L"bc\\setup.exe", 8},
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

} // namespace
