// Identification as a host sees it: appatlas.dll loaded by name, a packed
// library, and fixture files that only their version resource or their
// signature tells apart.
#include <appatlas.h>

#include "FileFixtures.h"
#include "ProductDll.h"
#include "IdentifyFixtures.h"
#include "TempDirectory.h"
#include "LibraryDocumentBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace appatlas {

namespace {

// Two items per file name, each found by another stage of the matcher.
std::string Library()
{
    return LibraryDocumentBuilder()
        .Path(1, "Vendor\\App")
        .Path(2, "Elsewhere")
        .Company(1, "Vendor Fixture Co")
        .Company(2, "Someone Else")
        .Signer(1, "Nobody")
        .Signer(2, "AppAtlas Test Signer")
        .Group("app.exe")
        .Item(1, {1, 2, 1},
              {{"DisplayName", "By directory"},
               {"Description", "Directory"},
               {"ProcessType", 4},
               {"CanClose", 0},
               {"SoftId", "dir"}})
        .Item(2, {2, 1, 1},
              {{"DisplayName", "By company"},
               {"Description", "Company"},
               {"ProcessType", 5},
               {"CanClose", 1},
               {"SoftId", "company"}})
        .Group("tool.exe")
        .Item(3, {-1, 1, 1}, {{"DisplayName", "Unsigned tool"}, {"Description", "Tool"}, {"SoftId", "tool.other"}})
        .Item(4, {-1, 1, 2},
              {{"DisplayName", "Signed tool"}, {"Description", "Signed tool"}, {"SoftId", "tool.signed"}})
        .File(0x5A, 1);
}

class IdentifyThroughModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.Loaded());
        ASSERT_TRUE(module.create && module.destroy);
        query = module.create(APPATLAS_QUERY_VERSION);
        ASSERT_NE(nullptr, query);
        WriteBytes(temp.File(L"appatlas.dat"), Library());
        ASSERT_EQ(1, query->Init(temp.File(L"appatlas.dat").c_str()));
    }
    void TearDown() override
    {
        if (query) module.destroy(query);
    }
    // The record's id for path, or 0 when the library does not know it.
    int QueryId(const std::wstring& path)
    {
        ProcessLibInfo* info = nullptr;
        if (query->QueryProcessInfo(path.c_str(), &info) != 1) return 0;
        const int id = info->Id;
        query->FreeProcessInfo(info);
        return id;
    }

    TempDirectory temp;
    ProductDll module;
    IProcessLibQuery* query = nullptr;
};

TEST_F(IdentifyThroughModule, DirectoryStageNeedsNoFile)
{
    // No file at this path: only the directory can have decided.
    ProcessLibInfo* info = nullptr;
    ASSERT_EQ(1, query->QueryProcessInfo(L"C:\\nowhere\\Vendor\\App\\app.exe", &info));
    EXPECT_EQ(1, info->Id);
    EXPECT_STREQ(L"app.exe", info->Name);
    EXPECT_STREQ(L"By directory", info->DisplayName);
    EXPECT_STREQ(L"Directory", info->Description);
    EXPECT_STREQ(L"Vendor\\App", info->Path);
    EXPECT_EQ(0, info->Reserved);
    EXPECT_STREQ(L"Someone Else", info->CompanyName);
    EXPECT_STREQ(L"Nobody", info->SignName);
    EXPECT_STREQ(L"dir", info->SoftId);
    EXPECT_EQ(4, info->ProcessType);
    EXPECT_EQ(0, info->CanClose);
    query->FreeProcessInfo(info);
}

TEST_F(IdentifyThroughModule, CompanyStageReadsTheVersionResource)
{
    const std::wstring path = temp.File(L"Other\\Place\\app.exe");
    EXPECT_EQ(0, QueryId(path));  // no file yet: no company, no signer
    CopyFixture(L"fixture-0409.exe", path);
    EXPECT_EQ(2, QueryId(path));
    // Another company: the directory did not settle and nothing else does.
    const std::wstring other = temp.File(L"Other\\Zh\\app.exe");
    CopyFixture(L"fixture-0804.exe", other);
    EXPECT_EQ(0, QueryId(other));
}

TEST_F(IdentifyThroughModule, SignerStageDecidesWhenTheCompanyIsShared)
{
    CopyFixture(L"signed.exe", temp.File(L"signed\\tool.exe"));
    CopyFixture(L"tampered.exe", temp.File(L"tampered\\tool.exe"));
    CopyFixture(L"fixture-0409.exe", temp.File(L"unsigned\\tool.exe"));

    ProcessLibInfo* info = nullptr;
    ASSERT_EQ(1, query->QueryProcessInfo(temp.File(L"signed\\tool.exe").c_str(), &info));
    EXPECT_EQ(4, info->Id);
    EXPECT_STREQ(L"AppAtlas Test Signer", info->SignName);
    EXPECT_STREQ(L"Vendor Fixture Co", info->CompanyName);
    EXPECT_STREQ(L"", info->Path);
    query->FreeProcessInfo(info);

    // A broken signature names no signer, and no table entry is empty.
    EXPECT_EQ(0, QueryId(temp.File(L"tampered\\tool.exe")));
    EXPECT_EQ(0, QueryId(temp.File(L"unsigned\\tool.exe")));
}

}  // namespace

}  // namespace appatlas
