// The update face as an updater sees it: appatlas.dll loaded with
// LoadLibraryW and called through the public header only. Each test loads
// its own copy of the DLL from a fresh directory, so the "Data" directory
// beside it, where appatlas.dat lives, is the test's own.

#include <appatlas.h>

#include "FileFixtures.h"
#include "ProductDll.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"
#include "platform/UniqueResource.h"
#include "library/LibraryFileBuilder.h"
#include "update/UpdateLock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <thread>
#include <vector>

namespace appatlas {

namespace {

const HRESULT kBadFormat = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
const HRESULT kFileInvalid = HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
const IID kOtherIid = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class UpdateFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.Loaded());
        ASSERT_NE(nullptr, create);
        ASSERT_EQ(S_OK, create(&IID_IUpdateHelper, reinterpret_cast<void**>(&helper)));
    }
    void TearDown() override
    {
        if (helper != nullptr) {
            EXPECT_EQ(0u, helper->Release());
        }
    }

    // appatlas.dat holds the old library; the update file turns it into the
    // new one.
    void Install(bool checksum = true)
    {
        CreateDirectoryW(dataDirectory.c_str(), nullptr);
        WriteBytes(dataFile, oldFile);
        WriteBytes(updatePath, UpdateFile(oldFile, newFile, checksum));
    }

    TempDirectory temp;
    ProductDll module{ProductDll::CopyInto(temp.Path())};
    PFN_APPATLAS_CREATE_UPDATE_HELPER create = module.createUpdate;
    IUpdateHelper* helper = nullptr;

    const std::wstring dataDirectory = temp.File(L"Data");
    const std::wstring dataFile = dataDirectory + L"\\appatlas.dat";
    const std::wstring newDataFile = dataFile + L".0";
    const std::wstring updatePath = temp.File(L"appatlas_1201.upd");
    const std::string oldFile = DataFile(LibraryDocument("app.exe"));
    const std::string newFile = DataFile(LibraryDocument("other.exe"));
};

TEST_F(UpdateFace, FactoryHandsOutOneReferenceForItsTwoIdentifiers)
{
    for (const IID* iid : {&IID_IUpdateHelper, &IID_IUnknown}) {
        IUpdateHelper* object = nullptr;
        ASSERT_EQ(S_OK, create(iid, reinterpret_cast<void**>(&object)));
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(0u, object->Release());
    }
    void* untouched = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(S_FALSE, create(&kOtherIid, &untouched));
    EXPECT_EQ(reinterpret_cast<void*>(0x1234), untouched);
    EXPECT_EQ(E_INVALIDARG, create(&IID_IUpdateHelper, nullptr));
    EXPECT_EQ(E_INVALIDARG, create(nullptr, &untouched));
    EXPECT_EQ(reinterpret_cast<void*>(0x1234), untouched);
}

