// appatlas.dll as a host process sees it: loading from the data directory
// with no Init call, and what "appatlas-cli where" reports.

#include "EnvironmentVariable.h"
#include "FileFixtures.h"
#include "JsonValue.h"
#include "HostDirectory.h"
#include "TestRegistryKey.h"
#include "platform/UniqueResource.h"
#include "LibraryDocumentBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace appatlas {

namespace {

// Wine's per-program Windows version, for as long as the object lives.
class WindowsVersionFor {
public:
    WindowsVersionFor(const std::wstring& program, const wchar_t* version)
        : path_(L"Software\\Wine\\AppDefaults\\" + program)
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.Receive(),
                            nullptr) == ERROR_SUCCESS)
            RegSetValueExW(key_.Get(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                           DWORD((wcslen(version) + 1) * sizeof(wchar_t)));
    }
    ~WindowsVersionFor()
    {
        key_.Reset();
        RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
    }
    WindowsVersionFor(const WindowsVersionFor&) = delete;
    WindowsVersionFor& operator=(const WindowsVersionFor&) = delete;

private:
    std::wstring path_;
    UniqueRegKey key_;
};

void CopyFromBin(const std::wstring& name, const std::wstring& to)
{
    ASSERT_TRUE(CopyFileW((TestBinaryDirectory() + L"\\" + name).c_str(), to.c_str(), FALSE));
}

TEST(ProductProcess, QueryWithoutInitLoadsFromDataBesideTheModule)
{
    HostDirectory host;
    // The module lies apart from the host, so "beside the module" and
    // "beside the host" are different directories.
    ASSERT_TRUE(CreateDirectoryW(host.File(L"lib").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(host.File(L"lib\\Data").c_str(), nullptr));
    CopyFromBin(L"appatlas.dll", host.File(L"lib\\appatlas.dll"));
    // The item is installed in the host's own directory, by its name.
    std::wstring directory = host.File(L"envhost.exe");
    directory.erase(directory.rfind(L'\\'));
    const std::string directoryName(directory.begin() + directory.rfind(L'\\') + 1, directory.end());
    WriteBytes(host.File(L"lib\\Data\\appatlas.dat"),
               LibraryDocumentBuilder()
                   .Path(1, directoryName)
                   .Company(1, "Vendor")
                   .Signer(1, "Vendor Inc")
                   .Group("envhost.exe")
                   .Item(7, {{"DisplayName", "Env Host"}, {"PathIndex", 1}})
                   .File(0x33, 0));

    const std::wstring query =
        L"query " + Quote(host.File(L"lib\\appatlas.dll")) + L" " + Quote(host.File(L"envhost.exe"));
    // The same library named explicitly must be found first; without that
    // the default location cannot be told from a failed match.
    auto control = host.Run(query + L" " + Quote(host.File(L"lib\\Data\\appatlas.dat")));
    ASSERT_EQ(L"1", control[L"init"]);
    ASSERT_EQ(L"1", control[L"known"]) << "the control query must find the executable";

    auto values = host.Run(query);
    EXPECT_EQ(L"1", values[L"known"]);
    EXPECT_EQ(L"7", values[L"id"]);
    EXPECT_EQ(L"Env Host", values[L"display"]);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(host.File(L"Data").c_str()));
}

class WhereCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyFromBin(L"appatlas-cli.exe", temp.File(L"appatlas-cli.exe"));
        CopyFromBin(L"appatlas.dll", temp.File(L"appatlas.dll"));
    }
    ChildResult Where(const std::wstring& options = L"")
    {
        ChildResult result = RunChild(Quote(temp.File(L"appatlas-cli.exe")) + L" where" + options);
        std::string out;
        for (char c : result.Out)
            if (c != '\r') out += c;
        result.Out = out;
        return result;
    }

    TempDirectory temp;
};

TEST_F(WhereCommand, DefaultsAndTheDataDirectoryBesideTheModule)
{
    const ChildResult result = Where();
    const std::wstring data = temp.File(L"Data");
    EXPECT_EQ(0u, result.ExitCode) << result.Err;
    EXPECT_EQ("RegistryKey: HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Quillo\n"
              "ProductName: Quillo\n"
              "ThirdBrandingName: TrovaRecycle\n"
              "DataDirectory: " +
                  std::string(data.begin(), data.end()) +
                  "\n"
                  "DataDirectoryExists: no\n"
                  "DataFile: " +
                  std::string(data.begin(), data.end()) +
                  "\\appatlas.dat\n"
                  "DataFileExists: no\n",
              result.Out);
    // A question changes nothing: the missing directory stays missing.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(data.c_str()));

    ASSERT_TRUE(CreateDirectoryW(data.c_str(), nullptr));
    WriteBytes(temp.File(L"Data\\appatlas.dat"), "x");
    const ChildResult json = Where(L" --json");
    EXPECT_EQ(0u, json.ExitCode) << json.Err;
    const JsonValue parsed = JsonValue::Parse(json.Out);
    EXPECT_EQ(data, parsed["DataDirectory"].Text());
    EXPECT_TRUE(parsed["DataDirectoryExists"].Boolean());
    EXPECT_EQ(data + L"\\appatlas.dat", parsed["DataFile"].Text());
    EXPECT_TRUE(parsed["DataFileExists"].Boolean());
    EXPECT_EQ(L"Quillo", parsed["ProductName"].Text());
}

