// appatlas-cli diff and apply as a publisher and an updater run them: a copy
// of the tool and the DLL in a fresh directory, so the data directory is the
// test's own.

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace appatlas {

namespace {

TEST(CliUpdate, DiffThenApplyReplacesTheDataFileAndAWrongSourceIsRefused)
{
    TempDirectory temp;
    const std::string oldFile = DataFile(LibraryDocument("app.exe"));
    const std::string newFile = DataFile(LibraryDocument("other.exe"));
    WriteBytes(temp.File(L"old.dat"), oldFile);
    WriteBytes(temp.File(L"new.dat"), newFile);
    const std::wstring installed = InstallProduct(temp.Path(), oldFile);
    const std::wstring cli = Quote(temp.File(L"appatlas-cli.exe"));
    const std::wstring update = Quote(temp.File(L"appatlas_2.upd"));

    ChildResult diff = RunChild(cli + L" diff " + Quote(temp.File(L"old.dat")) + L" " + Quote(temp.File(L"new.dat")) +
                                L" " + update + L" --checksum");
    ASSERT_EQ(0u, diff.ExitCode) << diff.Err;

    ChildResult apply = RunChild(cli + L" apply " + update);
    EXPECT_EQ(0u, apply.ExitCode) << apply.Err;
    EXPECT_EQ(0u, apply.Out.find("0x00000000 ")) << apply.Out;
    EXPECT_EQ(newFile, ReadBytes(installed));

    // The data file is the new one now; the checksummed delta does not fit.
    ChildResult again = RunChild(cli + L" apply " + update);
    EXPECT_EQ(3u, again.ExitCode);
    EXPECT_NE(std::string::npos, again.Err.find("0x8007000B the decoder refused the update: ")) << again.Err;
    EXPECT_NE(std::string::npos, again.Err.find("the update was made for another library")) << again.Err;
    EXPECT_EQ(newFile, ReadBytes(installed));
    // The decode that explained the refusal left nothing of its own behind.
    if (GetFileAttributesW((installed + L".0").c_str()) != INVALID_FILE_ATTRIBUTES)
        EXPECT_NE(std::string::npos, again.Err.find("left in " + std::string(installed.begin(), installed.end()) + ".0"))
            << again.Err;

    const ChildResult json = RunChild(cli + L" apply --json " + update);
    EXPECT_EQ(3u, json.ExitCode);
    const JsonValue parsed = JsonValue::Parse(json.Out);
    EXPECT_EQ(L"0x8007000B", parsed["ResultText"].Text());
    EXPECT_EQ(0x8007000BLL, parsed["Result"].Integer());
    EXPECT_FALSE(parsed["Applied"].Boolean());
    EXPECT_EQ(temp.File(L"appatlas_2.upd"), parsed["Update"].Text());

    EXPECT_EQ(2u, RunChild(cli + L" diff " + update).ExitCode);
}

// The installed route names the file that is missing: the update, or the
// installed data file.
TEST(CliUpdate, AMissingFileIsNamedAsWhatItIs)
{
    TempDirectory temp;
    const std::string oldFile = DataFile(LibraryDocument("app.exe"));
    const std::wstring installed = InstallProduct(temp.Path(), oldFile);
    const std::wstring cli = Quote(temp.File(L"appatlas-cli.exe"));
    const std::wstring update = temp.File(L"appatlas_2.upd");

    const ChildResult noUpdate = RunChild(cli + L" apply " + Quote(update));
    EXPECT_EQ(3u, noUpdate.ExitCode);
    EXPECT_NE(std::string::npos, noUpdate.Err.find("appatlas_2.upd: no such file (the update)")) << noUpdate.Err;

    WriteBytes(update, UpdateFile(oldFile, DataFile(LibraryDocument("other.exe")), true));
    ASSERT_TRUE(DeleteFileW(installed.c_str()));
    const ChildResult noLibrary = RunChild(cli + L" apply " + Quote(update));
    EXPECT_EQ(3u, noLibrary.ExitCode);
    EXPECT_NE(std::string::npos, noLibrary.Err.find("the installed data file " +
                                                    std::string(installed.begin(), installed.end()) + " does not exist"))
        << noLibrary.Err;
}

}  // namespace

}  // namespace appatlas
