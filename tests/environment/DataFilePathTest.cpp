/*
 * Checks ComposeDataFilePath against a scratch registry key and a DLL copied into a temporary
 * directory. A missing directory named by the key is created, and "\appatlas.dat" is appended to
 * the value exactly as written. A missing, non-string or over-long value falls back to a "Data"
 * directory beside the module. Relative and percent-style values land below a current directory
 * that the test moves into a fresh folder. A failed creation still yields the composed path, and
 * the last case compares a new directory's access list with one made by CreateDirectoryW.
 */
#include "environment/DataDirectoryAcl.h"
#include "environment/DataFilePath.h"

#include "DaclReader.h"
#include "FileFixtures.h"
#include "TempDirectory.h"
#include "TestRegistryKey.h"
#include "platform/UniqueResource.h"

#include "platform/LoadedModule.h"
#include "platform/UniqueResource.h"

#include <gtest/gtest.h>

#include <functional>

namespace appatlas {

namespace {

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// False for a path that cannot be listed; otherwise true only when the listing holds nothing but
// the "." and ".." entries.
bool IsEmptyDirectory(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    const UniqueFindHandle search(FindFirstFileW((path + L"\\*").c_str(), &found));
    if (!search.Valid()) return false;
    bool empty = true;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") empty = false;
    } while (FindNextFileW(search.Get(), &found));
    return empty;
}

// Runs the test with the current directory moved into an empty directory
// of its own, to see relative directories land there.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::wstring& path)
    {
        // The previous directory is saved first so that the destructor can restore it even when an
        // assertion ends the test early.
        GetCurrentDirectoryW(MAX_PATH, saved_);
        CreateDirectoryW(path.c_str(), nullptr);
        SetCurrentDirectoryW(path.c_str());
    }
    ~CurrentDirectory() { SetCurrentDirectoryW(saved_); }

private:
    wchar_t saved_[MAX_PATH] = {};
};

// A DLL of this build copied to path, so that the fallback "Data"
// directory beside it is the test's own.
std::wstring CopyOfSomeDll(const std::wstring& path)
{
    // Copies the "off" variant of brandhub.dll so that the module's own path, and with it the
    // fallback directory, lies inside the temporary directory. FALSE lets the copy overwrite an
    // existing file.
    CopyFileW((TestBinaryDirectory() + L"\\oem\\off\\brandhub.dll").c_str(), path.c_str(), FALSE);
    return path;
}

class ComposeDataFilePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.Loaded());
        branding.RegistryKey = key.Path();
    }

    std::wstring Compose() { return ComposeDataFilePath(branding, module.Handle()); }

    TempDirectory temp;
    TestRegistryKey key;
    // Members are built in declaration order, so temp already exists when the DLL is copied into
    // it.
    LoadedModule module{CopyOfSomeDll(temp.File(L"module.dll")).c_str()};
    BrandingInfo branding;
};

TEST_F(ComposeDataFilePathTest, RegistryDirectoryIsCreatedWhenMissing)
{
    const std::wstring directory = temp.File(L"Lib\\Sub");
    key.SetString(directory);
    EXPECT_EQ(directory + L"\\appatlas.dat", Compose());
    EXPECT_TRUE(Exists(directory));
    EXPECT_EQ(directory + L"\\appatlas.dat", Compose());
}

TEST_F(ComposeDataFilePathTest, TrailingBackslashGivesTwoAndNoExtraDirectory)
{
    const std::wstring directory = temp.File(L"Lib");
    key.SetString(directory + L"\\");
    // The value's own trailing backslash and the appended separator give two in a row. Lib is
    // created but stays empty, with no extra subdirectory inside it.
    EXPECT_EQ(directory + L"\\\\appatlas.dat", Compose());
    EXPECT_TRUE(IsEmptyDirectory(directory));
}

