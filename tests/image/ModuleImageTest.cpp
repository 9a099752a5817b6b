// What a shipped appatlas.dll image promises its hosts, read from the file
// on Linux itself, so that each architecture's product is checked also on
// machines where Wine cannot run it. The image and its architecture come
// from the environment: APPATLAS_IMAGE and APPATLAS_IMAGE_ARCH (x86, x64).

#include "PeImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace appatlas {

namespace {

// One row per architecture the test knows. Machine and magic are compared with what PeImage reads
// from the COFF and optional headers.
struct Expected {
    const char* arch;
    uint16_t machine;
    uint16_t magic;
    // The x86 DLL is the one loaded by Windows XP hosts.
    bool runsOnXp;
};

// SetUp picks the row whose arch equals APPATLAS_IMAGE_ARCH exactly, so "x86" and "x64" are the
// only values accepted, and case matters.
const Expected kArchitectures[] = {
    {"x86", PeImage::kMachineI386, PeImage::kPe32Magic, true},
    {"x64", PeImage::kMachineAmd64, PeImage::kPe32PlusMagic, false},
};

// Returns an empty string for an unset variable. An unset APPATLAS_IMAGE_ARCH then matches no row,
// and an unset APPATLAS_IMAGE makes FromFile fail to open the empty path and throw.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

class ModuleImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string arch = Environment("APPATLAS_IMAGE_ARCH");
        for (const Expected& e : kArchitectures) {
            // There is no break: the names in the table differ, so at most one row matches.
            if (arch == e.arch) expected = &e;
        }
        // A fatal failure in SetUp keeps gtest from running the test body, so each test may use
        // expected and image without a check.
        ASSERT_NE(nullptr, expected) << "APPATLAS_IMAGE_ARCH names no known architecture: '" << arch << "'";
        // PeImage has no default constructor, so the fixture holds it by pointer and fills it
        // here. ASSERT_NO_THROW turns a missing file or a malformed image into a test failure
        // instead of an escaped exception.
        ASSERT_NO_THROW(image.reset(new PeImage(PeImage::FromFile(Environment("APPATLAS_IMAGE")))));
    }

    const Expected* expected = nullptr;
    std::unique_ptr<PeImage> image;
};

TEST_F(ModuleImage, IsADllOfItsArchitecture)
{
    EXPECT_EQ(expected->machine, image->Machine());
    EXPECT_EQ(expected->magic, image->OptionalMagic());
    // kFileDll is bit 0x2000 of the COFF characteristics. Only that bit is tested, whatever the
    // others hold.
    EXPECT_TRUE(image->Characteristics() & PeImage::kFileDll);
}

TEST_F(ModuleImage, ImportsOnlySystemDlls)
{
    // The runtime is linked statically: no compiler runtime DLL may appear,
    // and wintrust.dll is bound at run time rather than imported.
    const std::set<std::string> allowed = {"KERNEL32.DLL", "MSVCRT.DLL",  "SHLWAPI.DLL",  "ADVAPI32.DLL",
                                           "VERSION.DLL",  "CRYPT32.DLL", "IMAGEHLP.DLL", "USER32.DLL"};
    const auto imports = image->Imports();
    // An image without an import directory gives an empty map, which the loop below would pass
    // without a single check.
    ASSERT_FALSE(imports.empty());
    // Imports upper-cases each DLL name, so the allowed set is written in upper case and a DLL
    // imported as kernel32.dll still matches.
    for (const auto& dll : imports) EXPECT_TRUE(allowed.count(dll.first)) << "imports " << dll.first;
}

