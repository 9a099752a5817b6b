/*
 * Tests CProcessLibQueryImp's load attempts. Before any Init there is no context and LoadResult is
 * 0. Each failed Init leaves a fresh context that records the path it tried. After one Init
 * succeeds, later Inits return 1 and keep the loaded context, even for a missing file.
 */
#include "query/ProcessLibQueryImp.h"

#include "FileFixtures.h"
#include "TempDirectory.h"
#include "LibraryDocumentBuilder.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

std::string Library()
{
    // A minimal library written as a data file: one path, one company, one signer, and a single
    // group holding one item.
    return LibraryDocumentBuilder().Path(1, "x").Company(1, "y").Signer(1, "z").Group("a.exe").Item(1).File(9, 0);
}

TEST(ProcessLibQueryImp, EachFailedAttemptReplacesTheContext)
{
    TempDirectory temp;
    CProcessLibQueryImp query;
    EXPECT_EQ(nullptr, query.LastContext());
    EXPECT_EQ(0, query.LoadResult());

    const std::wstring missing = temp.File(L"missing.dat");
    EXPECT_EQ(0, query.Init(missing.c_str()));
    ASSERT_NE(nullptr, query.LastContext());
    EXPECT_EQ(missing, query.LastContext()->LibraryPath);

    const std::wstring other = temp.File(L"other.dat");
    EXPECT_EQ(0, query.Init(other.c_str()));
    EXPECT_EQ(other, query.LastContext()->LibraryPath) << "a fresh context per attempt";

    const std::wstring good = temp.File(L"good.dat");
    WriteBytes(good, Library());
    EXPECT_EQ(1, query.Init(good.c_str()));
    EXPECT_EQ(1, query.LoadResult());
    const ProcessLibContext* loaded = query.LastContext();
    EXPECT_EQ(1, query.Init(missing.c_str()));
    // An equal pointer shows that no new context was made.
    EXPECT_EQ(loaded, query.LastContext()) << "a loaded object never loads again";
    EXPECT_EQ(1u, loaded->Store->ItemsByName().size());
}

}  // namespace

}  // namespace appatlas
