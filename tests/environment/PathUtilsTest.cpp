/*
 * Tests the path helpers: splitting off a file name or parent directory, resolving relative paths
 * against the running executable's directory rather than the current directory, combining paths
 * with dot segments, and checking existence. Over-long components and results come back as an
 * empty string, and several cases pin those limits exactly.
 */
#include "environment/PathUtils.h"

#include "FileFixtures.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

// Both slashes and a drive colon end the directory part. A name starting with a dot, or a path
// ending in a separator, gives an empty name. The last five cases pin the limits: 255 characters
// plus ".exe" is kept and 256 plus ".exe" is not; with no dot, 255 characters are kept and 256 are
// not; a 255-character extension also gives empty.
TEST(GetFileNameOfPath, SplitsLikeTheRuntimeSplitterAtAnyPathLength)
{
    // A directory part of any length, even far past MAX_PATH: the name is
    // still taken.
    const std::wstring longDir = L"C:\\" + std::wstring(254, L'd') + L"\\";
    const std::wstring veryLongDir = L"\\\\?\\C:\\" + std::wstring(120, L'd') + L"\\" + std::wstring(200, L'e') + L"\\";
    struct Case {
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Program Files\\App\\Tool.EXE", L"Tool.EXE"},
        {L"C:\\dir\\archive.tar.gz", L"archive.tar.gz"},
        {L"C:tool.exe", L"tool.exe"},
        {L"tool.exe", L"tool.exe"},
        {L"D:/x/y.exe", L"y.exe"},
        {L"\\:x.exe", L"x.exe"},
        {L"/x.exe", L"x.exe"},
        {L"C:\\dir\\", L""},
        {L"D:/dir/.profile", L""},
        {L"C:\\dir.d\\noext", L"noext"},
        {L"", L""},
        {longDir + L"a.exe", L"a.exe"},
        {veryLongDir + L"appatlas_1.upd", L"appatlas_1.upd"},
        {L"C:\\" + std::wstring(255, L'n') + L".exe", std::wstring(255, L'n') + L".exe"},
        {L"C:\\" + std::wstring(256, L'n') + L".exe", L""},
        {L"C:\\x" + std::wstring(254, L'e'), L"x" + std::wstring(254, L'e')},
        {L"C:\\x" + std::wstring(255, L'e'), L""},
        {L"C:\\x." + std::wstring(255, L'e'), L""},
    };
    // The size is streamed so that a failing case can be told apart even when its path is too long
    // to read.
    for (const Case& c : cases) EXPECT_EQ(c.expected, GetFileNameOfPath(c.path)) << c.path.size();
}

TEST(GetParentDirectory, RemovesTheLastComponentOnly)
{
    EXPECT_EQ(L"C:\\App", GetParentDirectory(L"C:\\App\\host.exe"));
    // A drive root has no parent and gives empty rather than "C:".
    EXPECT_EQ(L"", GetParentDirectory(L"C:\\"));
    EXPECT_EQ(L"", GetParentDirectory(L"host.exe"));
    EXPECT_EQ(L"", GetParentDirectory(L""));
    // A last component of 257 characters makes the whole call fail with empty, not return "C:".
    EXPECT_EQ(L"", GetParentDirectory(L"C:\\" + std::wstring(257, L'x')));
}

TEST(HostExecutable, IsThisTestProgram)
{
    const std::wstring exe = GetHostExePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(L"environment_tests.exe", GetFileNameOfPath(exe));
    // The host directory must equal the directory the test binaries were built into.
    EXPECT_EQ(TestBinaryDirectory(), GetHostExeDirectory());
}

TEST(ResolvePath, ResolvesRelativePathsAgainstTheHostDirectory)
{
    const std::wstring dir = GetHostExeDirectory();
    const std::wstring parent = GetParentDirectory(dir);
    EXPECT_EQ(dir + L"\\data\\lib.dat", ResolvePath(L"data\\lib.dat"));
    // The ".." is collapsed, so the expected value is built from the host directory's own parent.
    EXPECT_EQ(parent + L"\\lib.dat", ResolvePath(L"..\\lib.dat"));
    EXPECT_EQ(L"D:\\lib.dat", ResolvePath(L"D:\\lib.dat"));
    EXPECT_EQ(L"\\\\server\\share\\x", ResolvePath(L"\\\\server\\share\\x"));
    EXPECT_EQ(L"", ResolvePath(L""));
    // A 300-character relative name makes the result too long, so it fails with empty.
    EXPECT_EQ(L"", ResolvePath(std::wstring(300, L'x')));
}

TEST(CombinePath, ResolvesDotsAndFailsWhenTooLong)
{
    EXPECT_EQ(L"C:\\a\\c", CombinePath(L"C:\\a\\b", L"..\\c"));
    EXPECT_EQ(L"C:\\a\\b\\c", CombinePath(L"C:\\a\\b", L".\\c"));
    // 3 + 200 + 1 + 100 = 304 characters, which is too long, so the result is empty.
    EXPECT_EQ(L"", CombinePath(L"C:\\" + std::wstring(200, L'a'), std::wstring(100, L'b')));
}

TEST(PathExists, SeesFilesAndDirectoriesResolvedAgainstTheHost)
{
    TempDirectory temp;
    WriteBytes(temp.File(L"f.dat"), "x");
    EXPECT_TRUE(PathExists(temp.File(L"f.dat")));
    EXPECT_TRUE(PathExists(temp.Path()));
    EXPECT_FALSE(PathExists(temp.File(L"missing.dat")));
    EXPECT_FALSE(PathExists(L""));
    // Relative to the executable's directory, not the current directory.
    EXPECT_TRUE(PathExists(L"environment_tests.exe"));
    // This holds only while the test executable sits in a directory named bin.
    EXPECT_TRUE(PathExists(L"..\\bin\\environment_tests.exe"));
}

}  // namespace

}  // namespace appatlas