TEST_F(UpdateFace, QueryInterfaceAndCounts)
{
    EXPECT_EQ(E_INVALIDARG, helper->QueryInterface(IID_IUpdateHelper, nullptr));
    for (const IID* iid : {&IID_IUpdateHelper, &IID_IUnknown}) {
        void* same = nullptr;
        ASSERT_EQ(S_OK, helper->QueryInterface(*iid, &same));
        EXPECT_EQ(static_cast<void*>(helper), same);
        EXPECT_EQ(1u, helper->Release());
    }
    void* none = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, helper->QueryInterface(kOtherIid, &none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(2u, helper->AddRef());
    EXPECT_EQ(1u, helper->Release());
}

TEST_F(UpdateFace, ReservedOperationReturnsOne)
{
    EXPECT_EQ(1, helper->ReservedOperation(nullptr));
    EXPECT_EQ(1, helper->ReservedOperation(&helper));
}

TEST_F(UpdateFace, NullPathIsAnInvalidArgument)
{
    EXPECT_EQ(E_INVALIDARG, helper->ApplyUpdate(nullptr));
}

// Names that pass reach the (missing) update file, composing the data file
// path and so creating the data directory; refused names touch nothing.
TEST_F(UpdateFace, UpdateFileNameMustBeginWithTheModuleName)
{
    struct Case {
        std::wstring path;
        HRESULT expected;
    };
    const Case cases[] = {
        {temp.File(L"appatlas_1201.upd"), kBadFormat},      {temp.File(L"appatlas"), kBadFormat},
        {temp.File(L"appatlas\\update.upd"), kFileInvalid}, {temp.File(L"APPATLAS_1201.upd"), kFileInvalid},
        {temp.File(L"xappatlas.upd"), kFileInvalid},        {temp.File(L"appatla"), kFileInvalid},
        {temp.File(L"appatlas_1201\\"), kFileInvalid},      {L"", kFileInvalid},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        RemoveTree(dataDirectory);
        EXPECT_EQ(cases[i].expected, helper->ApplyUpdate(cases[i].path.c_str())) << "case " << i;
        EXPECT_EQ(cases[i].expected != kFileInvalid, Exists(dataDirectory)) << "case " << i;
    }
}

// An update file deep in folders, its path far past MAX_PATH (spelled with
// the \\?\ prefix, so that every platform opens it): its name is taken
// from the whole path and the update applies.
TEST_F(UpdateFace, AnUpdateFileOnALongPathIsAppliedNotRefusedForItsName)
{
    Install();
    std::wstring folder = L"\\\\?\\" + temp.Path();
    std::vector<std::wstring> folders;
    for (wchar_t part : {L'a', L'b', L'c'}) {
        folder += L"\\" + std::wstring(100, part);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        folders.push_back(folder);
    }
    const std::wstring deep = folder + L"\\appatlas_1201.upd";
    ASSERT_GT(deep.size(), 300u);
    ASSERT_TRUE(CopyFileW(updatePath.c_str(), deep.c_str(), FALSE));

    EXPECT_EQ(S_OK, helper->ApplyUpdate(deep.c_str()));
    EXPECT_EQ(newFile, ReadBytes(dataFile));

    DeleteFileW(deep.c_str());
    for (auto at = folders.rbegin(); at != folders.rend(); ++at) RemoveDirectoryW(at->c_str());
}

TEST_F(UpdateFace, SuccessReplacesTheDataFileAndLeavesNoTemporaryFile)
{
    Install();
    const std::string update = ReadBytes(updatePath);
    ASSERT_EQ(S_OK, helper->ApplyUpdate(updatePath.c_str()));
    EXPECT_EQ(newFile, ReadBytes(dataFile));
    EXPECT_FALSE(Exists(newDataFile));
    EXPECT_EQ(update, ReadBytes(updatePath));
}

TEST_F(UpdateFace, StaleTemporaryFileIsOverwritten)
{
    Install();
    WriteBytes(newDataFile, std::string(newFile.size() * 3, 'z'));
    ASSERT_EQ(S_OK, helper->ApplyUpdate(updatePath.c_str()));
    EXPECT_EQ(newFile, ReadBytes(dataFile));
    EXPECT_FALSE(Exists(newDataFile));
}

// A delta applied to a data file it was not made for: with a checksum the
// decoder refuses it; without one it decodes to something that is no data
// file, which must not replace the library either.
TEST_F(UpdateFace, DeltaForAnotherDataFileLeavesTheDataFileAlone)
{
    std::string edited = oldFile;
    edited.replace(edited.size() - 20, 9, "other.exe");
    std::string foreign = oldFile;
    foreign[0] = 'X';
    for (bool checksum : {true, false}) {
        CreateDirectoryW(dataDirectory.c_str(), nullptr);
        WriteBytes(dataFile, foreign);
        WriteBytes(updatePath, UpdateFile(oldFile, edited, checksum));
        EXPECT_EQ(kBadFormat, helper->ApplyUpdate(updatePath.c_str())) << checksum;
        EXPECT_EQ(foreign, ReadBytes(dataFile)) << checksum;
    }
}

TEST_F(UpdateFace, EmptyDeltaIsRefusedBeforeAnythingIsWritten)
{
    Install();
    WriteBytes(updatePath, WrapDelta(""));
    EXPECT_EQ(kBadFormat, helper->ApplyUpdate(updatePath.c_str()));
    EXPECT_EQ(oldFile, ReadBytes(dataFile));
    EXPECT_FALSE(Exists(newDataFile));
}

TEST_F(UpdateFace, DataFileHeldOpenAtTheMoveKeepsTheNewFileBeside)
{
    Install();
    UniqueHandle reader(CreateFileW(dataFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader.Valid());
    const HRESULT result = helper->ApplyUpdate(updatePath.c_str());
    EXPECT_TRUE(result == HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) ||
                result == HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED))
        << std::hex << result;
    reader.Reset();
    EXPECT_EQ(oldFile, ReadBytes(dataFile));
    EXPECT_EQ(newFile, ReadBytes(newDataFile));
}

