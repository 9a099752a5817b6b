// A wintrust.dll beside the host that would answer every signature check
// differently (the recording double, which trusts nothing): the module must
// take the system's own, so signed files keep their signer. Under Wine the
// test runs with wintrust=n,b, which would prefer the planted file were it
// ever looked for by name.
#include "identify/FileSignerName.h"

#include "IdentifyFixtures.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

std::wstring OwnDirectory()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    return directory.substr(0, directory.find_last_of(L'\\'));
}

TEST(PlantedWintrust, TheSystemFolderAnswersNotTheFileBesideTheHost)
{
    const std::wstring planted = OwnDirectory() + L"\\wintrust.dll";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(planted.c_str())) << "the build plants the double here";

    TempDirectory temp;
    const std::wstring path = temp.File(L"signed.exe");
    CopyFixture(L"signed.exe", path);
    // Also from the current directory, the search order's other early stop.
    ASSERT_TRUE(SetCurrentDirectoryW(OwnDirectory().c_str()));

    EXPECT_EQ(L"AppAtlas Test Signer", GetFileSignerName(path.c_str()));
    EXPECT_EQ(nullptr, GetModuleHandleW(planted.c_str()));
}

}  // namespace

}  // namespace appatlas
