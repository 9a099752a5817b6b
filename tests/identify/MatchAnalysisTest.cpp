// The analysis of a library against the matcher's rules: what it reports is
// checked against the matcher itself, run on every combination of a wide set
// of folders, company texts and signer texts.
#include "identify/MatchAnalysis.h"

#include "IdentifyFixtures.h"
#include "LibraryDocumentBuilder.h"
#include "PublisherExampleLibrary.h"
#include "identify/ProcessMatcher.h"
#include "library/ItemPositions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace appatlas {

namespace {

using ::testing::HasSubstr;

// Shared by the fake readers; each test sets them just before each matcher call, since the fakes
// ignore the path.
std::wstring g_company;
std::wstring g_signer;
std::wstring FakeCompany(const wchar_t*)
{
    return g_company;
}
std::wstring FakeSigner(const wchar_t*)
{
    return g_signer;
}
// Passed to the matcher in place of the real file readers, so every file, present or not, reports
// the current g_company and g_signer.
const FileFactReaders kFake = {FakeCompany, FakeSigner};

// The ids of the items that some folder, company and signer make the
// answer, found by asking the matcher. Folders: every pair of the names
// given (and one more that no Paths text holds), every single one, and a
// path too short to have a folder; facts: every table text, and one that
// no entry holds.
std::set<int> AnsweredIds(const ProcessLibData& store, const std::vector<std::wstring>& folderNames)
{
    // "Nowhere" is the extra folder that no Paths text holds.
    std::vector<std::wstring> names = folderNames;
    names.push_back(L"Nowhere");
    // Each fact list starts with a text no table entry holds, then every table text; with four
    // companies and three signers that gives 5 × 4 fact pairs per path.
    std::vector<std::wstring> companies = {L"No Such Company"}, signers = {L"No Such Signer"};
    for (const auto& entry : store.CompanyNames()) companies.push_back(entry.second);
    for (const auto& entry : store.SignNames()) signers.push_back(entry.second);

    // Items sharing a name appear once per item, so the set keeps each file name once.
    std::set<std::wstring> fileNames;
    for (const auto& entry : store.ItemsByName()) fileNames.insert(std::wstring(entry.first));
    std::set<int> answered;
    for (const std::wstring& file : fileNames) {
        // Per file name: a path in a drive root, a bare name with no folder, one holder folder per
        // name, and every parent and holder pair; with the six random folders plus "Nowhere" that
        // is 2 + 7 + 49 = 58 paths.
        std::vector<std::wstring> paths = {L"C:\\" + file, file};
        for (const std::wstring& holder : names) {
            paths.push_back(L"C:\\" + holder + L"\\" + file);
            for (const std::wstring& parent : names) paths.push_back(L"D:\\x\\" + parent + L"\\" + holder + L"\\" + file);
        }
        for (const std::wstring& path : paths)
            for (const std::wstring& company : companies)
                for (const std::wstring& signer : signers) {
                    g_company = company;
                    g_signer = signer;
                    ProcessItem item;
                    // Only a successful match adds an id; an item never added here is one no tried
                    // path and fact pair can reach.
                    if (MatchProcessItem(store, path, item, kFake)) answered.insert(item.Id);
                }
    }
    return answered;
}

std::set<int> AllIds(const ProcessLibData& store)
{
    std::set<int> ids;
    // Items repeating an id collapse to one entry in the set.
    for (const auto& entry : store.ItemsByName()) ids.insert(entry.second.Id);
    return ids;
}

// Gathers the ids of the items that findings of the given rule point at.
std::set<int> IdsReported(const std::vector<MatchFinding>& findings, MatchRule rule)
{
    std::set<int> ids;
    for (const MatchFinding& finding : findings)
        if (finding.Rule == rule) ids.insert(finding.Item->Id);
    return ids;
}

// A deterministic generator of small libraries that use every kind of
// Paths entry the directory stage treats apart, shared and repeated
// company and signer texts, and few descriptions, so that ties are common.
class RandomLibrary {
public:
    explicit RandomLibrary(uint32_t seed) : state_(seed) {}