// A delta that carries no checksum decodes whatever it describes. A result
// that does not load as a library never replaces the data file, which stays
// byte for byte what it was; the result stays beside it in appatlas.dat.0
// for inspection, to be overwritten by the next update. A library meant for
// a newer module (CompatLevel 2) is no reason to refuse.
TEST_F(UpdateFace, OnlyAResultThatLoadsAsALibraryReplacesTheDataFile)
{
    std::string deep = "<ProcessLib><Paths><p id='1' value='a'>";
    for (int i = 0; i < 100000; ++i) deep += "<e>";
    const struct {
        const char* name;
        std::string result;
        HRESULT expected;
    } cases[] = {
        {"valid header, document zeroed",
         BuildLibraryFile(LibraryDocument("other.exe"), 0x5C, 1).substr(0, 80) + std::string(newFile.size() - 80, '\0'),
         kBadFormat},
        {"document that does not parse", BuildLibraryFile("<ProcessLib><Paths>", 0x5C, 1), kBadFormat},
        {"document without sections", BuildLibraryFile("<ProcessLib/>", 0x5C, 1), kBadFormat},
        {"nesting beyond the limit", BuildLibraryFile(deep, 0x5C, 1), kBadFormat},
        {"not a data file", "plain text of no container", kBadFormat},
        {"library for a newer module", BuildLibraryFile(LibraryDocument("other.exe"), 0x5C, 2), S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreateDirectoryW(dataDirectory.c_str(), nullptr);
        WriteBytes(dataFile, oldFile);
        WriteBytes(updatePath, UpdateFile(oldFile, c.result, false));
        EXPECT_EQ(c.expected, helper->ApplyUpdate(updatePath.c_str()));
        if (c.expected == S_OK) {
            EXPECT_EQ(c.result, ReadBytes(dataFile));
            EXPECT_FALSE(Exists(newDataFile));
        } else {
            EXPECT_EQ(oldFile, ReadBytes(dataFile));
            EXPECT_EQ(c.result, ReadBytes(newDataFile));
        }
    }
}

// A good and a refused update race, on threads of one process: the updates
// of one data file take a lock without waiting, from the creation of the
// new file to its move. The loser is told the file is in use, never that
// its update is bad; the data file is exactly the good result or untouched.
TEST_F(UpdateFace, RacingUpdatesEndWithAGoodLibraryOrNone)
{
    const HRESULT kSharing = HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    const std::wstring badPath = temp.File(L"appatlas_bad.upd");
    int raced = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Install(false);
        WriteBytes(badPath, UpdateFile(oldFile, BuildLibraryFile("<ProcessLib><Paths>", 0x5C, 1), false));
        HRESULT good = E_FAIL, bad = E_FAIL;
        std::atomic<int> ready(0);
        auto start = [&] {
            ++ready;
            while (ready < 2) {}
        };
        std::thread first([&] {
            start();
            good = helper->ApplyUpdate(updatePath.c_str());
        });
        std::thread second([&] {
            start();
            bad = helper->ApplyUpdate(badPath.c_str());
        });
        first.join();
        second.join();
        EXPECT_TRUE(good == S_OK || good == kSharing) << std::hex << good;
        EXPECT_TRUE(bad == kBadFormat || bad == kSharing) << std::hex << bad;
        EXPECT_EQ(good == S_OK ? newFile : oldFile, ReadBytes(dataFile));
        raced += good == kSharing || bad == kSharing;
    }
    std::printf("in %d of 40 rounds one update turned the other away\n", raced);
}

