// A process whose wintrust.dll cannot be loaded: signatures name no one,
// while everything else about identification still works.
#include "identify/FileCompanyName.h"
#include "identify/FileSignerName.h"
#include "identify/ProcessMatcher.h"

#include "IdentifyFixtures.h"
#include "LibraryDocumentBuilder.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

TEST(NoWintrust, SignedFilesHaveNoSignerAndTheOtherStagesStillDecide)
{
    // The test cannot run meaningfully unless wintrust.dll fails to load here; otherwise an empty
    // signer below would prove nothing.
    ASSERT_EQ(nullptr, LoadLibraryW(L"wintrust.dll")) << "this test needs a wintrust.dll that cannot load";

    TempDirectory temp;
    const std::wstring path = temp.File(L"Somewhere\\Deep\\app.exe");
    CopyFixture(L"signed.exe", path);
    // The fixture is signed, yet its signer reads as empty, while the company still comes from the
    // version resource.
    EXPECT_EQ(L"", GetFileSignerName(path.c_str()));
    EXPECT_EQ(L"Vendor Fixture Co", GetFileCompanyName(path.c_str()));

    // Item 2 carries company id 1 (the fixture's company) and item 1 carries signer id 1. With no
    // signer, only the company can decide.
    const auto store = LoadStore(LibraryDocumentBuilder()
                                     .Path(1, "Unused")
                                     .Company(1, "Vendor Fixture Co")
                                     .Signer(1, "AppAtlas Test Signer")
                                     .Group("app.exe")
                                     .Item(1, {-1, 2, 1}, {{"Description", "By signer"}})
                                     .Item(2, {-1, 1, 2}, {{"Description", "By company"}})
                                     .Group("tool.exe")
                                     .Item(3, {-1, 2, 1}, {{"Description", "Signed"}})
                                     .Item(4, {-1, 2, 2}, {{"Description", "Other"}})
                                     .Xml());
    ProcessItem item;
    ASSERT_EQ(1, MatchProcessItem(*store, path, item));
    EXPECT_EQ(2, item.Id);

    const std::wstring tool = temp.File(L"Somewhere\\Deep\\tool.exe");
    CopyFixture(L"signed.exe", tool);
    // Neither tool.exe item carries company id 1, and with no signer nothing decides, so there is
    // no match.
    EXPECT_EQ(0, MatchProcessItem(*store, tool, item));
}

}  // namespace

}  // namespace appatlas