TEST_F(ComposeDataFilePathTest, EmptyValueGivesTheBareFileNameAndCreatesNothing)
{
    CurrentDirectory cwd(temp.File(L"cwd"));
    key.SetRaw(REG_SZ, L"", 0);
    // A zero-byte string gives an empty directory, leaving only the separator and the file name,
    // and nothing is created in the current directory.
    EXPECT_EQ(L"\\appatlas.dat", Compose());
    EXPECT_TRUE(IsEmptyDirectory(temp.File(L"cwd")));
}

TEST_F(ComposeDataFilePathTest, UnusableValuesFallBackToDataBesideTheModule)
{
    const std::wstring fallback = temp.File(L"Data");
    const DWORD number = 7;
    // The 260-character name alone makes the value too long, whatever the length of the temporary
    // path in front of it.
    const std::wstring tooLong = temp.File(std::wstring(260, L'x'));
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"missing", [] {}},
        {"REG_DWORD", [&] { key.SetRaw(REG_DWORD, &number, sizeof number); }},
        {"260 characters", [&] { key.SetString(tooLong); }},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(fallback + L"\\appatlas.dat", Compose()) << c.name;
        EXPECT_TRUE(Exists(fallback)) << c.name;
        // Removing the fallback between cases makes each case prove that it created the directory
        // itself.
        RemoveDirectoryW(fallback.c_str());
    }
}

TEST_F(ComposeDataFilePathTest, ExpandStringIsCreatedLiterallyBelowTheCurrentDirectory)
{
    CurrentDirectory cwd(temp.File(L"cwd"));
    SetEnvironmentVariableW(L"AAT_NOT_EXPANDED", L"expanded");
    key.SetString(L"%AAT_NOT_EXPANDED%\\d", REG_EXPAND_SZ);
    EXPECT_EQ(L"%AAT_NOT_EXPANDED%\\d\\appatlas.dat", Compose());
    SetEnvironmentVariableW(L"AAT_NOT_EXPANDED", nullptr);
    // The value was taken literally: the directory named with percent signs exists below cwd, and
    // none is named after the variable's value.
    EXPECT_TRUE(Exists(temp.File(L"cwd\\%AAT_NOT_EXPANDED%\\d")));
    EXPECT_FALSE(Exists(temp.File(L"cwd\\expanded")));
}

TEST_F(ComposeDataFilePathTest, FailedCreationStillComposesThePath)
{
    WriteBytes(temp.File(L"file"), "x");
    // One path runs through a plain file and the other names a server that does not resolve;
    // neither can be created, yet both still compose.
    const std::wstring cases[] = {temp.File(L"file\\sub"), L"\\\\aat-no-such-server\\share"};
    for (const std::wstring& directory : cases) {
        key.SetString(directory);
        EXPECT_EQ(directory + L"\\appatlas.dat", Compose());
    }
    EXPECT_FALSE(Exists(temp.File(L"file\\sub")));
}

TEST_F(ComposeDataFilePathTest, FromVersionSixOnNewDirectoriesKeepTheirAccessList)
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExW(&version));
    // Below version 6 the access list is rewritten, and this in-process case does not cover that
    // path.
    ASSERT_GE(version.dwMajorVersion, 6u) << "the XP behaviour runs in a child process of its own";

    const std::wstring reference = temp.File(L"reference");
    ASSERT_TRUE(CreateDirectoryW(reference.c_str(), nullptr));
    const std::wstring directory = temp.File(L"made");
    key.SetString(directory);
    Compose();

    const DaclSnapshot expected = ReadDacl(reference);
    const DaclSnapshot got = ReadDacl(directory);
    ASSERT_TRUE(expected.Read);
    ASSERT_TRUE(got.Read);
    // A directory made through the key ends up with the same entries as one made by
    // CreateDirectoryW with default security.
    EXPECT_EQ(expected.Entries, got.Entries);

    // Applying the list explicitly succeeds, and the entries read back still match the reference
    // directory.
    EXPECT_EQ(S_OK, ApplyDataDirectoryAcl(directory));
    EXPECT_EQ(expected.Entries, ReadDacl(directory).Entries);
}

}  // namespace

}  // namespace appatlas
