// scan as a host runs it: this very test process is running, so the scan
// must find it, read its path and identify it through appatlas.dll.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "LibraryDocumentBuilder.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

namespace appatlas {

namespace {

ChildResult Cli(const std::wstring& arguments)
{
    return RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" " + arguments);
}

std::wstring OwnArchitecture()
{
    return sizeof(void*) == 8 ? L"x64" : L"x86";
}

bool SystemIs64Bit()
{
    BOOL wow64 = FALSE;
    return sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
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
    bool self = false, tool = false;
    std::istringstream lines(json.Out);
    std::string line;
    while (std::getline(lines, line)) {
        const JsonValue process = JsonValue::Parse(line);
        EXPECT_EQ(dat, process["Library"].Text());
        if (!process.Has("ExePath")) {
            EXPECT_NE(0, process["PathError"].Integer());
            EXPECT_FALSE(process["PathErrorText"].Text().empty());
            continue;
        }
        if (process["ProcessId"].Integer() == (long long)GetCurrentProcessId()) {
            self = true;
            EXPECT_EQ(OwnPath(), process["ExePath"].Text());
            EXPECT_TRUE(process["Found"].Boolean());
            EXPECT_EQ(77, process["Id"].Integer());
            EXPECT_EQ(L"The scan test", process["DisplayName"].Text());
            EXPECT_EQ(OwnArchitecture(), process["Architecture"].Text());
        }
        // Other tests may run the tool at the same time: the one this test
        // started is known by its parent, this process.
        if (process["ExeName"].Text() == L"appatlas-cli.exe" &&
            process["ParentProcessId"].Integer() == (long long)GetCurrentProcessId()) {
            tool = true;
            EXPECT_FALSE(process["Found"].Boolean());
        }
    }
    EXPECT_TRUE(self) << json.Out;
    EXPECT_TRUE(tool) << json.Out;

    const ChildResult text = Cli(L"scan --library " + Quote(dat));
    EXPECT_EQ(0u, text.ExitCode) << text.Err;
    const std::wstring own = OwnPath();
    EXPECT_NE(std::string::npos, text.Out.find(" " + std::to_string(GetCurrentProcessId()) + "  ")) << text.Out;
    EXPECT_NE(std::string::npos, text.Out.find(std::string(own.begin(), own.end()) + ": The scan test (id 77)"))
        << text.Out;

    EXPECT_EQ(2u, Cli(L"scan extra").ExitCode);
    EXPECT_EQ(3u, Cli(L"scan --library " + Quote(temp.File(L"none.dat"))).ExitCode);
}

// On 64-bit Windows the x86 tool reads the paths of 64-bit processes too
// (the system's own services are 64-bit there).
TEST(CliScan, ReadsThePathsOfProcessesOfEitherArchitecture)
{
    TempDirectory temp;
    const std::wstring dat = temp.File(L"appatlas.dat");
    WriteBytes(dat,
               LibraryDocumentBuilder().Path(1, "x").Company(1, "x").Signer(1, "x").Group("x.exe").Item(1).File(7, 0));
    const ChildResult json = Cli(L"scan --json --library " + Quote(dat));
    ASSERT_EQ(0u, json.ExitCode) << json.Err;
    size_t read64 = 0, unread64 = 0;
    std::istringstream lines(json.Out);
    std::string line;
    while (std::getline(lines, line)) {
        const JsonValue process = JsonValue::Parse(line);
        if (!process.Has("Architecture") || process["Architecture"].Text() != L"x64") continue;
        (process.Has("ExePath") ? read64 : unread64) += 1;
    }
    if (!SystemIs64Bit()) GTEST_SKIP() << "a 32-bit system runs no 64-bit process";
    // Windows keeps a few of its own (System, Registry) from any reader.
    EXPECT_GT(read64, unread64) << json.Out;
}

}  // namespace

}  // namespace appatlas