// An updater between its check and its move holds the data file's update
// lock; another updater meanwhile is turned away with the sharing error and
// touches nothing, so it cannot rewrite the checked file before the move.
TEST_F(UpdateFace, AnUpdateInProgressTurnsAnotherAwayUntouched)
{
    Install();
    const std::string stale = "stale new file";
    WriteBytes(newDataFile, stale);
    const UniqueEvent taken(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const UniqueEvent release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HRESULT holder = E_FAIL;
    std::thread other([&] {
        const UpdateLock lock(dataFile);
        holder = lock.Result();
        SetEvent(taken.Get());
        WaitForSingleObject(release.Get(), INFINITE);
    });
    WaitForSingleObject(taken.Get(), INFINITE);
    EXPECT_EQ(S_OK, holder);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), helper->ApplyUpdate(updatePath.c_str()));
    EXPECT_EQ(oldFile, ReadBytes(dataFile));
    EXPECT_EQ(stale, ReadBytes(newDataFile));
    SetEvent(release.Get());
    other.join();

    EXPECT_EQ(S_OK, helper->ApplyUpdate(updatePath.c_str()));
    EXPECT_EQ(newFile, ReadBytes(dataFile));
}

// The same update twice at once: exactly one applies it; the other either
// meets the first one's lock or finds the library already updated, which
// the delta's checksum refuses.
TEST_F(UpdateFace, ConcurrentUpdatesApplyOnce)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Install();
        DeleteFileW(newDataFile.c_str());
        HRESULT results[2] = {E_FAIL, E_FAIL};
        std::atomic<int> ready(0);
        auto run = [&](int i) {
            ++ready;
            while (ready < 2) {}
            results[i] = helper->ApplyUpdate(updatePath.c_str());
        };
        std::thread first(run, 0), second(run, 1);
        first.join();
        second.join();
        EXPECT_EQ(1, (results[0] == S_OK) + (results[1] == S_OK)) << std::hex << results[0] << " " << results[1];
        for (HRESULT result : results)
            EXPECT_TRUE(result == S_OK || result == kBadFormat || result == HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION))
                << std::hex << result;
        EXPECT_EQ(newFile, ReadBytes(dataFile));
    }
}

TEST_F(UpdateFace, LoadedQueryObjectKeepsItsLibrary)
{
    const auto createQuery = module.create;
    const auto destroyQuery = module.destroy;
    ASSERT_NE(nullptr, createQuery);
    Install();
    const wchar_t oldExe[] = L"C:\\nowhere\\Vendor\\App\\app.exe";
    const wchar_t newExe[] = L"C:\\nowhere\\Vendor\\App\\other.exe";

    IProcessLibQuery* before = createQuery(APPATLAS_QUERY_VERSION);
    ASSERT_EQ(1, before->Init(nullptr));
    ASSERT_EQ(S_OK, helper->ApplyUpdate(updatePath.c_str()));
    IProcessLibQuery* after = createQuery(APPATLAS_QUERY_VERSION);
    ASSERT_EQ(1, after->Init(nullptr));

    EXPECT_EQ(1, before->QueryProcessInfo(oldExe, nullptr));
    EXPECT_EQ(0, before->QueryProcessInfo(newExe, nullptr));
    EXPECT_EQ(0, after->QueryProcessInfo(oldExe, nullptr));
    EXPECT_EQ(1, after->QueryProcessInfo(newExe, nullptr));
    destroyQuery(before);
    destroyQuery(after);
}

}  // namespace

}  // namespace appatlas
