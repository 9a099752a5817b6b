#include "identify/FileCompanyName.h"

#include "IdentifyFixtures.h"
#include "TempDirectory.h"
#include "VersionResourceWriter.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

struct CompanyCase {
    const wchar_t* fixture;
    const wchar_t* expected;
};

class CompanyNameOfFixture : public ::testing::TestWithParam<CompanyCase> {};

// The tools' one-read form answers as the matcher's reader does.
TEST_P(CompanyNameOfFixture, ReadsTheFirstTranslationsTable)
{
    const std::wstring path = FixturePath(GetParam().fixture);
    EXPECT_EQ(GetParam().expected, GetFileCompanyName(path.c_str()));
    EXPECT_EQ(GetParam().expected, ReadFileCompanyNameOnce(path.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Windres, CompanyNameOfFixture,
                         ::testing::Values(CompanyCase{L"fixture-0409.exe", L"Vendor Fixture Co"},
                                           // 0804/04B0 is read under 080404b0, not from the US English table.
                                           CompanyCase{L"fixture-0804.exe", L"Fixture Zh Co"},
                                           // Only the first translation counts, even when a later one has a name.
                                           CompanyCase{L"fixture-second-translation.exe", L""},
                                           CompanyCase{L"fixture-trailing-spaces.exe", L"Spaced Co   "},
                                           CompanyCase{L"fixture-upper-table.exe", L"Upper Table Co"},
                                           CompanyCase{L"fixture-no-translation.exe", L""},
                                           CompanyCase{L"fixture-plain.exe", L""},
                                           CompanyCase{L"fixture-library.dll", L"Library Fixture Co"},
                                           CompanyCase{L"no-such-file.exe", L""}));

// Values windres cannot write, put into a copy of the plain executable.
class CompanyNameOfWrittenResource : public ::testing::Test {
protected:
    std::wstring WithCompanyName(const std::wstring& value, WORD statedLength)
    {
        const std::wstring path = temp.File(L"written" + std::to_wstring(++count) + L".exe");
        CopyFixture(L"fixture-plain.exe", path);
        WriteVersionResource(path, CompanyNameResource(0x0409, 0x04B0, value, statedLength));
        return path;
    }
    TempDirectory temp;
    int count = 0;
};

TEST_F(CompanyNameOfWrittenResource, CutsAtANulInsideTheStatedLength)
{
    const std::wstring value(L"Before\0After\0", 13);
    const std::wstring cut = WithCompanyName(value, 13), whole = WithCompanyName(std::wstring(L"Whole Co\0", 9), 9);
    for (auto read : {GetFileCompanyName, ReadFileCompanyNameOnce}) {
        EXPECT_EQ(L"Before", read(cut.c_str()));
        EXPECT_EQ(L"Whole Co", read(whole.c_str()));
    }
}

// The stated length is not used: real resources state lengths shorter than
// their text, 0 among them.
TEST_F(CompanyNameOfWrittenResource, TextRunsToItsNulWhateverTheStatedLength)
{
    const std::wstring value(L"Full Name Co\0", 13);
    for (WORD stated : {0, 1, 4, 13}) {
        const std::wstring path = WithCompanyName(value, stated);
        EXPECT_EQ(L"Full Name Co", GetFileCompanyName(path.c_str())) << stated;
        EXPECT_EQ(L"Full Name Co", ReadFileCompanyNameOnce(path.c_str())) << stated;
    }
}

}  // namespace

}  // namespace appatlas
