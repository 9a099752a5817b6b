// The matcher's stages with file facts supplied by the test, so each case
// can also show which facts were read.
#include "identify/ProcessMatcher.h"

#include "IdentifyFixtures.h"
#include "LibraryDocumentBuilder.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

struct Facts {
    std::wstring company;
    std::wstring signer;
    int companyReads = 0;
    int signerReads = 0;
};
Facts g_facts;

std::wstring FakeCompany(const wchar_t*)
{
    ++g_facts.companyReads;
    return g_facts.company;
}
std::wstring FakeSigner(const wchar_t*)
{
    ++g_facts.signerReads;
    return g_facts.signer;
}
const FileFactReaders kFake = {FakeCompany, FakeSigner};

// The library every case matches against.
std::string Library()
{
    return LibraryDocumentBuilder()
        .Path(1, "Vendor\\App")
        .Path(2, "Other")
        .Path(3, "System32")
        .Path(4, "vendor\\APP\\")
        .Path(5, "\\vendor\\APP")
        .Path(6, "Shared")
        .Company(3, "Acme Corp")
        .Company(5, "Twin Co")
        .Company(7, "ACME CORP")
        .Company(8, "Solo Co")
        .Signer(1, "Twin Signer")
        .Signer(2, "Lone Signer")
        .Group("app.exe")
        .Item(10, {1, 8, -1}, {{"Description", "Vendor app"}})
        .Item(11, {2, 3, -1}, {{"Description", "Other app"}})
        .Group("sys.exe")
        .Item(20, {3, -1, -1}, {{"Description", "System tool"}})
        .Group("slash.exe")
        .Item(30, {4, -1, -1}, {{"Description", "Trailing"}})
        .Item(31, {5, -1, -1}, {{"Description", "Leading"}})
        .Group("tri.exe")
        .Item(40, {6, -1, -1}, {{"Description", "Same"}})
        .Item(41, {-1, -1, -1}, {{"Description", "Same"}})
        .Item(42, {6, -1, -1}, {{"Description", "Same"}})
        .Group("case.exe")
        .Item(50, {6, 3, -1}, {{"Description", "Tool"}})
        .Item(51, {6, 8, -1}, {{"Description", "TOOL"}})
        .Group("twin.exe")
        .Item(60, {-1, 5, 1}, {{"Description", "First twin"}})
        .Item(61, {-1, 5, 2}, {{"Description", "Second twin"}})
        .Item(62, {-1, 5, 1}, {{"Description", "Third twin"}})
        .Group("dup.exe")
        .Item(70, {2, 7, -1}, {{"Description", "By id 7"}})
        .Item(71, {1, 8, -1}, {{"Description", "Elsewhere"}})
        .Group("notepad.exe")
        .Item(80, {-1, -1, -1}, {{"Description", "Editor"}})
        .Group("nopath.exe")
        .Item(90, {99, -1, -1}, {{"Description", "Missing path id"}})
        .Item(91, {2, -1, -1}, {{"Description", "Other"}})
        .Group("äpp.exe")
        .Item(95, {-1, -1, -1}, {{"Description", "Umlaut"}})
        .Xml();
}

class ProcessMatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = LoadStore(Library());
        g_facts = Facts();
    }
    // The id matched for path, or 0 for no match.
    int Match(const std::wstring& path)
    {
        ProcessItem item;
        return MatchProcessItem(*store, path, item, kFake) == 1 ? item.Id : 0;
    }

    std::unique_ptr<ProcessLibData> store;
};

struct StageCase {
    const wchar_t* path;
    const wchar_t* company;  // what the version resource says
    const wchar_t* signer;   // what the signature says
    int expectedId;          // 0: no match
    int companyReads;
    int signerReads;
};

class MatcherStages : public ProcessMatcher, public ::testing::WithParamInterface<StageCase> {};

