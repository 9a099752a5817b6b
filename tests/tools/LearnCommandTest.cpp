// appatlas-cli learn on real executables: the stage it picks for each, what
// it refuses, and that the library it writes, packed, answers every learned
// path with its new item through appatlas.dll and adds no finding to what
// the matcher's analysis already finds.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "LibraryDocumentBuilder.h"
#include "TempDirectory.h"
#include "identify/MatchAnalysis.h"
#include "library/ProcessLibData.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <utility>

namespace appatlas {

namespace {

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text) narrow += char(c);
    return narrow;
}

ChildResult Cli(const std::wstring& arguments)
{
    return RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" " + arguments);
}

std::wstring Fixture(const std::wstring& name)
{
    return TestBinaryDirectory() + L"\\cli-fixtures\\" + name;
}

// A copy of a fixture at relative (folders made as needed): its absolute path.
std::wstring Place(const TempDirectory& temp, const std::wstring& relative, const std::wstring& fixture)
{
    for (size_t at = relative.find(L'\\'); at != std::wstring::npos; at = relative.find(L'\\', at + 1))
        CreateDirectoryW(temp.File(relative.substr(0, at)).c_str(), nullptr);
    EXPECT_TRUE(CopyFileW(Fixture(fixture).c_str(), temp.File(relative).c_str(), FALSE)) << Narrow(relative);
    return temp.File(relative);
}

// The findings of the matcher's analysis, counted by rule and item id.
std::map<std::pair<int, int>, int> Findings(const std::string& document)
{
    ProcessLibData store;
    const bool loaded = store.LoadFromText(document.c_str(), document.size());
    EXPECT_TRUE(loaded) << Narrow(store.LoadFailure());
    std::map<std::pair<int, int>, int> counts;
    for (const MatchFinding& finding : AnalyseMatchRules(store)) ++counts[{int(finding.Rule), finding.Item->Id}];
    return counts;
}

// What appatlas.dll answers for each path with the library packed: id and
// stage, or "none".
std::vector<std::string> Answers(const TempDirectory& temp, const std::wstring& document,
                                 const std::vector<std::wstring>& paths)
{
    const std::wstring dat = temp.File(L"learned.dat");
    const ChildResult packed = Cli(L"pack " + Quote(document) + L" " + Quote(dat));
    EXPECT_EQ(0u, packed.ExitCode) << packed.Err;
    std::wstring arguments = L"query --json --library " + Quote(dat);
    for (const std::wstring& path : paths) arguments += L" " + Quote(path);
    const ChildResult query = Cli(arguments);
    std::vector<std::string> answers;
    std::string line;
    for (const char c : query.Out) {
        if (c != '\n') {
            line += c;
            continue;
        }
        const JsonValue answer = JsonValue::Parse(line);
        answers.push_back(answer["Found"].Boolean()
                              ? std::to_string(answer["Id"].Integer()) + " " + Narrow(answer["Stage"].Text())
                              : "none");
        line.clear();
    }
    return answers;
}

// Whether every row of changes OLD NEW is an addition.
bool OnlyAdditions(const std::wstring& older, const std::wstring& newer)
{
    const ChildResult changes = Cli(L"changes --json " + Quote(older) + L" " + Quote(newer));
    EXPECT_EQ(0u, changes.ExitCode) << changes.Err;
    for (const JsonValue& row : JsonValue::Parse(changes.Out)["Changes"].Items())
        if (row["Change"].Text() != L"added") return false;
    return true;
}