    std::string Xml(int names, int itemsPerName)
    {
        LibraryDocumentBuilder library;
        // Ten Paths texts: single folders differing only in case, two-level texts, a leading or
        // trailing backslash, and a leading space.
        const char* paths[] = {"A", "B", "a", "P\\A", "Q\\B", "p\\a", "Q\\A", "\\A", "A\\", " B"};
        for (int i = 0; i < 10; ++i) library.Path(i + 1, paths[i]);
        const char* companies[] = {"One Co", "Two Co", "ONE CO", "Three Co"};
        for (int i = 0; i < 4; ++i) library.Company(i + 1, companies[i]);
        const char* signers[] = {"Sig One", "Sig Two", "sig one"};
        for (int i = 0; i < 3; ++i) library.Signer(i + 1, signers[i]);
        const char* descriptions[] = {"First", "Second", "Third"};
        int id = 1;
        for (int n = 0; n < names; ++n) {
            library.Group("prog" + std::to_string(n) + ".exe");
            for (int k = 0; k < itemsPerName; ++k) {
                // -1 (more often than any entry), an id that names no
                // entry, or one of the entries; the same for the other ids.
                const int roll = Next(14);
                // roll runs 0 to 13: 0 gives 99, which names no entry, 1 to 10 pick an entry, and
                // 11 to 13 give -1, three times as likely as any one entry.
                const int path = roll == 0 ? 99 : roll > 10 ? -1 : roll;
                const int company = Next(6) - 1;  // -1, 0 (no entry), 1 to 4
                const int signer = Next(5) - 1;   // -1, 0 (no entry), 1 to 3
                // id keeps counting across groups, so every item in a random library has its own
                // id.
                library.Item(id++, {path, company, signer}, {{"Description", descriptions[Next(3)]}});
            }
        }
        return library.Xml();
    }

private:
    int Next(int bound)
    {
        // One linear congruential step; unsigned arithmetic wraps modulo 2^32, so the same seed
        // always gives the same library.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of a power-of-two-modulus generator repeat with short periods, so they are
        // shifted out before taking the remainder.
        return int((state_ >> 8) % uint32_t(bound));
    }
    uint32_t state_;
};

// A builder whose three tables are not empty, as the reader requires.
LibraryDocumentBuilder Library()
{
    LibraryDocumentBuilder library;
    // Id 90 is used by none of the tests' own entries, so these filler rows never meet an item's
    // ids.
    library.Path(90, "Unused").Company(90, "Unused Co").Signer(90, "Unused Signer");
    return library;
}

// Folder parts of the random Paths texts, in both cases, so the case variants are tried.
const std::vector<std::wstring> kRandomFolders = {L"A", L"B", L"P", L"Q", L"a", L"p"};

}  // namespace

TEST(MatchAnalysis, ReportsUnreachableExactlyTheItemsTheMatcherNeverAnswers)
{
    // Small names are walked by the directory stage, names of 40 items go
    // through its index: both must agree with the matcher.
    size_t items = 0, unreachable = 0;
    // Odd seeds build 6 names of 5 items, even seeds 2 names of 40, so six small and six large
    // libraries make 30 × 6 + 80 × 6 = 660 items.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const auto store = LoadStore(RandomLibrary(seed).Xml(seed % 2 ? 6 : 2, seed % 2 ? 5 : 40));
        const std::set<int> answered = AnsweredIds(*store, kRandomFolders);
        std::set<int> never;
        for (int id : AllIds(*store))
            if (answered.count(id) == 0) never.insert(id);
        // The analysis must report as unreachable exactly the ids the exhaustive matcher run never
        // returned, no more and no fewer.
        EXPECT_EQ(never, IdsReported(AnalyseMatchRules(*store), MatchRule::UnreachableItem)) << "seed " << seed;
        items += store->ItemsByName().size();
        unreachable += never.size();
    }
    // The libraries hold both kinds in fair numbers.
    EXPECT_GT(unreachable, items / 10);
    EXPECT_LT(unreachable, items - items / 10);
}