// On a system older than major version 6 a prepared data directory would
// also receive an access list; asking where it is must not create it there
// either.
TEST_F(WhereCommand, CreatesNothingWhereTheModuleSeesWindowsXp)
{
    TestRegistryKey key;
    EnvironmentVariable oemKey(L"BRANDHUB_KEY", key.Name());
    CopyFromBin(L"oem\\on\\brandhub.dll", temp.File(L"brandhub.dll"));
    key.SetString(temp.File(L"Deep\\Lib"));
    // Wine reports Windows XP to executables of this name; a name of this
    // test's own leaves tools run by other tests alone.
    WindowsVersionFor xp(L"appatlas-cli-xp.exe", L"winxp");
    CopyFromBin(L"appatlas-cli.exe", temp.File(L"appatlas-cli-xp.exe"));

    const ChildResult result = RunChild(Quote(temp.File(L"appatlas-cli-xp.exe")) + L" where --json");
    EXPECT_EQ(0u, result.ExitCode) << result.Err;
    const JsonValue parsed = JsonValue::Parse(result.Out);
    EXPECT_EQ(temp.File(L"Deep\\Lib"), parsed["DataDirectory"].Text());
    EXPECT_FALSE(parsed["DataDirectoryExists"].Boolean());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp.File(L"Deep").c_str()));
}

TEST_F(WhereCommand, OemBrandingAndItsRegistryValue)
{
    TestRegistryKey key;
    EnvironmentVariable oemKey(L"BRANDHUB_KEY", key.Name());
    CopyFromBin(L"oem\\on\\brandhub.dll", temp.File(L"brandhub.dll"));
    key.SetString(temp.File(L"Lib"));

    const ChildResult result = Where();
    EXPECT_EQ(0u, result.ExitCode) << result.Err;
    const std::wstring keyPath = key.Path();
    const std::wstring data = temp.File(L"Lib");
    EXPECT_EQ("RegistryKey: HKEY_LOCAL_MACHINE\\" + std::string(keyPath.begin(), keyPath.end()) + "\n" +
                  "ProductName: OemProduct\nThirdBrandingName: OemThird\nDataDirectory: " +
                  std::string(data.begin(), data.end()) + "\nDataDirectoryExists: no\nDataFile: " +
                  std::string(data.begin(), data.end()) + "\\appatlas.dat\nDataFileExists: no\n",
              result.Out);
}

// An installer of the x86 product writes DataPath into the registry's
// 32-bit view. The module of either architecture reads that view, so an
// x86 and an x64 host of one installation load and update one library.
TEST_F(WhereCommand, DataPathInThe32BitViewIsTheLibraryThatLoadsAndUpdates)
{
    TestRegistryKey key;
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    if (sizeof(void*) == 8 || wow64) {
        // 64-bit Windows: the value is in the 32-bit view only.
        UniqueRegKey native;
        EXPECT_EQ(ERROR_FILE_NOT_FOUND,
                  RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.Path().c_str(), 0, KEY_READ | KEY_WOW64_64KEY,
                                native.Receive()));
    }
    EnvironmentVariable oemKey(L"BRANDHUB_KEY", key.Name());
    CopyFromBin(L"oem\\on\\brandhub.dll", temp.File(L"brandhub.dll"));
    const std::wstring data = temp.File(L"Lib");
    key.SetString(data);
    ASSERT_TRUE(CreateDirectoryW(data.c_str(), nullptr));
    const auto library = [](const char* display) {
        return LibraryDocumentBuilder()
            .Path(1, "Tool")
            .Company(1, "Vendor")
            .Signer(1, "Vendor Inc")
            .Group("tool.exe")
            .Item(3, {{"DisplayName", display}, {"PathIndex", 1}})
            .File(0x33, 0);
    };
    WriteBytes(temp.File(L"Lib\\appatlas.dat"), library("Tool 1"));
    WriteBytes(temp.File(L"new.dat"), library("Tool 2"));
    const std::wstring cli = Quote(temp.File(L"appatlas-cli.exe"));
    const std::wstring query = cli + L" query C:\\Programs\\Tool\\tool.exe";

    const JsonValue where = JsonValue::Parse(Where(L" --json").Out);
    EXPECT_EQ(data + L"\\appatlas.dat", where["DataFile"].Text());
    const ChildResult before = RunChild(query);
    EXPECT_EQ(0u, before.ExitCode) << before.Err;
    EXPECT_NE(std::string::npos, before.Out.find("DisplayName: Tool 1")) << before.Out;

    const std::wstring update = temp.File(L"appatlas_2.upd");
    const ChildResult diff = RunChild(cli + L" diff " + Quote(temp.File(L"Lib\\appatlas.dat")) + L" " +
                                      Quote(temp.File(L"new.dat")) + L" " + Quote(update));
    ASSERT_EQ(0u, diff.ExitCode) << diff.Err;
    const ChildResult apply = RunChild(cli + L" apply " + Quote(update));
    EXPECT_EQ(0u, apply.ExitCode) << apply.Out << apply.Err;
    EXPECT_TRUE(ReadBytes(temp.File(L"new.dat")) == ReadBytes(temp.File(L"Lib\\appatlas.dat")))
        << "the data file is not the updated library";
    const ChildResult after = RunChild(query);
    EXPECT_EQ(0u, after.ExitCode) << after.Err;
    EXPECT_NE(std::string::npos, after.Out.find("DisplayName: Tool 2")) << after.Out;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(temp.File(L"Data").c_str()));
}

}  // namespace

}  // namespace appatlas