TEST_P(MatcherStages, ChoosesByTheCheapestStageThatSettles)
{
    const StageCase& c = GetParam();
    g_facts.company = c.company;
    g_facts.signer = c.signer;
    EXPECT_EQ(c.expectedId, Match(c.path));
    EXPECT_EQ(c.companyReads, g_facts.companyReads);
    EXPECT_EQ(c.signerReads, g_facts.signerReads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatcherStages,
    ::testing::Values(
        // Directory stage decides between two items of one name; no file facts.
        StageCase{L"C:\\Program Files\\Vendor\\App\\app.exe", L"Acme Corp", L"", 10, 0, 0},
        StageCase{L"D:\\Other\\app.exe", L"Solo Co", L"", 11, 0, 0},
        StageCase{L"C:\\PROGRAM FILES\\VENDOR\\APP\\APP.EXE", L"", L"", 10, 0, 0},
        // Nothing matches the directory: the company stage starts again from
        // all items and may pick one whose path did not match.
        StageCase{L"D:\\Other\\Sub\\app.exe", L"acme corp", L"", 11, 1, 0},
        StageCase{L"D:\\Other\\Sub\\app.exe", L"Solo Co", L"", 10, 1, 0},
        StageCase{L"D:\\Other\\Sub\\app.exe", L"Unknown Co", L"", 0, 1, 1},
        // One-level text against the holder of the file; too short a path.
        StageCase{L"C:\\Windows\\system32\\sys.exe", L"", L"", 20, 0, 0}, StageCase{L"C:\\sys.exe", L"", L"", 0, 1, 1},
        // Texts with a leading or trailing backslash never match.
        StageCase{L"C:\\x\\vendor\\app\\slash.exe", L"", L"", 0, 1, 1},
        StageCase{L"vendor\\app\\slash.exe", L"", L"", 0, 1, 1},
        // Three settled items with one description: the first, nothing read.
        StageCase{L"C:\\Shared\\tri.exe", L"", L"", 40, 0, 0}, StageCase{L"C:\\Elsewhere\\tri.exe", L"", L"", 41, 0, 0},
        // Descriptions differing only in case do not settle.
        StageCase{L"C:\\Shared\\case.exe", L"Solo Co", L"", 51, 1, 0},
        // Company id 5 on three items with different descriptions: the signer
        // decides (its first item, descriptions not compared), or nothing does.
        StageCase{L"C:\\a\\b\\twin.exe", L"Twin Co", L"twin signer", 60, 1, 1},
        StageCase{L"C:\\a\\b\\twin.exe", L"Twin Co", L"Lone Signer", 61, 1, 1},
        StageCase{L"C:\\a\\b\\twin.exe", L"Twin Co", L"", 0, 1, 1},
        // Duplicate company texts: ACME CORP resolves to id 3, so the item that
        // carries id 7 is unreachable by company.
        StageCase{L"C:\\x\\y\\dup.exe", L"ACME CORP", L"", 0, 1, 1},
        // Forward slashes: only -1 (or unknown) paths pass the directory stage.
        StageCase{L"C:/Program Files/Vendor/App/app.exe", L"", L"", 0, 1, 1},
        StageCase{L"C:/Windows/NOTEPAD.EXE", L"", L"", 80, 0, 0},
        // A path id naming no entry compares as the empty text, which only a
        // path of fewer than three components has.
        StageCase{L"C:\\nopath.exe", L"", L"", 90, 0, 0}, StageCase{L"C:\\dir\\nopath.exe", L"", L"", 0, 1, 1},
        // Only A-Z fold in the file name: a capital umlaut names another file.
        StageCase{L"C:\\x\\\x00E4PP.EXE", L"", L"", 95, 0, 0}, StageCase{L"C:\\x\\\x00C4pp.exe", L"", L"", 0, 0, 0},
        // A name no item carries: no stage runs.
        StageCase{L"C:\\Windows\\unknown.exe", L"Acme Corp", L"Twin Signer", 0, 0, 0},
        StageCase{L"C:\\Windows\\", L"Acme Corp", L"Twin Signer", 0, 0, 0}));

// However long the path, the answer is that of a short path that ends in
// the same components, and the same facts are read for it.
TEST_F(ProcessMatcher, ALongPathAnswersAsItsLastComponentsDo)
{
    const std::wstring deep = L"C:\\" + std::wstring(150, L'x') + L"\\" + std::wstring(200, L'y');
    const struct {
        const wchar_t* tail;
        const wchar_t* company;
    } cases[] = {
        {L"\\Vendor\\App\\app.exe", L""},
        {L"\\Other\\Sub\\app.exe", L"Solo Co"},
        {L"\\a\\b\\twin.exe", L"Twin Co"},
        {L"\\Windows\\notepad.exe", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        g_facts = Facts();
        g_facts.company = c.company;
        g_facts.signer = L"Lone Signer";
        const int shortAnswer = Match(std::wstring(L"C:") + c.tail);
        const Facts shortFacts = g_facts;
        g_facts.companyReads = g_facts.signerReads = 0;
        EXPECT_NE(0, shortAnswer);
        EXPECT_EQ(shortAnswer, Match(deep + c.tail));
        EXPECT_EQ(shortFacts.companyReads, g_facts.companyReads);
        EXPECT_EQ(shortFacts.signerReads, g_facts.signerReads);
    }
}

TEST_F(ProcessMatcher, MatchCopiesEveryFieldAndNoMatchLeavesTheItemAlone)
{
    ProcessItem item;
    ASSERT_EQ(1, MatchProcessItem(*store, L"D:\\Other\\app.exe", item, kFake));
    EXPECT_EQ(11, item.Id);
    EXPECT_EQ(L"app.exe", item.Name);
    EXPECT_EQ(L"Other app", item.Description);
    EXPECT_EQ(2, item.PathIndex);
    EXPECT_EQ(3, item.CompanyNameIndex);

    ProcessItem untouched;
    untouched.Id = 1234;
    untouched.Name = L"keep";
    untouched.CanClose = 7;
    EXPECT_EQ(0, MatchProcessItem(*store, L"D:\\Other\\Sub\\app.exe", untouched, kFake));
    EXPECT_EQ(1234, untouched.Id);
    EXPECT_EQ(L"keep", untouched.Name);
    EXPECT_EQ(7, untouched.CanClose);
}

TEST_F(ProcessMatcher, TableTextsAreFoundByTheirFirstIdIgnoringAsciiCaseOnly)
{
    EXPECT_EQ(3, FindCompanyNameIndex(*store, L"acme corp"));
    EXPECT_EQ(8, FindCompanyNameIndex(*store, L"SOLO CO"));
    EXPECT_EQ(-1, FindCompanyNameIndex(*store, L"Solo Co "));
    EXPECT_EQ(-1, FindCompanyNameIndex(*store, L""));
    EXPECT_EQ(2, FindSignNameIndex(*store, L"lone signer"));
    EXPECT_EQ(-1, FindSignNameIndex(*store, L"Lone"));

    // The empty text finds only an entry that is itself empty.
    ProcessLibData withEmpty;
    withEmpty.AddCompanyName(9, L"");
    withEmpty.AddCompanyName(4, L"Four");
    EXPECT_EQ(9, FindCompanyNameIndex(withEmpty, L""));
    EXPECT_EQ(-1, FindCompanyNameIndex(withEmpty, L"\x00C4"));
}

}  // namespace

}  // namespace appatlas