TEST(MatchAnalysis, FindsWhatTheMatcherFindsForEveryTableText)
{
    LibraryDocumentBuilder library = Library();
    // Case variants, an empty text and one with a trailing space make several ids compete for the
    // same lookup.
    library.Company(7, "Acme").Company(3, "ACME").Company(5, "Other").Company(9, "").Company(1, "other ");
    library.Signer(2, "Sig").Signer(1, "sig").Signer(4, "\xC3\x84sig").Signer(3, "\xC3\xA4sig");
    library.Group("x.exe").Item(1, {-1, -1, -1}, {});
    const auto store = LoadStore(library.Xml());
    const auto companies = FoundCompanyNameIds(*store);
    const auto signers = FoundSignNameIds(*store);
    ASSERT_EQ(store->CompanyNames().size(), companies.size());
    ASSERT_EQ(store->SignNames().size(), signers.size());
    // at() throws when the analysis left a table id out; each id must map to the index the
    // matcher's own lookup finds for that text.
    for (const auto& entry : store->CompanyNames())
        EXPECT_EQ(FindCompanyNameIndex(*store, entry.second), companies.at(entry.first)) << entry.first;
    for (const auto& entry : store->SignNames())
        EXPECT_EQ(FindSignNameIndex(*store, entry.second), signers.at(entry.first)) << entry.first;
}

// The three ways an author of a small library lost items without a word.
TEST(MatchAnalysis, AnItemForAnyDirectoryKeepsLaterFolderItemsFromSettling)
{
    const auto store = LoadStore(Library()
                                     .Path(1, "Acme Writer")
                                     .Group("writer.exe")
                                     .Item(1, {-1, -1, -1}, {{"Description", "Writer Portable"}})
                                     .Item(2, {1, -1, -1}, {{"Description", "Writer"}})
                                     .Xml());
    // Item 1 takes any directory and comes first, so it answers at the folder of item 2 as well.
    const auto findings = AnalyseMatchRules(*store);
    ASSERT_EQ(2u, findings.size());
    EXPECT_EQ(MatchRule::UnsettledDirectoryKey, findings[0].Rule);
    EXPECT_EQ(2, findings[0].Item->Id);
    EXPECT_THAT(findings[0].Message, HasSubstr(L"C:\\Acme Writer\\writer.exe"));
    EXPECT_THAT(findings[0].Message, HasSubstr(L"PathIndex -1"));
    EXPECT_EQ(MatchRule::UnreachableItem, findings[1].Rule);
    EXPECT_EQ(2, findings[1].Item->Id);
    EXPECT_THAT(findings[1].Message, HasSubstr(L"item 1 \"Writer Portable\""));
    // The item for any directory itself still answers everywhere else.
    EXPECT_EQ((std::set<int>{1}), AnsweredIds(*store, {L"Acme Writer"}));
}

TEST(MatchAnalysis, AOneLevelTextAlsoHoldsEveryPathOfATwoLevelTextEndingInIt)
{
    const auto store = LoadStore(Library()
                                     .Path(1, "Acme Writer")
                                     .Path(2, "Program Files\\Acme Writer")
                                     .Group("writer.exe")
                                     .Item(1, {1, -1, -1}, {{"Description", "Writer (per user)"}})
                                     .Item(2, {2, -1, -1}, {{"Description", "Writer"}})
                                     .Xml());
    // The one-level text also matches the path under "Program Files", so item 1, listed first,
    // takes it from item 2.
    const auto findings = AnalyseMatchRules(*store);
    ASSERT_EQ(2u, findings.size());
    EXPECT_EQ(MatchRule::UnsettledDirectoryKey, findings[0].Rule);
    EXPECT_THAT(findings[0].Message, HasSubstr(L"C:\\Program Files\\Acme Writer\\writer.exe"));
    EXPECT_THAT(findings[0].Message, HasSubstr(L"one-level Paths text \"Acme Writer\""));
    EXPECT_EQ(MatchRule::UnreachableItem, findings[1].Rule);
    EXPECT_EQ(2, findings[1].Item->Id);
    EXPECT_THAT(findings[1].Message, HasSubstr(L"item 1 \"Writer (per user)\""));
}

