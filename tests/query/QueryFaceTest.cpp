// The query face as a host sees it: appatlas.dll loaded with LoadLibraryW and
// called through the public header only.

#include <appatlas.h>

#include "FileFixtures.h"
#include "ProductDll.h"
#include "StackThread.h"
#include "TempDirectory.h"
#include "LibraryDocumentBuilder.h"
#include "library/LibraryFileBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <malloc.h>
#include <string>

namespace appatlas {

namespace {

// The record as hosts of each architecture's compilers lay it out: eleven
// 32-bit fields on x86; on x64 the seven pointers are 8 bytes wide and
// aligned, which pads after Id and after Reserved.
#if defined(_WIN64)
static_assert(sizeof(ProcessLibInfo) == 80, "record size");
static_assert(offsetof(ProcessLibInfo, Name) == 8, "record layout");
static_assert(offsetof(ProcessLibInfo, Path) == 32, "record layout");
static_assert(offsetof(ProcessLibInfo, Reserved) == 40, "record layout");
static_assert(offsetof(ProcessLibInfo, CompanyName) == 48, "record layout");
static_assert(offsetof(ProcessLibInfo, ProcessType) == 72, "record layout");
static_assert(offsetof(ProcessLibInfo, CanClose) == 76, "record layout");
#else
static_assert(sizeof(ProcessLibInfo) == 44, "eleven 32-bit fields");
static_assert(offsetof(ProcessLibInfo, Name) == 4, "record layout");
static_assert(offsetof(ProcessLibInfo, Path) == 16, "record layout");
static_assert(offsetof(ProcessLibInfo, Reserved) == 20, "record layout");
static_assert(offsetof(ProcessLibInfo, CompanyName) == 24, "record layout");
static_assert(offsetof(ProcessLibInfo, ProcessType) == 36, "record layout");
static_assert(offsetof(ProcessLibInfo, CanClose) == 40, "record layout");
#endif

// A library that loads: one item, one entry in each table.
LibraryDocumentBuilder OneApp()
{
    return LibraryDocumentBuilder()
        .Path(1, "Vendor\\App")
        .Company(1, "Vendor")
        .Signer(1, "Vendor Inc")
        .Group("app.exe")
        .Item(1, {{"DisplayName", "App"}});
}

class QueryFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.Loaded());
        ASSERT_NE(nullptr, module.create);
        ASSERT_NE(nullptr, module.destroy);
        query = module.create(APPATLAS_QUERY_VERSION);
        ASSERT_NE(nullptr, query);
    }
    void TearDown() override { module.destroy(query); }

    std::wstring Library(const std::wstring& name, const std::string& bytes)
    {
        const std::wstring path = temp.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    ProductDll module;
    TempDirectory temp;
    IProcessLibQuery* query = nullptr;
};

TEST_F(QueryFace, ExportsResolveByNameAndByOrdinalAlike)
{
    const std::pair<const char*, WORD> exports[] = {{"CreateUpdateHelper", 1}, {"a", 2}, {"b", 3}};
    for (const auto& e : exports) {
        FARPROC byName = GetProcAddress(module.Module().Handle(), e.first);
        EXPECT_NE(nullptr, byName) << e.first;
        EXPECT_EQ(reinterpret_cast<void*>(byName),
                  reinterpret_cast<void*>(GetProcAddress(module.Module().Handle(), MAKEINTRESOURCEA(e.second))))
            << e.first;
    }
}

TEST_F(QueryFace, CreateAcceptsOnlyVersionOne)
{
    for (int version : {0, 2, -1, 0x10001}) EXPECT_EQ(nullptr, module.create(version)) << version;
    module.destroy(nullptr);
    query->FreeProcessInfo(nullptr);
}

