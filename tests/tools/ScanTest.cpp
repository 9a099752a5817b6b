// scan as a host runs it: this very test process is running, so the scan
// must find it, read its path and identify it through appatlas.dll.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "LibraryDocumentBuilder.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace appatlas {

namespace {

ChildResult Cli(const std::wstring& arguments)
{
    return RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" " + arguments);
}

std::wstring OwnPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST(CliScan, FindsAndIdentifiesThisProcessThroughTheModule)
{
    TempDirectory temp;
    const std::wstring xml = temp.File(L"lib.xml");
    const std::wstring dat = temp.File(L"appatlas.dat");
    WriteBytes(xml,
               LibraryDocumentBuilder()
                   .Path(1, "x")
                   .Company(1, "x")
                   .Signer(1, "x")
                   .Group("CLI_TESTS.EXE")
                   .Item(77, {{"PathIndex", -1}, {"DisplayName", "The scan test"}, {"CanClose", 1}})
                   .Xml());
    ASSERT_EQ(0u, Cli(L"pack " + Quote(xml) + L" " + Quote(dat)).ExitCode);

    const ChildResult json = Cli(L"scan --json --library " + Quote(dat));
    ASSERT_EQ(0u, json.ExitCode) << json.Err;
    const JsonValue parsed = JsonValue::Parse(json.Out);
    bool self = false, tool = false;
    for (const JsonValue& process : parsed["processes"].Items()) {
        if (!process["pathReadable"].Boolean()) {
            EXPECT_NE(0, process["error"].Integer());
            continue;
        }
        if (process["pid"].Integer() == (long long)GetCurrentProcessId()) {
            self = true;
            EXPECT_EQ(OwnPath(), process["path"].Text());
            EXPECT_TRUE(process["found"].Boolean());
            EXPECT_EQ(77, process["Id"].Integer());
            EXPECT_EQ(L"The scan test", process["DisplayName"].Text());
        }
        if (process["exeName"].Text() == L"appatlas-cli.exe") {
            tool = true;
            EXPECT_FALSE(process["found"].Boolean());
        }
    }
    EXPECT_TRUE(self) << json.Out;
    EXPECT_TRUE(tool) << json.Out;

    const ChildResult text = Cli(L"scan --library " + Quote(dat));
    EXPECT_EQ(0u, text.ExitCode) << text.Err;
    const std::wstring own = OwnPath();
    EXPECT_NE(std::string::npos,
              text.Out.find(" " + std::to_string(GetCurrentProcessId()) + "  " + std::string(own.begin(), own.end()) +
                            ": The scan test (id 77)"))
        << text.Out;

    EXPECT_EQ(2u, Cli(L"scan extra").ExitCode);
    EXPECT_EQ(1u, Cli(L"scan --library " + Quote(temp.File(L"none.dat"))).ExitCode);
}

}  // namespace

}  // namespace appatlas