TEST(MatchAnalysis, AFolderItemWithACompanyIdTakesThatCompanyFromCompanyDecidedItems)
{
    const auto store = LoadStore(Library()
                                     .Path(1, "Foo Tools")
                                     .Path(2, "Downloads")
                                     .Company(1, "Foo Software")
                                     .Company(2, "Baz Corp")
                                     .Group("setup.exe")
                                     .Item(1, {1, 1, -1}, {{"Description", "Foo Tools setup"}})
                                     .Item(2, {2, 1, -1}, {{"Description", "Foo updater"}})
                                     .Item(3, {2, 2, -1}, {{"Description", "Baz setup"}})
                                     .Xml());
    // Item 2 is unreachable because company id 1 selects item 1 and its own folder also selects
    // item 3; item 3 leaves its folder unsettled.
    const auto findings = AnalyseMatchRules(*store);
    EXPECT_EQ((std::set<int>{2}), IdsReported(findings, MatchRule::UnreachableItem));
    EXPECT_EQ((std::set<int>{3}), IdsReported(findings, MatchRule::UnsettledDirectoryKey));
    for (const MatchFinding& finding : findings) {
        if (finding.Rule != MatchRule::UnreachableItem) continue;
        EXPECT_THAT(finding.Message, HasSubstr(L"CompanyNames id 1 also selects item 1 \"Foo Tools setup\""));
        EXPECT_THAT(finding.Message, HasSubstr(L"C:\\Downloads\\setup.exe also selects item 3"));
    }
}

TEST(MatchAnalysis, NamesEveryFindingOfTheExampleLibraryWithItsLine)
{
    const std::string text = PublisherExampleLibrary();
    const auto store = LoadStore(text);
    // Positions are taken from the same text the store was loaded from, so each finding carries
    // its line.
    const ItemPositions positions = ItemPositions::Locate(*store, text.data(), text.size());
    const auto findings = AnalyseMatchRules(*store, &positions);

    std::vector<std::tuple<int, std::string, int>> got;
    for (const MatchFinding& finding : findings)
        got.emplace_back(finding.Position.Line, MatchRuleId(finding.Rule), finding.Item->Id);
    const std::vector<std::tuple<int, std::string, int>> expected = {
        {31, "unreachable-item", 3},
        {32, "unsettled-directory-key", 4},
        {34, "unsettled-directory-key", 6},
        {35, "duplicate-item-id", 6},
        {38, "unreachable-item", 10},
        {39, "unsettled-directory-key", 11},
        {39, "unreachable-item", 11},
        {40, "unsettled-directory-key", 12},
        {40, "unreachable-item", 12},
        {41, "unreachable-item", 13},
        {56, "invalid-group-name", 25},
    };
    EXPECT_EQ(expected, got);
    for (const MatchFinding& finding : findings) EXPECT_EQ(FindingSeverity::Warning, finding.Severity);
    // No writer.exe item is ever the answer, which the matcher confirms.
    const std::set<int> answered = AnsweredIds(*store, {L"Acme Writer", L"Program Files", L"Downloads"});
    for (int id : {10, 11, 12, 13}) EXPECT_EQ(0u, answered.count(id)) << id;
}