TEST_F(QueryFace, InitRefusesFilesThatDoNotLoad)
{
    std::string compat2 = OneApp().File(0x21, 2);
    std::string badMagic = OneApp().File(0x21, 0);
    badMagic[3] = 'X';
    std::string method2 = OneApp().File(0x21, 0);
    method2[44] = 2;
    struct Case {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"compat2.dat", compat2},
        {L"magic.dat", badMagic},
        {L"method2.dat", method2},
        {L"notxml.dat", BuildLibraryFile("not xml", 0x21, 0)},
        {L"empty.dat", BuildLibraryFile("", 0x21, 0)},
        {L"nosigners.dat", BuildLibraryFile("<ProcessLib><Paths><p id='1' value='x'/></Paths></ProcessLib>", 1, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(0, query->Init(Library(c.name, c.bytes).c_str())) << c.name;
    EXPECT_EQ(0, query->Init(L""));
    EXPECT_EQ(0, query->Init(temp.File(L"missing.dat").c_str()));
    EXPECT_EQ(0, query->Init(temp.Path().c_str()));

    // None of the failures sticks: a good file loads afterwards, and compat
    // level 1 is still accepted.
    EXPECT_NE(0, query->Init(Library(L"good.dat", OneApp().File(0x21, 1)).c_str()));
}

// Documents nested 300,000 levels deep or with 100,000 attributes on one
// element would overflow a host thread's stack or hold Init for minutes;
// they fail like any bad file, on the caller's own small stack.
TEST_F(QueryFace, HostileDocumentsFailLikeAnyBadFileOnASmallStack)
{
    std::string deep, wide = "<e";
    for (int i = 0; i < 300000; ++i) deep += "<e>";
    for (int i = 0; i < 100000; ++i) wide += " a" + std::to_string(i) + "='1'";
    wide += "/>";
    const auto inPaths = [](const std::string& filler) {
        return std::string("<ProcessLib><Paths><p id='1' value='a'>") + filler + "</p></Paths></ProcessLib>";
    };
    const std::wstring deepPath = Library(L"deep.dat", BuildLibraryFile(inPaths(deep), 0x21, 0));
    const std::wstring widePath = Library(L"wide.dat", BuildLibraryFile(inPaths(wide), 0x21, 0));
    const std::wstring goodPath = Library(L"good.dat", OneApp().File(0x21, 0));
    int results[3] = {-1, -1, -1};
    ASSERT_TRUE(RunOnStack(64 * 1024, [&] {
        results[0] = query->Init(deepPath.c_str());
        results[1] = query->Init(widePath.c_str());
        results[2] = query->Init(goodPath.c_str());
    }));
    EXPECT_EQ(0, results[0]);
    EXPECT_EQ(0, results[1]);
    EXPECT_EQ(1, results[2]);
}

TEST_F(QueryFace, FirstSuccessfulLoadIsFinal)
{
    const std::wstring good = Library(L"good.dat", OneApp().File(0x00, 0));
    EXPECT_EQ(1, query->Init(good.c_str()));
    EXPECT_EQ(1, query->Init(temp.File(L"missing.dat").c_str()));
    EXPECT_EQ(1, query->Init(nullptr));
    EXPECT_EQ(1, query->Init(L""));
    DeleteFileW(good.c_str());
    EXPECT_EQ(1, query->Init(good.c_str()));
}

TEST_F(QueryFace, QueriesWithBadArgumentsReturnZeroAndLeaveTheOutArgument)
{
    ASSERT_EQ(1, query->Init(Library(L"good.dat", OneApp().File(0x77, 0)).c_str()));
    ProcessLibInfo* const sentinel = reinterpret_cast<ProcessLibInfo*>(0x1234);
    ProcessLibInfo* info = sentinel;
    EXPECT_EQ(0, query->QueryProcessInfo(nullptr, &info));
    EXPECT_EQ(0, query->QueryProcessInfo(nullptr, nullptr));
    EXPECT_EQ(0, query->QueryProcessInfo(L"", &info));
    EXPECT_EQ(0, query->QueryProcessInfo(L"C:\\nowhere\\unknown.exe", &info));
    EXPECT_EQ(sentinel, info);
}

// A library whose app.exe in Vendor\\App names a company and a signer that
// no table holds.
LibraryDocumentBuilder KnownApp()
{
    return LibraryDocumentBuilder()
        .Path(1, "Vendor\\App")
        .Company(1, "Vendor")
        .Signer(1, "Vendor Inc")
        .Group("app.exe")
        .Item(7, {1, 99, -1}, {{"DisplayName", "App"}, {"SoftId", "soft"}, {"CanClose", 1}});
}
const wchar_t kKnownExe[] = L"C:\\nowhere\\Vendor\\App\\app.exe";

// Bytes in use on the C runtime's heap, which the module and this test share.
size_t HeapInUse()
{
    size_t used = 0;
    _HEAPINFO entry = {};
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY) used += entry._size;
    return used;
}

TEST_F(QueryFace, RecordsOutliveTheQueryObject)
{
    IProcessLibQuery* other = module.create(1);
    ASSERT_NE(nullptr, other);
    ASSERT_EQ(1, other->Init(Library(L"good.dat", KnownApp().File(0x10, 0)).c_str()));
    ProcessLibInfo* info = nullptr;
    ASSERT_EQ(1, other->QueryProcessInfo(kKnownExe, &info));
    ASSERT_NE(nullptr, info);
    module.destroy(other);

    // Every field still reads after its object is gone; ids that name no
    // entry give empty texts; any object releases the record.
    EXPECT_EQ(7, info->Id);
    EXPECT_STREQ(L"app.exe", info->Name);
    EXPECT_STREQ(L"App", info->DisplayName);
    EXPECT_STREQ(L"Vendor\\App", info->Path);
    EXPECT_EQ(0, info->Reserved);
    EXPECT_STREQ(L"", info->CompanyName);
    EXPECT_STREQ(L"", info->SignName);
    EXPECT_STREQ(L"soft", info->SoftId);
    EXPECT_EQ(1, info->CanClose);
    query->FreeProcessInfo(info);
}

TEST_F(QueryFace, PlainYesNoQueriesAllocateNothing)
{
    ASSERT_EQ(1, query->Init(Library(L"good.dat", KnownApp().File(0x10, 0)).c_str()));
    ASSERT_EQ(1, query->QueryProcessInfo(kKnownExe, nullptr));
    const size_t before = HeapInUse();
    ASSERT_NE(0u, before) << "the heap walk sees the module's allocations";
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(1, query->QueryProcessInfo(kKnownExe, nullptr));
    EXPECT_EQ(before, HeapInUse());
}

// With no data file at the default location (Data beside a copy of the
// module), queries fail, each releasing its attempt's context; an Init with
// an empty path fails too, and the next query tries the default location,
// where a library put there since is found.
TEST(QueryFaceDefaultLocation, QueriesRetryTheDefaultLocationUntilALibraryLoads)
{
    TempDirectory temp;
    const ProductDll module(ProductDll::CopyInto(temp.Path()));
    ASSERT_TRUE(module.Loaded());
    IProcessLibQuery* query = module.create(APPATLAS_QUERY_VERSION);
    ASSERT_NE(nullptr, query);

    EXPECT_EQ(0, query->QueryProcessInfo(kKnownExe, nullptr));
    const size_t before = HeapInUse();
    for (int i = 0; i < 200; ++i) EXPECT_EQ(0, query->QueryProcessInfo(kKnownExe, nullptr));
    EXPECT_EQ(before, HeapInUse()) << "failed attempts must not pile up contexts";

    EXPECT_EQ(0, query->Init(L""));
    WriteBytes(temp.File(L"Data\\appatlas.dat"), KnownApp().File(0x42, 0));
    EXPECT_EQ(1, query->QueryProcessInfo(kKnownExe, nullptr));
    EXPECT_EQ(1, query->Init(nullptr));
    module.destroy(query);
}

TEST_F(QueryFace, MethodsSitInTheirVtableSlots)
{
    // A host built by another compiler calls by slot: 0 Init, 1 Query, 2 Free.
    using InitFn = int(__stdcall*)(IProcessLibQuery*, const wchar_t*);
    using QueryFn = int(__stdcall*)(IProcessLibQuery*, const wchar_t*, ProcessLibInfo**);
    using FreeFn = void(__stdcall*)(IProcessLibQuery*, ProcessLibInfo*);
    void** slots = *reinterpret_cast<void***>(query);
    const std::wstring good = Library(L"good.dat", OneApp().File(0x10, 0));
    EXPECT_EQ(0, reinterpret_cast<InitFn>(slots[0])(query, L""));
    EXPECT_EQ(1, reinterpret_cast<InitFn>(slots[0])(query, good.c_str()));
    EXPECT_EQ(0, reinterpret_cast<QueryFn>(slots[1])(query, nullptr, nullptr));
    reinterpret_cast<FreeFn>(slots[2])(query, nullptr);
}

TEST_F(QueryFace, RelativePathIsResolvedAgainstTheHostDirectoryOnly)
{
    // The file is looked for, and opened, beside the executable; a file of
    // that name in the current directory plays no part.
    const std::wstring name = L"rel-" + std::to_wstring(GetCurrentProcessId()) + L".dat";
    const std::wstring besideExe = TestBinaryDirectory() + L"\\" + name;
    const std::string bytes = OneApp().File(0x42, 0);
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(temp.Path().c_str()));

    WriteBytes(temp.File(name), bytes);
    EXPECT_EQ(0, query->Init(name.c_str())) << "only in the current directory";
    DeleteFileW(temp.File(name).c_str());
    WriteBytes(besideExe, bytes);
    EXPECT_EQ(1, query->Init(name.c_str())) << "only beside the executable";

    DeleteFileW(besideExe.c_str());
    SetCurrentDirectoryW(previous);
}

}  // namespace

}  // namespace appatlas
