// appatlas-cli query run as a separate process: it loads appatlas.dll beside
// itself as a host does.
#include "ChildProcess.h"
#include "FileFixtures.h"
#include "TempDirectory.h"
#include "LibraryDocumentBuilder.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

// Texts with a quote and a tab, which the output must escape.
std::string Library()
{
    // Path 1, company 1 and signer 1 back a single item with id 7 in group app.exe. The company's
    // quotes and the description's tab test escaping in both output formats.
    return LibraryDocumentBuilder()
        .Path(1, "Vendor\\App")
        .Company(1, "Vendor \"Quoted\" Co")
        .Signer(1, "Unused")
        .Group("app.exe")
        .Item(7, {1, 1, -1},
              {{"DisplayName", "App"},
               {"Description", "Tab\there"},
               {"ProcessType", 2},
               {"CanClose", 0},
               {"SoftId", "vendor.app"}})
        .File(0x33, 1);
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Only backslashes are escaped, so this matches the tool's JSON only for text with no quotes or
// control characters, such as the temp library path.
std::string JsonText(const std::wstring& text)
{
    std::string out = "\"";
    for (wchar_t c : text) {
        if (c == L'\\')
            out += "\\\\";
        else
            out += char(c);
    }
    return out + "\"";
}

class QueryCommand : public ::testing::Test {
protected:
    // Each test gets its own temp directory holding appatlas.dat built from Library().
    void SetUp() override
    {
        library = temp.File(L"appatlas.dat");
        WriteBytes(library, Library());
    }
    // The console streams are in text mode: lines end in CR LF.
    ChildResult Cli(const std::wstring& arguments)
    {
        // Every CR is removed from both streams so expected text can use LF alone. The search
        // resumes at the same index because erase shifts the next byte there.
        ChildResult r = RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" query " + arguments);
        for (std::string* text : {&r.Out, &r.Err})
            for (size_t cr = text->find('\r'); cr != std::string::npos; cr = text->find('\r', cr)) text->erase(cr, 1);
        return r;
    }
    TempDirectory temp;
    std::wstring library;
};

// The path does not exist on disk, so Exists is no, yet the Directory stage finds it. SignName
// prints empty although signer 1 is defined. Each line is searched for, not compared in order.
TEST_F(QueryCommand, PrintsEveryFieldAndExitsZeroWhenAllAreKnown)
{
    const ChildResult r = Cli(L"--library " + Quote(library) + L" C:\\x\\Vendor\\App\\app.exe");
    EXPECT_EQ(0u, r.ExitCode) << r.Err;
    for (const char* line :
         {"C:\\x\\Vendor\\App\\app.exe\n", "  Exists: no\n", "  Found: yes\n", "  Stage: Directory\n", "  Id: 7\n",
          "  Name: app.exe\n", "  DisplayName: App\n", "  Description: Tab\there\n", "  Path: Vendor\\App\n",
          "  CompanyName: Vendor \"Quoted\" Co\n", "  SignName: \n", "  SoftId: vendor.app\n", "  ProcessType: 2\n",
          "  CanClose: 0\n"})
        EXPECT_NE(std::string::npos, r.Out.find(line)) << line << " in\n" << r.Out;
}

TEST_F(QueryCommand, OneUnknownPathMakesTheExitCodeOneAndJsonSaysWhich)
{
    const ChildResult r = Cli(L"--json --library " + Quote(library) + L" C:\\x\\Vendor\\App\\app.exe C:\\x\\other.exe");
    EXPECT_EQ(1u, r.ExitCode);
    const std::string lib = JsonText(library);
    EXPECT_EQ(
        "{\"ExePath\":\"C:\\\\x\\\\Vendor\\\\App\\\\app.exe\",\"Exists\":false,\"Found\":true,\"Stage\":\"Directory\","
        "\"Library\":" +
            lib +
            ",\"Id\":7,\"Name\":\"app.exe\","
            "\"DisplayName\":\"App\",\"Description\":\"Tab\\u0009here\",\"Path\":\"Vendor\\\\App\",\"Reserved\":0,"
            "\"CompanyName\":\"Vendor \\\"Quoted\\\" Co\",\"SignName\":\"\",\"SoftId\":\"vendor.app\","
            "\"ProcessType\":2,\"CanClose\":0}\n"
            "{\"ExePath\":\"C:\\\\x\\\\other.exe\",\"Exists\":false,\"Found\":false,\"Stage\":\"None\",\"Library\":" +
            lib + "}\n",
        r.Out);

    // Text output starts with a "Library:" line before the first path.
    const ChildResult text = Cli(L"--library " + Quote(library) + L" C:\\x\\other.exe");
    EXPECT_EQ(1u, text.ExitCode);
    EXPECT_EQ("Library: " + Narrow(library) + "\nC:\\x\\other.exe\n  Exists: no\n  Found: no\n  Stage: None\n",
              text.Out);
}

TEST_F(QueryCommand, ALibraryThatDoesNotLoadAndMissingArgumentsAreReported)
{
    // A missing library gives exit 3 with nothing on stdout.
    const ChildResult missing = Cli(L"--library " + Quote(temp.File(L"none.dat")) + L" C:\\x.exe");
    EXPECT_EQ(3u, missing.ExitCode);
    EXPECT_NE(std::string::npos, missing.Err.find("none.dat: no such file")) << missing.Err;
    EXPECT_EQ("", missing.Out);

    // No arguments, --json with no path, and --library with no value are all usage errors: exit 2
    // with "usage:" on stderr.
    for (const std::wstring& args :
         {std::wstring(L""), std::wstring(L"--json"), std::wstring(L"C:\\x.exe --library")}) {
        const ChildResult usage = Cli(args);
        EXPECT_EQ(2u, usage.ExitCode);
        EXPECT_NE(std::string::npos, usage.Err.find("usage:"));
    }
}

}  // namespace

}  // namespace appatlas