TEST(CliLearn, EachPathGetsTheCheapestStageThatTellsItApartAndOneNoStageCanIsRefused)
{
    TempDirectory temp;
    // Two installers of one vendor, told apart by nothing: the company
    // stage cannot settle for that vendor's files. A tool in the Windows
    // folder. Texts that need escaping stay as they are.
    LibraryDocumentBuilder base;
    base.Path(1, "Windows").Company(1, "Vendor Fixture Co").Signer(1, "Another Signer");
    base.Group("setup.exe")
        .Item(1, {-1, 1, -1}, {{"DisplayName", "Setup A"}, {"Description", "Vendor installer A"}})
        .Item(2, {-1, 1, -1}, {{"DisplayName", "Setup B"}, {"Description", "Vendor installer B"}});
    base.Group("tool.exe").Item(3, {1, -1, -1}, {{"DisplayName", "Tools & <more> \"quoted\" 'x'"},
                                                 {"Description", "Windows tool"}});
    const std::wstring baseFile = temp.File(L"base.xml");
    WriteBytes(baseFile, base.IndentedXml());

    const std::wstring zh = Place(temp, L"Apps\\Zh\\setup.exe", L"fixture-0804.exe");
    const std::wstring signedSetup = Place(temp, L"Apps\\Signed\\setup.exe", L"signed.exe");
    const std::wstring plain = Place(temp, L"Apps\\Plain\\setup.exe", L"fixture-plain.exe");
    const std::wstring tool = Place(temp, L"Tools\\Zh\\tool.exe", L"fixture-0409.exe");
    const std::wstring out = temp.File(L"learned.xml");
    const ChildResult learned = Cli(L"learn --library " + Quote(baseFile) + L" --out " + Quote(out) + L" " +
                                    Quote(zh) + L" " + Quote(signedSetup) + L" " + Quote(plain) + L" " + Quote(tool));
    EXPECT_EQ(1u, learned.ExitCode) << learned.Err;
    const std::string lines[] = {
        // Its company text is in no table: a new id decides it, for any folder.
        Narrow(zh) + ": item 4 \"AppAtlas fixture\", decided by the company stage (CompanyNames 2 \"Fixture Zh Co\")",
        // Its company is the vendor's, which never settles: its signer decides.
        Narrow(signedSetup) +
            ": item 5 \"AppAtlas fixture\", decided by the signer stage (SignNames 2 \"AppAtlas Test Signer\")",
        Narrow(plain) +
            ": refused: no stage tells it apart from the items named setup.exe:\r\n"
            "    directory: no item would answer the path\r\n"
            "    company: the file has no CompanyName\r\n"
            "    signer: the file has no trusted signer\r\n",
        // A folder no item of its name names.
        Narrow(tool) + ": item 6 \"AppAtlas fixture\", decided by the directory stage (Paths 2 \"Tools\\Zh\")",
        Narrow(out) + ": ",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = learned.Out.find(line, at);
        EXPECT_NE(std::string::npos, found) << line << "\n" << learned.Out;
        if (found != std::string::npos) at = found + line.size();
    }

    const std::vector<std::string> expected = {"4 Company", "5 Signer", "none", "6 Directory"};
    EXPECT_EQ(expected, Answers(temp, out, {zh, signedSetup, plain, tool}));
    EXPECT_EQ(Findings(base.IndentedXml()), Findings(ReadBytes(out)));
    EXPECT_TRUE(OnlyAdditions(baseFile, out));
}

TEST(CliLearn, StartsFromNothingOrFromADataFileAndKeepsWhatTheLibraryHeld)
{
    TempDirectory temp;
    const std::wstring app = Place(temp, L"Vendor\\App\\app.exe", L"signed.exe");
    const std::wstring other = Place(temp, L"Other\\App\\app.exe", L"fixture-plain.exe");

    // Without --library and --out: the document on standard output, the
    // report on standard error.
    const ChildResult fresh = Cli(L"learn " + Quote(app) + L" " + Quote(other) + L" " + Quote(app));
    ASSERT_EQ(0u, fresh.ExitCode) << fresh.Err;
    EXPECT_NE(std::string::npos, fresh.Err.find(": item 1 \"AppAtlas fixture\", decided by the directory stage"))
        << fresh.Err;
    EXPECT_NE(std::string::npos, fresh.Err.find(": item 2 \"app.exe\", decided by the directory stage")) << fresh.Err;
    EXPECT_NE(std::string::npos, fresh.Err.find(": already identified as item 1")) << fresh.Err;
    const std::wstring freshFile = temp.File(L"fresh.xml");
    WriteBytes(freshFile, fresh.Out);
    EXPECT_EQ((std::vector<std::string>{"1 Directory", "2 Directory"}), Answers(temp, freshFile, {app, other}));
    EXPECT_TRUE(Findings(fresh.Out).empty());

    // The sample library as a data file: its entries, items and comments
    // are all in the document written.
    const std::wstring sample = Fixture(APPATLAS_SAMPLE_LIBRARY);
    const std::wstring dat = temp.File(L"appatlas.dat");
    ASSERT_EQ(0u, Cli(L"pack " + Quote(sample) + L" " + Quote(dat)).ExitCode);
    const std::wstring out = temp.File(L"learned.xml");
    const ChildResult learned = Cli(L"learn --library " + Quote(dat) + L" --out " + Quote(out) + L" " + Quote(app));
    ASSERT_EQ(0u, learned.ExitCode) << learned.Err;
    EXPECT_NE(std::string::npos, learned.Out.find(": item 101 \"AppAtlas fixture\", decided by the directory stage"))
        << learned.Out;
    EXPECT_NE(std::string::npos, ReadBytes(out).find("<!-- Installers share one name; the vendor decides which entry"
                                                     " applies. -->"));
    EXPECT_TRUE(OnlyAdditions(sample, out));
    EXPECT_EQ(Findings(ReadBytes(sample)), Findings(ReadBytes(out)));
    EXPECT_EQ((std::vector<std::string>{"101 Directory"}), Answers(temp, out, {app}));

    // A library that does not load is refused before anything is learned.
    const ChildResult broken = Cli(L"learn --library " + Quote(Fixture(L"broken.xml")) + L" " + Quote(app));
    EXPECT_EQ(3u, broken.ExitCode);
    EXPECT_NE(std::string::npos, broken.Err.find("the document does not load")) << broken.Err;
}

}  // namespace

}  // namespace appatlas