TEST(MatchAnalysis, TheSampleLibraryIsClean)
{
    // Read relative to the working directory, as the fixtures are.
    std::ifstream file("samples/library.xml", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    const auto store = LoadStore(text.str());
    for (const MatchFinding& finding : AnalyseMatchRules(*store))
        ADD_FAILURE() << MatchRuleId(finding.Rule) << ": " << std::string(finding.Message.begin(), finding.Message.end());
}

// The format's documentation shows a library, a name shared by four
// programs, and a catch-all item added to it: each behaves as the page
// says.
TEST(MatchAnalysis, TheDocumentedExamplesBehaveAsDescribed)
{
    std::ifstream file("docs/library-format.md", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream page;
    page << file.rdbuf();
    std::vector<std::string> blocks;
    const std::string text = page.str(), open = "```xml\n", close = "```";
    // Collects each fenced xml block of the page, from just after its opening fence to the next
    // closing fence.
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const size_t end = text.find(close, at);
        ASSERT_NE(std::string::npos, end);
        blocks.push_back(text.substr(at, end - at));
    }
    // The page must hold exactly three blocks: a whole library, a group shared by four programs,
    // and a catch-all item.
    ASSERT_EQ(3u, blocks.size());

    EXPECT_TRUE(AnalyseMatchRules(*LoadStore(blocks[0])).empty());

    // The shared-name block is a group only, so it is wrapped to make a loadable document.
    const std::string shared = "<ProcessLib>" + blocks[1] + "</ProcessLib>";
    const size_t groupEnd = shared.rfind("</Process>");
    // The catch-all item goes just before the last closing Process tag, into the last group.
    const std::string withCatchAll = shared.substr(0, groupEnd) + blocks[2] + shared.substr(groupEnd);
    const auto store = LoadStore(shared);
    const auto catchAll = LoadStore(withCatchAll);
    EXPECT_TRUE(AnalyseMatchRules(*store).empty());
    const auto findings = AnalyseMatchRules(*catchAll);
    // Each install folder now selects the catch-all too.
    ASSERT_EQ(4u, findings.size());
    for (const MatchFinding& finding : findings) {
        EXPECT_EQ(MatchRule::UnsettledDirectoryKey, finding.Rule);
        EXPECT_EQ(5, finding.Item->Id);
    }

    const struct {
        const wchar_t* path;
        const wchar_t* company;
        const wchar_t* signer;
        int expected;          // 0: not in the library
        int expectedCatchAll;  // the same with the catch-all item
    } cases[] = {
        {L"C:\\Program Files\\Lumen Editor\\Setup\\setup.exe", L"Lumen Software Ltd.", L"", 1, 1},
        {L"E:\\Tools\\Corvid Tools\\setup.exe", L"Corvid Labs", L"", 3, 3},
        {L"D:\\Downloads\\setup.exe", L"Brightwave Media", L"Brightwave Media Inc.", 2, 5},
        {L"D:\\Downloads\\setup.exe", L"Harbor Ltd.", L"Harbor Code Signing", 4, 5},
        {L"D:\\Downloads\\setup.exe", L"Unknown", L"", 0, 5},
        {L"C:\\Program Files\\Brightwave\\Player\\setup.exe", L"Brightwave Media", L"", 2, 2},
        {L"C:\\Program Files\\Harbor\\Backup\\setup.exe", L"", L"Harbor Code Signing", 4, 4},
    };
    for (const auto& c : cases) {
        g_company = c.company;
        g_signer = c.signer;
        ProcessItem item;
        // A failed match counts as 0, the value the table uses for a path the library does not
        // know.
        EXPECT_EQ(c.expected, MatchProcessItem(*store, c.path, item, kFake) ? item.Id : 0) << c.path;
        EXPECT_EQ(c.expectedCatchAll, MatchProcessItem(*catchAll, c.path, item, kFake) ? item.Id : 0)
            << c.path;
    }
}

TEST(MatchAnalysis, ReportsEachLaterItemWithAnIdAlreadyUsed)
{
    // The same id 7 in three groups, written in the order b, a, c.
    const std::string text = Library()
                                 .Group("b.exe")
                                 .Item(7, {-1, -1, -1}, {{"Description", "B"}})
                                 .Group("a.exe")
                                 .Item(7, {-1, -1, -1}, {{"Description", "A"}})
                                 .Group("c.exe")
                                 .Item(7, {-1, -1, -1}, {{"Description", "C"}})
                                 .IndentedXml();
    const auto store = LoadStore(text);
    const ItemPositions positions = ItemPositions::Locate(*store, text.data(), text.size());
    std::vector<std::wstring> reported;
    for (const MatchFinding& finding : AnalyseMatchRules(*store, &positions)) {
        ASSERT_EQ(MatchRule::DuplicateItemId, finding.Rule);
        reported.push_back(std::wstring(finding.Item->Name));
        EXPECT_THAT(finding.Message, HasSubstr(L"item 7 \"B\" (line 13) of b.exe"));
    }
    // The first in the document keeps the id, whatever the names' order.
    EXPECT_EQ((std::vector<std::wstring>{L"a.exe", L"c.exe"}), reported);
}

TEST(MatchAnalysis, ReportsGroupNamesThatNoFileNameCanEqual)
{
    const struct {
        const char* name;
        bool invalid;
    } cases[] = {
        {"", true},          {"c:\\bin\\tool.exe", true}, {"bin/tool.exe", true}, {"tool:1.exe", true},
        {"what?.exe", true}, {"a<b.exe", true},           {"a|b.exe", true},      {"a\"b.exe", true},
        {"tab\t.exe", true}, {"tool.exe.", true},         {"tool.exe ", true},    {".exe", true},
        {"tool.exe", false}, {"no extension", false},     {"a.b.c", false},       {".hidden.exe", false},
        {"\xC3\xA4pp.exe", false},
    };
    for (const auto& c : cases) {
        const std::string text = Library()
                                     .Group(c.name)
                                     .Item(1, {-1, -1, -1}, {{"Description", "Tool"}})
                                     .IndentedXml();
        const auto store = LoadStore(text);
        const ItemPositions positions = ItemPositions::Locate(*store, text.data(), text.size());
        const auto findings = AnalyseMatchRules(*store, &positions);
        if (!c.invalid) {
            // Valid names, including a leading dot, several dots and non-ASCII text, must produce
            // no finding at all.
            EXPECT_TRUE(findings.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, findings.size()) << c.name;
        EXPECT_EQ(MatchRule::InvalidGroupName, findings[0].Rule);
        // The finding points at the group's line, not the item's.
        EXPECT_EQ(12, findings[0].Position.Line) << "the group's line";
        EXPECT_THAT(findings[0].Message, HasSubstr(L"its 1 item(s) are never matched"));
    }
}

TEST(MatchAnalysis, PositionsComeFromTheStoresOwnTextOnly)
{
    const std::string text = Library()
                                 .Group("one.exe")
                                 .Item(1, {-1, -1, -1}, {{"Description", "One"}})
                                 .Group("ONE.EXE")
                                 .Item(2, {-1, -1, -1}, {{"Description", "One"}})
                                 .Group("two.exe")
                                 .Item(3, {-1, -1, -1}, {{"Description", "Two"}})
                                 .IndentedXml();
    const auto store = LoadStore(text);
    const ItemPositions positions = ItemPositions::Locate(*store, text.data(), text.size());
    // The lookup returns the items of both "one.exe" and "ONE.EXE", so name lookup ignores case.
    const auto one = store->ItemsNamed(L"one.exe");
    ASSERT_EQ(2, one.second - one.first);
    EXPECT_EQ(13, positions.Of(one.first->second).Line);
    EXPECT_EQ(7, positions.Of(one.first->second).Column);
    EXPECT_EQ(12, positions.GroupOf(one.first->second).Line);
    EXPECT_EQ(16, positions.Of((one.first + 1)->second).Line);

    // Another text: names whose items it does not match get no positions.
    const std::string other = Library()
                                  .Group("one.exe")
                                  .Item(1, {-1, -1, -1}, {})
                                  .Group("two.exe")
                                  .Item(3, {-1, -1, -1}, {})
                                  .IndentedXml();
    const ItemPositions mismatched = ItemPositions::Locate(*store, other.data(), other.size());
    EXPECT_EQ(0, mismatched.Of(one.first->second).Line);
    EXPECT_EQ(16, mismatched.Of(store->ItemsNamed(L"two.exe").first->second).Line);
    EXPECT_EQ(0, ItemPositions::Locate(*store, "<ProcessLib>", 12).Of(one.first->second).Line);
}

}  // namespace appatlas
