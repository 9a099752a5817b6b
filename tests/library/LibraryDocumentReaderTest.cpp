/*
 * Loads hand-built library documents into ProcessLibData and checks which ones it accepts and the
 * refusal and failure text it records. It also checks what the path, company, signer and item
 * tables answer afterwards. Doc assembles a document from the four required sections in order,
 * with optional extra markup placed before Processes, and each test swaps in the one section it is
 * about. Load returns LoadFromText's result, 1 for a load and 0 for a refusal. ItemsNamed copies
 * the items found for one name into a vector, in the order the lookup gives them.
 */
#include "library/ProcessLibData.h"

#include "environment/TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace appatlas {

namespace {

const char kPaths[] = "<Paths><p id='1' value='Vendor\\App'/></Paths>";
const char kCompanies[] = "<CompanyNames><c id='1' Value='Vendor'/></CompanyNames>";
const char kSigners[] = "<SignNames><s id='1' Value='Vendor Inc'/></SignNames>";
const char kProcesses[] = "<Processes><g Name='app.exe'><i id='1'/></g></Processes>";

// extra goes after SignNames and before Processes, and Maxima uses it for the MaxProcessItemId
// element.
std::string Doc(const std::string& paths = kPaths, const std::string& companies = kCompanies,
                const std::string& signers = kSigners, const std::string& processes = kProcesses,
                const std::string& extra = "")
{
    return "<?xml version='1.0' encoding='utf-8'?>\n<ProcessLib>" + paths + companies + signers + extra + processes +
        "</ProcessLib>";
}

int Load(ProcessLibData& store, const std::string& text)
{
    return store.LoadFromText(text.c_str(), text.size());
}

std::vector<ProcessItem> ItemsNamed(const ProcessLibData& store, const std::wstring& name)
{
    std::vector<ProcessItem> items;
    // The range holds pairs whose second member is the item, and copying them gives tests a vector
    // they can index.
    for (auto range = store.ItemsNamed(name); range.first != range.second; ++range.first)
        items.push_back(range.first->second);
    return items;
}

// Some rules here are easy to miss. An empty section, or one whose first child is a comment or
// text, is refused as starting wrongly, while a comment between entries or inside a group is
// accepted. A repeated SignNames id is refused but a repeated CompanyNames id is not. Only the
// first top-level ProcessLib is read.
TEST(LibraryDocumentReader, AcceptsAndRejectsDocuments)
{
    using R = LoadRefusal;
    struct Case {
        const char* name;
        std::string text;
        LoadRefusal expected;
    } cases[] = {
        {"minimal", Doc(), R::None},
        {"empty text", "", R::XmlError},
        {"not XML", "ProcessLib", R::XmlError},
        {"unclosed", Doc().substr(0, Doc().size() - 3), R::XmlError},
        {"no ProcessLib", "<Library>" + std::string(kPaths) + "</Library>", R::SectionMissing},
        {"Paths missing", Doc(""), R::SectionMissing},
        {"CompanyNames missing", Doc(kPaths, ""), R::SectionMissing},
        {"SignNames missing", Doc(kPaths, kCompanies, ""), R::SectionMissing},
        {"Processes missing", Doc(kPaths, kCompanies, kSigners, ""), R::SectionMissing},
        {"MaxProcessItemId missing is fine", Doc(), R::None},
        {"empty Paths", Doc("<Paths/>"), R::SectionStartsWrongly},
        {"empty Processes", Doc(kPaths, kCompanies, kSigners, "<Processes></Processes>"), R::SectionStartsWrongly},
        {"comment before first entry", Doc("<Paths><!--x--><p id='1' value='a'/></Paths>"), R::SectionStartsWrongly},
        {"text before first entry", Doc("<Paths>t<p id='1' value='a'/></Paths>"), R::SectionStartsWrongly},
        {"comment between entries", Doc("<Paths><p id='1' value='a'/><!--x--><p id='2' value='b'/></Paths>"), R::None},
        {"section names are case-sensitive", Doc("<paths><p id='1' value='a'/></paths>"), R::SectionMissing},
        {"section found by name, must be an element",
         "<ProcessLib><!--Paths-->" + std::string(kPaths) + kCompanies + kSigners + kProcesses + "</ProcessLib>",
         R::SectionMissing},
        {"repeated SignNames id",
         Doc(kPaths, kCompanies,
             "<SignNames><s id='1' Value='a'/><s id='2' Value='b'/><s id='1' Value='c'/></SignNames>"),
         R::RepeatedSignNameId},
        {"repeated CompanyNames id",
         Doc(kPaths, "<CompanyNames><c id='1' Value='a'/><c id='2' Value='b'/><c id='1' Value='c'/></CompanyNames>"),
         R::None},
        {"group without items",
         Doc(kPaths, kCompanies, kSigners, "<Processes><g Name='a.exe'/><g Name='b.exe'><i id='1'/></g></Processes>"),
         R::None},
        {"group starting with a comment",
         Doc(kPaths, kCompanies, kSigners, "<Processes><g Name='a.exe'><!--c--><i id='1'/></g></Processes>"), R::None},
        // The parser accepts several top-level elements; the first ProcessLib is read.
        {"second top-level ProcessLib ignored", Doc() + "<ProcessLib/>", R::None},
        {"first top-level ProcessLib is used", "<ProcessLib/>" + Doc(), R::SectionMissing},
    };
    for (const Case& c : cases) {
        ProcessLibData store;
        // Three views of one outcome must agree: a load returns 1, records no refusal and leaves
        // LoadFailure empty exactly when the case expects None.
        EXPECT_EQ(c.expected == R::None, Load(store, c.text) == 1) << c.name;
        EXPECT_EQ(c.expected, store.Refusal()) << c.name;
        EXPECT_EQ(c.expected == R::None, store.LoadFailure().empty()) << c.name;
    }
}

TEST(LibraryDocumentReader, ReadsEveryItemField)
{
    ProcessLibData store;
    // Group and Item show that entries are read whatever their element names. The unknown Ignored
    // attribute is passed over, and &amp; is decoded.
    ASSERT_EQ(1,
              Load(store,
                   Doc(kPaths, kCompanies, kSigners,
                       "<Processes><Group Name='NotePad.EXE'>"
                       "<Item id='12' DisplayName='Note &amp; Pad' Description='Editor' PathIndex='1'"
                       " PathLevel='2' CompanyNameIndex='1' SignNameIndex='1' ProcessType='3' CanClose='1'"
                       " SoftId='soft-1' Ignored='x'/></Group></Processes>")));
    // The group's Name is stored in ASCII lower case, so NotePad.EXE is found as notepad.exe.
    const auto items = ItemsNamed(store, L"notepad.exe");
    ASSERT_EQ(1u, items.size());
    const ProcessItem& item = items[0];
    EXPECT_EQ(12, item.Id);
    // The item's Name comes from its group, not from an attribute of its own.
    EXPECT_EQ(L"notepad.exe", item.Name);
    EXPECT_EQ(L"Note & Pad", item.DisplayName);
    EXPECT_EQ(L"Editor", item.Description);
    EXPECT_EQ(1, item.PathIndex);
    EXPECT_EQ(2, item.PathLevel);
    EXPECT_EQ(1, item.CompanyNameIndex);
    EXPECT_EQ(1, item.SignNameIndex);
    EXPECT_EQ(3, item.ProcessType);
    EXPECT_EQ(1, item.CanClose);
    EXPECT_EQ(L"soft-1", item.SoftId);
}

TEST(LibraryDocumentReader, AttributeNamesIgnoreCaseFirstMatchWinsAbsentIntegersAreZero)
{
    ProcessLibData store;
    ASSERT_EQ(1,
              Load(store,
                   Doc("<Paths><p ID='0' VALUE='Zero'/><p id='5' Value='first' value='second'/></Paths>", kCompanies,
                       kSigners,
                       "<Processes><g NAME='a.exe'>"
                       "<i ID='4' displayname='Shout' CANCLOSE='1' canclose='0'/>"
                       "<i DisplayName='Bare'/></g>"
                       // Attributes in another order than the item before:
                       // still the first match of each field wins.
                       "<g Name='b.exe'><i id='1' SoftId='x' CanClose='1' canclose='0'/>"
                       "<i softid='y' SOFTID='z' id='2' canclose='0' CANCLOSE='1'/></g></Processes>")));
    // ID matches id and VALUE matches value, so the entry with id 0 is stored.
    EXPECT_EQ(L"Zero", store.GetPathByIndex(0));
    // Value and value name one field, and the first one, 'first', wins.
    EXPECT_EQ(L"first", store.GetPathByIndex(5));

    const auto items = ItemsNamed(store, L"a.exe");
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(4, items[0].Id);
    EXPECT_EQ(L"Shout", items[0].DisplayName);
    // CANCLOSE='1' comes before canclose='0', so 1 is kept.
    EXPECT_EQ(1, items[0].CanClose);
    // Absent integers read as 0, not as the unfilled item's defaults.
    EXPECT_EQ(0, items[1].Id);
    EXPECT_EQ(0, items[1].PathIndex);
    EXPECT_EQ(0, items[1].CompanyNameIndex);
    EXPECT_EQ(0, items[1].SignNameIndex);
    EXPECT_EQ(0, items[1].CanClose);
    EXPECT_EQ(L"", items[1].SoftId);

    const auto reordered = ItemsNamed(store, L"b.exe");
    ASSERT_EQ(2u, reordered.size());
    // Here CanClose='1' again comes before canclose='0'.
    EXPECT_EQ(1, reordered[0].CanClose);
    EXPECT_EQ(L"x", reordered[0].SoftId);
    EXPECT_EQ(2, reordered[1].Id);
    // In this item canclose='0' comes first, so the result is 0 even though a later spelling says
    // 1. Likewise softid='y' beats SOFTID='z'.
    EXPECT_EQ(0, reordered[1].CanClose);
    EXPECT_EQ(L"y", reordered[1].SoftId);
}

TEST(LibraryDocumentReader, TablesKeepFirstEntriesAndDropEmptyPaths)
{
    ProcessLibData store;
    ASSERT_EQ(
        1,
        Load(store,
             Doc("<Paths><p id='1' value=''/><p id='1' value='Real'/><p id='1' value='Late'/>"
                 "<p id='-1' value='Negative'/><p value='NoId'/></Paths>",
                 "<CompanyNames><c id='1' Value='A'/><c id='2' Value='B'/><c id='1' Value='C'/></CompanyNames>")));
    // The first id 1 has an empty value and is dropped, so Real is the first entry kept for id 1
    // and Late is ignored.
    EXPECT_EQ(L"Real", store.GetPathByIndex(1));
    // Negative ids are kept in the table.
    EXPECT_EQ(L"Negative", store.GetPathByIndex(-1));
    // The entry without an id is stored under id 0.
    EXPECT_EQ(L"NoId", store.GetPathByIndex(0));
    // For company names the first id 1, A, wins over C.
    EXPECT_EQ(L"A", store.GetCompanyNameByIndex(1));
    EXPECT_EQ(L"B", store.GetCompanyNameByIndex(2));
}

// After a load the id lookups answer from flat indexes beside the tables:
// they must give what the tables hold for every id, however the ids are
// spread, and give way to the tables once a later Add changes them.
std::string SpreadIds()
{
    // Ids chosen to stress the flat indexes: a repeated 3, an empty value at 1 that is dropped,
    // and the int extremes. They also include 40000, far from the rest and repeated, an empty
    // value at 9, and a single negative signer.
    return Doc("<Paths><p id='3' value='Three'/><p id='-2' value='MinusTwo'/><p id='3' value='Again'/>"
               "<p id='0' value='Zero'/><p id='1' value=''/><p id='5' value='Five'/></Paths>",
               "<CompanyNames><c id='2147483647' Value='Top'/><c id='-2147483648' Value='Bottom'/>"
               "<c id='40000' Value='Middle'/><c id='40000' Value='Repeated'/><c id='9' Value=''/></CompanyNames>",
               "<SignNames><s id='-7' Value='Only'/></SignNames>");
}

TEST(LibraryDocumentReader, IdLookupsAfterTheLoadAgreeWithTheTables)
{
    ProcessLibData store;
    ASSERT_EQ(1, Load(store, SpreadIds()));
    // The expected text is the table's entry, or an empty string for an id the table lacks.
    const auto expected = [](const std::map<int, std::wstring>& table, int id) {
        const auto found = table.find(id);
        return found == table.end() ? std::wstring() : found->second;
    };
    // Probes each loaded id, its neighbours and the int extremes, so an index built one slot off
    // or clipped at either end would answer differently from the table.
    const int probes[] = {INT_MIN, INT_MIN + 1, -40000, -8, -7, -6, -3,    -2,    -1,    0,           1,
                          2,       3,           4,      5,  6,  9,  39999, 40000, 40001, INT_MAX - 1, INT_MAX};
    for (int id : probes) {
        EXPECT_EQ(expected(store.Paths(), id), store.PathText(id)) << id;
        EXPECT_EQ(expected(store.CompanyNames(), id), store.CompanyNameText(id)) << id;
        EXPECT_EQ(expected(store.SignNames(), id), store.SignNameText(id)) << id;
    }
    EXPECT_EQ(L"Three", store.PathText(3));
    EXPECT_EQ(L"MinusTwo", store.PathText(-2));
    // Id 1 held only an empty value, so no entry exists and the lookup is empty.
    EXPECT_EQ(L"", store.PathText(1));
    EXPECT_EQ(L"Bottom", store.CompanyNameText(INT_MIN));
    EXPECT_EQ(L"Top", store.CompanyNameText(INT_MAX));
    EXPECT_EQ(L"Middle", store.CompanyNameText(40000));
    EXPECT_EQ(L"Only", store.SignNameText(-7));
}

// An entry added after the load is found, inside or beside the ids the
// load saw, and the loaded ones still are.
TEST(LibraryDocumentReader, IdLookupsSeeEntriesAddedAfterTheLoad)
{
    struct Case {
        const char* name;
        // Member pointers let one loop cover the path, company and signer tables.
        bool (ProcessLibData::*add)(int, std::wstring);
        std::wstring_view (ProcessLibData::*text)(int) const;
        int id;
        int loaded;
    } cases[] = {
        {"path inside", &ProcessLibData::AddPath, &ProcessLibData::PathText, 4, 3},
        {"path beside", &ProcessLibData::AddPath, &ProcessLibData::PathText, 6, 5},
        {"company between sparse ids", &ProcessLibData::AddCompanyName, &ProcessLibData::CompanyNameText, 10, 40000},
        {"signer beside", &ProcessLibData::AddSignName, &ProcessLibData::SignNameText, -6, -7},
    };
    for (const Case& c : cases) {
        ProcessLibData store;
        ASSERT_EQ(1, Load(store, SpreadIds())) << c.name;
        // The text is copied into a wstring, so the value from before the Add is kept whatever
        // happens to the storage the view points at.
        const std::wstring before((store.*c.text)(c.loaded));
        // Each id is absent before the Add. Path id 4 lies between loaded ids 3 and 5, and 6 lies
        // just past 5. Company id 10 lies far below 40000, and signer id -6 lies next to -7.
        EXPECT_EQ(L"", (store.*c.text)(c.id)) << c.name;
        // Add answers 1 for an id the table does not hold.
        EXPECT_EQ(1, (store.*c.add)(c.id, L"Added")) << c.name;
        EXPECT_EQ(L"Added", (store.*c.text)(c.id)) << c.name;
        EXPECT_EQ(before, (store.*c.text)(c.loaded)) << c.name;
        // Guards the test itself: the loaded id must have had text to compare.
        EXPECT_FALSE(before.empty()) << c.name;
    }
}

TEST(LibraryDocumentReader, GroupsFileUnderAsciiLowerCaseNamesInDocumentOrder)
{
    ProcessLibData store;
    ASSERT_EQ(1,
              Load(store,
                   Doc(kPaths, kCompanies, kSigners,
                       "<Processes><g Name='Setup.exe'><i id='1'/><i id='2'/></g>"
                       "<g Name='Other.exe'><i id='9'/></g>"
                       "<g Name='SETUP.EXE'><i id='3'/></g>"
                       "<g Name='\xC3\x84PP.EXE'><i id='4'/></g></Processes>")));
    std::vector<int> ids;
    for (const ProcessItem& item : ItemsNamed(store, L"setup.exe")) ids.push_back(item.Id);
    // Setup.exe and SETUP.EXE fold to one name. Its items come in document order, 1, 2 then 3,
    // even though Other.exe lies between the two groups.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ids);
    // Only A-Z fold: the capital A with diaeresis stays.
    EXPECT_EQ(1u, ItemsNamed(store, L"\x00C4pp.exe").size());
}

// The load orders its items by name in code-unit order, items of one name in
// document order, whatever the names share: long common beginnings, one name
// the beginning of another, characters above 255 anywhere.
TEST(LibraryDocumentReader, OrdersItemsByNameInCodeUnitOrder)
{
    // Each name is already lower case, so folding changes none of them. Three names appear twice,
    // which checks document order within a name. The empty name and the lone euro sign test the
    // ends of the order.
    const std::vector<std::string> names = {"abcdefghijklmnopq.exe",
                                            "abcdefghijklmnop",
                                            "abcdefghijklmnopa.exe",
                                            "abcdefghijklmnop.exe",
                                            "b\xE2\x82\xAC.exe",
                                            "b\xC3\x84.exe",
                                            "b.exe",
                                            "b\xE2\x82\xAC"
                                            "a.exe",
                                            "abcdefgh",
                                            "abcdefghijklmnopq.exe",
                                            "\xE2\x82\xAC",
                                            "abcdefghijklmno\xE2\x82\xAC.exe",
                                            "abcdefghijklmnoz",
                                            "b.exe",
                                            "",
                                            "abcdefghijklmnopa.exe"};
    std::string groups = "<Processes>";
    for (size_t i = 0; i < names.size(); ++i)
        groups += "<g Name='" + names[i] + "'><i id='" + std::to_string(i + 1) + "'/></g>";
    groups += "</Processes>";
    ProcessLibData store;
    ASSERT_EQ(1, Load(store, Doc(kPaths, kCompanies, kSigners, groups)));

    std::vector<std::pair<std::wstring, int>> expected;
    // The expected order: names decoded to wide text and stable-sorted by plain wstring
    // comparison. That comparison is code-unit order, and it keeps repeats in document order with
    // ids i + 1.
    for (size_t i = 0; i < names.size(); ++i) expected.emplace_back(Utf8ToWideOrEmpty(names[i]), int(i + 1));
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::wstring, int>> actual;
    // ItemsByName walks each item in the store's order, and its key is turned into a wstring for
    // comparison.
    for (const auto& entry : store.ItemsByName()) actual.emplace_back(std::wstring(entry.first), entry.second.Id);
    EXPECT_EQ(expected, actual);
    // Each name must also be found through the lookup, not only listed.
    for (const auto& entry : expected) EXPECT_FALSE(ItemsNamed(store, entry.first).empty()) << entry.second;
}

// Found through the table built after the load, as through the ordered
// items before it: present names, absent ones between and around them, the
// empty name of a group that has none, and a name longer than 65,535 code
// units beside one of its length modulo 65,536.
TEST(LibraryDocumentReader, FindsEveryNameAfterTheLoad)
{
    // longName is 70,004 units long. substr(65536) leaves 4,468 units, which is 70,004 modulo
    // 65,536, so a table keyed on the length cut to 16 bits would mix up the two names.
    const std::string longName = std::string(70000, 'x') + ".exe";
    // The first group has no Name attribute, so its item is filed under the empty name.
    std::string groups = "<Processes><g><i id='1'/></g><g Name='" + longName + "'><i id='500'/></g><g Name='" +
        longName.substr(65536) + "'><i id='501'/></g>";
    // Groups a2.exe to a398.exe at even n, each with items n and n + 1, leave the odd names absent
    // between them.
    for (int n = 2; n < 400; n += 2)
        groups += "<g Name='a" + std::to_string(n) + ".exe'><i id='" + std::to_string(n) + "'/><i id='" +
            std::to_string(n + 1) + "'/></g>";
    groups += "</Processes>";
    ProcessLibData store;
    ASSERT_EQ(1, Load(store, Doc(kPaths, kCompanies, kSigners, groups)));
    for (int n = 2; n < 400; n += 2) {
        const std::vector<ProcessItem> items = ItemsNamed(store, L"a" + std::to_wstring(n) + L".exe");
        ASSERT_EQ(2u, items.size()) << n;
        EXPECT_EQ(n, items[0].Id);
        EXPECT_EQ(n + 1, items[1].Id);
        EXPECT_TRUE(ItemsNamed(store, L"a" + std::to_wstring(n + 1) + L".exe").empty()) << n;
    }
    ASSERT_EQ(1u, ItemsNamed(store, L"").size());
    EXPECT_EQ(1, ItemsNamed(store, L"")[0].Id);
    // Absent names around the present ones: a prefix of all of them, a name past the last in
    // order, and a prefix of a2.exe.
    EXPECT_TRUE(ItemsNamed(store, L"a").empty());
    EXPECT_TRUE(ItemsNamed(store, L"zzz.exe").empty());
    EXPECT_TRUE(ItemsNamed(store, L"a2.ex").empty());
    // longName is ASCII, so widening it byte by byte gives the same text the load decoded.
    const std::wstring wideLongName(longName.begin(), longName.end());
    ASSERT_EQ(1u, ItemsNamed(store, wideLongName).size());
    EXPECT_EQ(500, ItemsNamed(store, wideLongName)[0].Id);
    ASSERT_EQ(1u, ItemsNamed(store, wideLongName.substr(65536)).size());
    EXPECT_EQ(501, ItemsNamed(store, wideLongName.substr(65536))[0].Id);
    // One unit shorter than the long name, so it must not be found.
    EXPECT_TRUE(ItemsNamed(store, wideLongName.substr(1)).empty());
}

// Tiny elements take many times their text once parsed, more than the
// memory set aside for the parse: the rest comes from the heap, and the
// load neither loses items nor frees what it must not.
TEST(LibraryDocumentReader, LoadsADocumentThatOutgrowsItsParseMemory)
{
    std::string groups = "<Processes><g Name='many.exe'>";
    // 60,000 empty items, each a few bytes of text but a full element once parsed.
    for (int n = 0; n < 60000; ++n) groups += "<i/>";
    groups += "<i id='77'/></g><g Name='last.exe'><i id='78'/></g></Processes>";
    // Loads twice, each time into a fresh store, and both loads must give the same result.
    for (int load = 0; load < 2; ++load) {
        ProcessLibData store;
        ASSERT_EQ(1, Load(store, Doc(kPaths, kCompanies, kSigners, groups)));
        const std::vector<ProcessItem> items = ItemsNamed(store, L"many.exe");
        ASSERT_EQ(60001u, items.size());
        // An item with no id reads 0.
        EXPECT_EQ(0, items[0].Id);
        EXPECT_EQ(77, items.back().Id);
        ASSERT_EQ(1u, ItemsNamed(store, L"last.exe").size());
        // 78 is the highest item id in the document, and it comes from last.exe.
        EXPECT_EQ(78, store.MaxProcessItemId());
    }
}

TEST(LibraryDocumentReader, Maxima)
{
    // MaxProcessItemId is the larger of the declared id and the highest item id, here 40. A
    // declared 100 wins, a declared 10 does not, and an absent element or one without an id gives
    // 40.
    struct Case {
        const char* declared;
        int expected;
    } cases[] = {{"<MaxProcessItemId id='100'/>", 100},
                 {"<MaxProcessItemId id='10'/>", 40},
                 {"", 40},
                 {"<MaxProcessItemId/>", 40}};
    for (const Case& c : cases) {
        ProcessLibData store;
        ASSERT_EQ(1,
                  Load(store,
                       Doc("<Paths><p id='-5' value='a'/><p id='3' value='b'/></Paths>",
                           "<CompanyNames><c id='8' Value='a'/></CompanyNames>",
                           "<SignNames><s id='-2' Value='a'/></SignNames>",
                           "<Processes><g Name='a.exe'><i id='40'/><i id='7'/></g></Processes>", c.declared)));
        EXPECT_EQ(c.expected, store.MaxProcessItemId()) << c.declared;
        // Path ids -5 and 3 give 3, and company id 8 gives 8.
        EXPECT_EQ(3, store.MaxPathId());
        EXPECT_EQ(8, store.MaxCompanyNameId());
        EXPECT_EQ(0, store.MaxSignNameId());  // negative ids never raise a maximum
    }
}

TEST(LibraryDocumentReader, TextsAndLineEnds)
{
    ProcessLibData store;
    // "\xFF" is not UTF-8 in any position: the load still succeeds and the
    // text follows the system's replacement rules. Attribute values see
    // normalised line ends.
    const std::string doc =
        Doc(kPaths, kCompanies, kSigners,
            "<Processes>\r\n<g Name='a.exe'>\r<i id='1' DisplayName='x\xE2\x82\xACy' SoftId='s\xFFt'"
            " Description='line1\r\nline2\rline3'/></g></Processes>");
    ASSERT_EQ(1, Load(store, doc));
    const auto items = ItemsNamed(store, L"a.exe");
    ASSERT_EQ(1u, items.size());
    // The bytes E2 82 AC are UTF-8 for U+20AC and decode to one wide character.
    EXPECT_EQ(L"x\x20AC"
              L"y",
              items[0].DisplayName);
    // Only the two ends are checked, because what replaces the FF byte is up to the system.
    EXPECT_EQ(L's', items[0].SoftId.front());
    EXPECT_EQ(L't', items[0].SoftId.back());
    // Both the CR LF pair and the lone CR in the attribute value are normalised, so no CR is left.
    EXPECT_EQ(std::wstring::npos, items[0].Description.find(L'\r'));
    EXPECT_NE(std::wstring::npos, items[0].Description.find(L"line3"));

    // A caller's own buffer is normalised in place, to the same texts.
    std::string writable = doc;
    ProcessLibData inPlace;
    // writable is a separate copy because this load may rewrite the buffer it is given.
    ASSERT_EQ(1, inPlace.LoadFromWritableText(&writable[0], writable.size()));
    const auto inPlaceItems = ItemsNamed(inPlace, L"a.exe");
    ASSERT_EQ(1u, inPlaceItems.size());
    EXPECT_EQ(std::wstring(items[0].Description), std::wstring(inPlaceItems[0].Description));
}

TEST(LibraryDocumentReader, ZeroByteEndsTheDocument)
{
    const std::string good = Doc();
    // The load ignores everything after the zero byte, so the trailing garbage does not stop it.
    std::string text = good + std::string(1, '\0') + "<garbage";
    ProcessLibData store;
    EXPECT_EQ(1, store.LoadFromText(text.c_str(), text.size()));

    std::string cut = good;
    // A zero in place of the '<' of <Processes> ends the text before Processes and the closing
    // tag, so the load is refused.
    cut[good.find("<Processes>")] = '\0';
    EXPECT_EQ(0, store.LoadFromText(cut.c_str(), cut.size()));
}

TEST(LibraryDocumentReader, ReloadingDiscardsThePreviousLibrary)
{
    ProcessLibData store;
    ASSERT_EQ(1, Load(store, Doc("<Paths><p id='7' value='old'/></Paths>")));
    ASSERT_EQ(1, Load(store, Doc()));
    // Id 7 came only from the first document and is gone after the second load.
    EXPECT_EQ(L"", store.GetPathByIndex(7));
    // Only the single item of the second document remains.
    EXPECT_EQ(1u, store.ItemsByName().size());
}

TEST(LibraryDocumentReader, FailedLoadsKeepWhatEarlierSectionsStored)
{
    ProcessLibData store;
    // The empty SignNames element fails the load after Paths and CompanyNames have already been
    // read.
    EXPECT_EQ(0, Load(store, Doc(kPaths, kCompanies, "<SignNames/>")));
    EXPECT_EQ(L"Vendor\\App", store.GetPathByIndex(1));
    EXPECT_EQ(L"Vendor", store.GetCompanyNameByIndex(1));
    // The failure text names the section that failed.
    EXPECT_NE(std::wstring::npos, store.LoadFailure().find(L"SignNames"));
}

}  // namespace

}  // namespace appatlas