TEST_F(ModuleImage, ImportsNothingNewerThanXp)
{
    // Only the row marked runsOnXp is checked, so the x64 image reports this test as skipped
    // rather than passed.
    if (!expected->runsOnXp) GTEST_SKIP() << expected->arch << " is not built for Windows XP hosts";
    // Kernel entry points that Windows XP SP3 does not have, and that a
    // toolchain pulls in most easily.
    const std::set<std::string> newerThanXp = {"GetTickCount64",
                                               "InitOnceExecuteOnce",
                                               "InitOnceBeginInitialize",
                                               "InitOnceComplete",
                                               "InitializeSRWLock",
                                               "AcquireSRWLockExclusive",
                                               "AcquireSRWLockShared",
                                               "ReleaseSRWLockExclusive",
                                               "ReleaseSRWLockShared",
                                               "TryAcquireSRWLockExclusive",
                                               "InitializeConditionVariable",
                                               "SleepConditionVariableCS",
                                               "SleepConditionVariableSRW",
                                               "WakeConditionVariable",
                                               "WakeAllConditionVariable",
                                               "FlsAlloc",
                                               "FlsFree",
                                               "FlsGetValue",
                                               "FlsSetValue",
                                               "InitializeCriticalSectionEx",
                                               "CreateEventExW",
                                               "CreateMutexExW",
                                               "CreateSemaphoreExW",
                                               "GetFileInformationByHandleEx",
                                               "SetFileInformationByHandle",
                                               "GetFinalPathNameByHandleW",
                                               "CreateSymbolicLinkW",
                                               "LocaleNameToLCID",
                                               "LCIDToLocaleName",
                                               "GetLocaleInfoEx",
                                               "CompareStringEx",
                                               "LCMapStringEx",
                                               "GetUserDefaultLocaleName",
                                               "QueryFullProcessImageNameW",
                                               "CancelIoEx",
                                               "GetQueuedCompletionStatusEx",
                                               "GetSystemTimePreciseAsFileTime",
                                               "GetCurrentProcessorNumber",
                                               "RaiseFailFastException",
                                               "GetThreadId",
                                               "GetErrorMode",
                                               "CreateThreadpoolWork",
                                               "WaitOnAddress",
                                               "GetCurrentPackageId",
                                               "GetDynamicTimeZoneInformation",
                                               "RegGetValueW",
                                               "RegDeleteTreeW",
                                               "RegSetKeyValueW",
                                               "RegOpenKeyTransactedW"};
    // The map returned by Imports is a temporary, and the range-for keeps it alive for the whole
    // loop.
    for (const auto& dll : image->Imports()) {
        for (const std::string& name : dll.second) {
            // Imports by ordinal appear as "#n" and so never match the set. The message reads
            // DLL!function.
            EXPECT_FALSE(newerThanXp.count(name)) << dll.first << "!" << name;
            // XP's msvcrt.dll has none of the bounds-checked *_s functions.
            if (dll.first == "MSVCRT.DLL") {
                // Flags an msvcrt import whose name is longer than two characters and ends in
                // "_s". For example, "strcpy_s" (8 characters, last two "_s") is flagged, but "_s"
                // alone is not.
                EXPECT_FALSE(name.size() > 2 && name.compare(name.size() - 2, 2, "_s") == 0) << "msvcrt!" << name;
            }
        }
    }
}

TEST_F(ModuleImage, ExportsByPlainNameAtFixedOrdinals)
{
    const auto exports = image->Exports();
    const std::pair<const char*, unsigned> fixed[] = {{"CreateUpdateHelper", 1}, {"a", 2}, {"b", 3}};
    for (const auto& f : fixed) {
        // The ASSERT comes before at() because at() throws on a missing key, and stopping here
        // gives a readable failure instead.
        ASSERT_TRUE(exports.count(f.first)) << f.first;
        EXPECT_EQ(f.second, exports.at(f.first)) << f.first;
    }
    for (const auto& e : exports) {
        // A name carrying '@', as decorated stdcall names do with their argument byte count, fails
        // here.
        EXPECT_EQ(std::string::npos, e.first.find('@')) << "decorated export " << e.first;
        // Ordinal 1 belongs to CreateUpdateHelper and nothing else.
        if (e.second == 1) {
            // Exports maps name to ordinal, so a second name sharing ordinal 1 shows up as an
            // extra entry with value 1 and fails this check.
            EXPECT_EQ("CreateUpdateHelper", e.first);
        }
    }
}

TEST(PeImageReader, RefusesWhatIsNotAnImage)
{
    // Passes the MZ and PE checks and then runs out. Two bytes of "MZ" and 0x3A zeros fill 0x3C
    // bytes, and the next four bytes set the PE header offset to 0x40. "PE\0\0" sits at 0x40, and
    // the first COFF field at 0x44 lies just past the end of the 0x44-byte string.
    const std::string truncatedPe = std::string("MZ") + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8);
    // The empty string fails the first read at offset 0, and "MZ" alone fails when the PE offset
    // is read at 0x3C. The 64 'x' bytes have no MZ mark.
    for (const std::string& bytes : {std::string(), std::string("MZ"), std::string(64, 'x'), truncatedPe}) {
        EXPECT_THROW(PeImage{bytes}, std::runtime_error) << bytes.size() << " bytes";
    }
}

}  // namespace

}  // namespace appatlas
