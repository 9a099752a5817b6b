// appatlas-cli changes: what an update of the sample library does for
// hosts, in each form, from documents and data files alike.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "LibraryDocumentBuilder.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>

namespace appatlas {

namespace {

ChildResult Cli(const std::wstring& arguments)
{
    // Runs the CLI built beside the test binary, its path quoted so spaces survive.
    return RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" " + arguments);
}

std::wstring Fixture(const wchar_t* name)
{
    return TestBinaryDirectory() + L"\\cli-fixtures\\" + name;
}

// A row of --json's Changes as one comparable line: section, change, id,
// field, old (and its text), new (and its text).
std::wstring Summary(const JsonValue& row)
{
    // A missing key prints as "-", a number as its integer, anything else as its text, so a
    // removal carrying only Section, Change and Id reads "Programs|removed|6|-|-|-|-|-".
    auto part = [&](const char* key) {
        if (!row.Has(key)) return std::wstring(L"-");
        const JsonValue& value = row[key];
        return value.Type() == JsonValue::Kind::Number ? std::to_wstring(value.Integer()) : value.Text();
    };
    return part("Section") + L"|" + part("Change") + L"|" + part("Id") + L"|" + part("Field") + L"|" + part("Old") +
        L"|" + part("OldText") + L"|" + part("New") + L"|" + part("NewText");
}

TEST(CliChanges, NamesEveryProgramAndEntryAnUpdateChangesInEachForm)
{
    TempDirectory temp;
    // The new library as a data file: the command reads both kinds.
    const std::wstring newer = temp.File(L"appatlas.dat");
    // Packing the updated fixture first makes one run compare a document with a data file.
    ASSERT_EQ(0u, Cli(L"pack " + Quote(Fixture(APPATLAS_UPDATED_LIBRARY)) + L" " + Quote(newer)).ExitCode);
    const std::wstring operands = Quote(Fixture(APPATLAS_SAMPLE_LIBRARY)) + L" " + Quote(newer);

    const ChildResult json = Cli(L"changes --json " + operands);
    ASSERT_EQ(0u, json.ExitCode) << json.Err;
    const JsonValue document = JsonValue::Parse(json.Out);
    // New echoes the operand path as given.
    EXPECT_EQ(newer, document["New"].Text());
    std::set<std::wstring> rows;
    // A set makes the comparison ignore row order.
    for (const JsonValue& row : document["Changes"].Items()) rows.insert(Summary(row));
    // A company text change appears once under CompanyNames and again as a changed
    // CompanyNameIndex for each program referring to id 4, whose index stays 4.
    const std::set<std::wstring> expected = {
        L"Programs|added|31|-|-|-|-|-",
        L"Programs|removed|6|-|-|-|-|-",
        L"Programs|changed|30|DisplayName|Brightwave Player|-|Brightwave Player 2|-",
        L"Programs|changed|30|PathIndex|5|Brightwave\\Player|12|Brightwave\\Player 2",
        // Same id, another text: hosts see the new company.
        L"Programs|changed|22|CompanyNameIndex|4|Corvid Labs|4|Corvid Labs Inc.",
        L"Programs|changed|40|CompanyNameIndex|4|Corvid Labs|4|Corvid Labs Inc.",
        L"Paths|added|12|-|-|-|Brightwave\\Player 2|-",
        L"CompanyNames|changed|4|-|Corvid Labs|-|Corvid Labs Inc.|-",
    };
    EXPECT_EQ(expected, rows);

    // CSV: the same rows under one header.
    const ChildResult csv = Cli(L"changes --csv " + operands);
    ASSERT_EQ(0u, csv.ExitCode) << csv.Err;
    // The header must open the output, at offset 0.
    EXPECT_EQ(0u, csv.Out.find("Section,Change,Id,Name,DisplayName,Description,Field,Old,OldText,New,NewText\r\n"));
    EXPECT_NE(std::string::npos,
              csv.Out.find("Programs,changed,30,bwplayer.exe,Brightwave Player 2,Media player,PathIndex,5,"
                           "Brightwave\\Player,12,Brightwave\\Player 2\r\n"))
        << csv.Out;
    // One line per row plus the header: ten newlines for nine rows.
    EXPECT_EQ(expected.size() + 1, size_t(std::count(csv.Out.begin(), csv.Out.end(), '\n')));

    // A library against itself changes nothing.
    const ChildResult same = Cli(L"changes " + Quote(Fixture(APPATLAS_SAMPLE_LIBRARY)) + L" " +
                                 Quote(Fixture(APPATLAS_SAMPLE_LIBRARY)));
    ASSERT_EQ(0u, same.ExitCode) << same.Err;
    // Identical libraries report each of the four sections as unchanged, in this order.
    EXPECT_NE(std::string::npos, same.Out.find("Programs: no changes\r\nPaths: no changes\r\nCompanyNames: no changes\r\n"
                                               "SignNames: no changes\r\n"))
        << same.Out;
}

TEST(CliChanges, ItemsSharingAnIdPairInDocumentOrderAndALibraryThatDoesNotLoadIsRefused)
{
    TempDirectory temp;
    LibraryDocumentBuilder older, newer;
    // Both libraries share the same one-entry tables, so only Programs can differ.
    for (LibraryDocumentBuilder* library : {&older, &newer}) library->Path(1, "A").Company(1, "C").Signer(1, "S");
    // Two items share id 7 in the old library; the new one keeps only the first.
    older.Group("a.exe").Item(7, {1, -1, -1}, {{"Description", "first"}}).Item(7, {1, -1, -1}, {{"Description", "second"}});
    newer.Group("a.exe").Item(7, {1, -1, -1}, {{"Description", "first"}});
    WriteBytes(temp.File(L"old.xml"), older.Xml());
    WriteBytes(temp.File(L"new.xml"), newer.Xml());
    const ChildResult changes = Cli(L"changes --json " + Quote(temp.File(L"old.xml")) + L" " + Quote(temp.File(L"new.xml")));
    ASSERT_EQ(0u, changes.ExitCode) << changes.Err;
    const JsonValue rows = JsonValue::Parse(changes.Out)["Changes"];
    ASSERT_EQ(1u, rows.Items().size()) << changes.Out;
    // The first old id 7 pairs with the new item unchanged, so the removed row carries the second
    // one's Description.
    EXPECT_EQ(L"Programs|removed|7|-|-|-|-|-", Summary(rows[0]));
    EXPECT_EQ(L"second", rows[0]["Description"].Text());

    // A repeated SignNames id: the module does not load it, so no update
    // from or to it can be described.
    const ChildResult broken = Cli(L"changes " + Quote(Fixture(L"broken.xml")) + L" " + Quote(temp.File(L"new.xml")));
    // Exit code 3 when an operand does not load; the message names the file, the section, the id
    // and the line.
    EXPECT_EQ(3u, broken.ExitCode);
    EXPECT_NE(std::string::npos, broken.Err.find("broken.xml: the document does not load: SignNames: id 1 appears twice (line 4)"))
        << broken.Err;
    // Two "-" operands are refused with exit code 2, the code the argument errors below also give.
    EXPECT_EQ(2u, Cli(L"changes - -").ExitCode);
}

// diff --summary reviews an update before it is made: the same report as
// changes, in every form, and nothing written.
TEST(CliChanges, DiffSummaryIsTheChangesReportAndWritesNothing)
{
    TempDirectory temp;
    const std::wstring older = temp.File(L"old.dat"), newer = temp.File(L"new.dat");
    ASSERT_EQ(0u, Cli(L"pack " + Quote(Fixture(APPATLAS_SAMPLE_LIBRARY)) + L" " + Quote(older)).ExitCode);
    ASSERT_EQ(0u, Cli(L"pack " + Quote(Fixture(APPATLAS_UPDATED_LIBRARY)) + L" " + Quote(newer)).ExitCode);
    const std::wstring operands = Quote(older) + L" " + Quote(newer);
    // In the plain, JSON and CSV forms alike, diff --summary must print exactly what changes
    // prints.
    for (const wchar_t* form : {L"", L"--json ", L"--csv "}) {
        const ChildResult changes = Cli(L"changes " + std::wstring(form) + operands);
        const ChildResult summary = Cli(L"diff --summary " + std::wstring(form) + operands);
        ASSERT_EQ(0u, summary.ExitCode) << summary.Err;
        EXPECT_EQ(changes.Out, summary.Out);
    }

    struct Case {
        std::wstring Arguments;
        const char* Says;
    };
    const std::wstring update = Quote(temp.File(L"appatlas_1.upd"));
    // Each misuse exits with 2 and names its problem on stderr.
    const Case refused[] = {
        {L"--summary " + operands + L" " + update, "unexpected operand"},
        {L"--summary --checksum " + operands, "--summary and --checksum exclude each other"},
        {L"--csv " + operands + L" " + update, "--csv needs --summary"},
        {operands, "missing operand"},
    };
    for (const Case& c : refused) {
        const ChildResult r = Cli(L"diff " + c.Arguments);
        EXPECT_EQ(2u, r.ExitCode) << r.Err;
        EXPECT_NE(std::string::npos, r.Err.find(c.Says)) << r.Err;
    }
    // No call created the update file: summaries write nothing and refused calls stop before
    // writing.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp.File(L"appatlas_1.upd").c_str()));
}

}  // namespace

}  // namespace appatlas
