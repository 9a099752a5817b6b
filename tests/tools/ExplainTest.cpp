// explain and the DLL side by side: over many paths, the answer explain
// shows is the answer appatlas.dll gives for the same path and library.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <sstream>

namespace appatlas {

namespace {

// Runs the CLI built next to the test binaries with the given argument text and returns its exit
// code and captured streams.
ChildResult Cli(const std::wstring& arguments)
{
    return RunChild(Quote(TestBinaryDirectory() + L"\\appatlas-cli.exe") + L" " + arguments);
}

TEST(CliExplain, AnswersAsTheModuleDoesOverManyPaths)
{
    TempDirectory temp;
    const std::wstring dat = temp.File(L"appatlas.dat");
    const std::wstring sample = TestBinaryDirectory() + L"\\cli-fixtures\\" + APPATLAS_SAMPLE_LIBRARY;
    // Packs the sample library into a data file, so explain and query both read the same packed
    // library.
    ASSERT_EQ(0u, Cli(L"pack " + Quote(sample) + L" " + Quote(dat)).ExitCode);
    // A signed installer, decided by its signer.
    ASSERT_TRUE(CreateDirectoryW(temp.File(L"signed").c_str(), nullptr));
    ASSERT_TRUE(CopyFileW((TestBinaryDirectory() + L"\\cli-fixtures\\" + APPATLAS_SIGNED_FIXTURE).c_str(),
                          temp.File(L"signed\\setup.exe").c_str(), FALSE));

    // The fixed paths include forward slashes, a UNC share and a bare file name, so both tools
    // must make them absolute the same way.
    std::vector<std::wstring> paths = {L"C:\\windows\\regedit.exe",
                                       L"C:\\windows\\system32\\notepad.exe",
                                       L"C:\\windows\\notepad.exe",
                                       L"C:\\windows\\system32\\cmd.exe",
                                       temp.File(L"signed\\setup.exe"),
                                       L"C:\\x.exe",
                                       L"notepad.exe",
                                       L"C:/Windows/notepad.exe",
                                       L"\\\\server\\share\\Windows\\notepad.exe"};
    const wchar_t* names[] = {L"NOTEPAD.EXE",  L"cmd.exe",    L"lumen.exe",  L"setup.exe",
                              L"bwplayer.exe", L"corvid.exe", L"unknown.exe"};
    const wchar_t* directories[] = {L"C:\\Windows\\",
                                    L"D:\\ windows \\\\system32\\",
                                    L"C:\\Program Files\\Lumen Editor\\",
                                    L"D:\\Apps\\Lumen Editor\\",
                                    L"C:\\Users\\me\\Downloads\\",
                                    L"E:\\Brightwave\\Player\\",
                                    L"C:\\Program Files\\Corvid Tools\\",
                                    L"C:\\"};
    // Every directory is crossed with every name, which adds 8 × 7 = 56 paths to the 9 fixed ones,
    // 65 in all.
    for (const wchar_t* directory : directories)
        for (const wchar_t* name : names) paths.push_back(std::wstring(directory) + name);

    // The same argument string goes to both commands, so answers line up by index.
    std::wstring arguments = L" --json --library " + Quote(dat);
    for (const std::wstring& path : paths) arguments += L" " + Quote(path);
    const ChildResult explained = Cli(L"explain" + arguments);
    ASSERT_EQ(0u, explained.ExitCode) << explained.Err;
    const ChildResult queried = Cli(L"query" + arguments);
    // explain must exit with 0, while query passes with 0 or 1.
    ASSERT_LE(queried.ExitCode, 1u) << queried.Err;

    const JsonValue explanation = JsonValue::Parse(explained.Out);
    ASSERT_EQ(paths.size(), explanation["Paths"].Items().size());
    // query prints one JSON object per line in argument order, and explain prints one document
    // with a Paths array in the same order.
    std::istringstream lines(queried.Out);
    std::string line;
    size_t found = 0;
    std::set<std::wstring> stages;
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line)) << i;
        const JsonValue module = JsonValue::Parse(line);
        const JsonValue& ours = explanation["Paths"][i];
        // Both name the path made absolute, the same way.
        ASSERT_EQ(module["ExePath"].Text(), ours["ExePath"].Text());
        EXPECT_EQ(module["Found"].Boolean(), ours["Found"].Boolean()) << i;
        EXPECT_EQ(module["Stage"].Text(), ours["Stage"].Text()) << i;
        EXPECT_EQ(module["Exists"].Boolean(), ours["Exists"].Boolean()) << i;
        // An unfound path must report the stage None and has no id or stage trace to compare.
        if (!module["Found"].Boolean()) {
            EXPECT_EQ(L"None", module["Stage"].Text());
            continue;
        }
        ++found;
        EXPECT_EQ(module["Id"].Integer(), ours["Id"].Integer()) << i;
        // The last stage in explain's trace must be the one that settled, and it must match the
        // stage given as the answer.
        const auto& ran = ours["Stages"].Items();
        ASSERT_FALSE(ran.empty());
        EXPECT_TRUE(ran.back()["Settled"].Boolean());
        EXPECT_EQ(ran.back()["Stage"].Text(), ours["Stage"].Text());
        stages.insert(ran.back()["Stage"].Text());
        // The file's own texts stand beside the library's where they were read.
        if (module["Stage"].Text() == L"Company") EXPECT_TRUE(module.Has("FileCompanyName")) << i;
        if (module["Stage"].Text() == L"Signer") EXPECT_TRUE(module.Has("FileSignName")) << i;
    }
    // The paths reach answers in every stage, and some are not found.
    EXPECT_GT(found, 10u);
    EXPECT_LT(found, paths.size());
    // Exactly these three stages must have decided some path. A set that lacks one or holds
    // another fails.
    EXPECT_EQ((std::set<std::wstring>{L"Directory", L"Company", L"Signer"}), stages);
}

TEST(CliExplain, TextShowsKeysStagesAndTheAnswer)
{
    TempDirectory temp;
    const std::wstring dat = temp.File(L"appatlas.dat");
    const std::wstring sample = TestBinaryDirectory() + L"\\cli-fixtures\\" + APPATLAS_SAMPLE_LIBRARY;
    ASSERT_EQ(0u, Cli(L"pack " + Quote(sample) + L" " + Quote(dat)).ExitCode);
    // For regedit.exe in C:\windows, the expected text shows two candidates and an unsettled
    // directory stage, so the company stage decides id 3.
    const ChildResult r = Cli(L"explain --library " + Quote(dat) + L" C:\\windows\\regedit.exe");
    EXPECT_EQ(0u, r.ExitCode) << r.Err;
    for (const char* text : {"file name: regedit.exe", "candidates: 2", "directory keys: one level \"windows\"",
                             "directory stage: selected [], not settled", "company stage: file text \"",
                             "answer: id 3 \"Registry Editor\", decided by the company stage", "file exists: yes"})
        EXPECT_NE(std::string::npos, r.Out.find(text)) << text << "\n" << r.Out;

    // Without arguments explain exits with 2, and with a library file that does not exist it exits
    // with 3.
    EXPECT_EQ(2u, Cli(L"explain").ExitCode);
    EXPECT_EQ(3u, Cli(L"explain --library " + Quote(temp.File(L"none.dat")) + L" C:\\x.exe").ExitCode);
}

}  // namespace

}  // namespace appatlas
