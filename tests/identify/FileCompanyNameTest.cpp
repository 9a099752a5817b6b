/*
 * Checks that the two company-name readers, GetFileCompanyName and ReadFileCompanyNameOnce, give
 * the same text. A parameterised suite compares both against the expected text for each fixture
 * image. A fixture class copies the plain executable and writes into it a version resource whose
 * stated length can differ from its text. A damage table alters the PE headers of one image and
 * expects both readers to agree, and ReadImageVersionResource is checked directly for when it
 * reads the image itself and when it leaves it to the version API.
 */
#include "identify/FileCompanyName.h"

#include "identify/ImageVersionResource.h"

#include "FileFixtures.h"
#include "IdentifyFixtures.h"
#include "TempDirectory.h"
#include "VersionResourceWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace appatlas {

namespace {

// An empty expected text means no company name is found, which covers a missing file as well as
// images without a usable first translation.
struct CompanyCase {
    const wchar_t* fixture;
    const wchar_t* expected;
};

class CompanyNameOfFixture : public ::testing::TestWithParam<CompanyCase> {};

// The tools' one-read form answers as the matcher's reader does.
TEST_P(CompanyNameOfFixture, ReadsTheFirstTranslationsTable)
{
    // FixturePath only resolves the name to a full path, so the no-such-file case still gets a
    // path and the readers, not the helper, meet the missing file.
    const std::wstring path = FixturePath(GetParam().fixture);
    // Both readers are held to the same expected value, so two readers that agree on a wrong
    // answer still fail.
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
    // Each call writes to a new file (written1.exe, written2.exe, and so on) so a path returned
    // earlier in the same test still names its own resource; the table is written under
    // 0x0409/0x04B0, and statedLength goes into the entry's length field whatever the real length
    // of value.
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
    // Thirteen characters: "Before" (6), a NUL, "After" (5) and a NUL, all inside a stated length
    // of 13, so the readers must stop at the first NUL; "Whole Co" is 8 characters plus its NUL,
    // giving 9.
    const std::wstring value(L"Before\0After\0", 13);
    const std::wstring cut = WithCompanyName(value, 13), whole = WithCompanyName(std::wstring(L"Whole Co\0", 9), 9);
    // Both readers have the same signature, so the braced list deduces one function-pointer type
    // and each assertion below runs once per reader.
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
    // "Full Name Co" is 12 characters, so 13 counts its NUL; 0, 1 and 4 are stated lengths shorter
    // than the text, and each must still yield the whole name.
    for (WORD stated : {0, 1, 4, 13}) {
        const std::wstring path = WithCompanyName(value, stated);
        EXPECT_EQ(L"Full Name Co", GetFileCompanyName(path.c_str())) << stated;
        EXPECT_EQ(L"Full Name Co", ReadFileCompanyNameOnce(path.c_str())) << stated;
    }
}

// Reads four bytes in host order, which is little-endian on Windows, as the PE fields are; an
// offset running past the end yields 0 instead of reading outside the string.
uint32_t U32At(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Writes nothing when the four bytes would run past the end, so a damage lambda aimed at a cut or
// odd offset leaves the copy as it is.
void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    if (at + 4 <= bytes.size()) std::memcpy(&bytes[at], &value, 4);
}

// The one-read form reads a PE image's headers and resource directory
// itself: on damaged images it answers as the version API does, and never
// reads outside the file.
TEST(CompanyNameOfDamagedImage, AnswersAsTheVersionApi)
{
    TempDirectory temp;
    const std::string image = ReadBytes(FixturePath(L"fixture-0409.exe"));
    // The PE format keeps the file offset of the PE signature at 0x3C.
    const size_t pe = U32At(image, 0x3C);
    // The optional header follows the 4-byte signature and the 20-byte COFF file header.
    const size_t optional = pe + 24;
    // SizeOfOptionalHeader is the 16-bit little-endian field at offset 16 of the COFF header, that
    // is pe + 20 and pe + 21.
    const size_t optionalSize = image[pe + 20] | size_t(uint8_t(image[pe + 21])) << 8;
    const size_t sections = optional + optionalSize;
    // Magic 0x10B marks a PE32 optional header; anything else is treated as PE32+.
    const bool pe32 = image[optional] == 0x0B && image[optional + 1] == 0x01;
    // Data directories start at 96 in PE32 and 112 in PE32+; the resource directory is entry 2 of
    // 8 bytes each, so this offset holds its RVA and writing there moves the resource directory.
    const size_t resourceEntry = optional + (pe32 ? 96 : 112) + 2 * 8;
    using Damage = std::function<void(std::string&)>;
    // Offsets captured by reference are those of the intact image, so damage applied to a cut copy
    // can land outside it, where PutU32 does nothing.
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"whole", [](std::string&) {}},
        {"cut to 100 bytes", [](std::string& f) { f.resize(100); }},
        {"cut inside the section table", [&](std::string& f) { f.resize(sections + 20); }},
        {"cut to half", [](std::string& f) { f.resize(f.size() / 2); }},
        {"cut one byte short", [](std::string& f) { f.resize(f.size() - 1); }},
        {"header offset far beyond the end", [](std::string& f) { PutU32(f, 0x3C, 0xFFFFFFF0u); }},
        {"header offset at the end", [](std::string& f) { PutU32(f, 0x3C, uint32_t(f.size() - 2)); }},
        {"no PE signature", [&](std::string& f) { f[pe] = 'X'; }},
        {"no optional header",
         [&](std::string& f) {
             // Zeroing SizeOfOptionalHeader puts the section table where the optional header
             // starts.
             f[pe + 20] = 0;
             f[pe + 21] = 0;
         }},
        {"no sections",
         [&](std::string& f) {
             // NumberOfSections is the 16-bit field at offset 2 of the COFF header.
             f[pe + 6] = 0;
             f[pe + 7] = 0;
         }},
        {"resource directory outside every section", [&](std::string& f) { PutU32(f, resourceEntry, 0x7FFFFFF0u); }},
        {"resource directory one byte on",
         [&](std::string& f) { PutU32(f, resourceEntry, U32At(f, resourceEntry) + 1); }},
        {"every section's data far away",
         [&](std::string& f) {
             // Walks the 40-byte section headers, at most 16 and only while a whole header is in
             // the file, and points each PointerToRawData (offset 20) far past the end.
             for (size_t s = sections; s + 40 <= f.size() && s < sections + 40 * 16; s += 40)
                 PutU32(f, s + 20, 0xFFFFFF00u);
         }},
        {"every section's data size huge",
         [&](std::string& f) {
             // SizeOfRawData sits at offset 16 of each section header.
             for (size_t s = sections; s + 40 <= f.size() && s < sections + 40 * 16; s += 40)
                 PutU32(f, s + 16, 0xFFFFFFF0u);
         }},
    };
    // Each case starts from a fresh copy of the intact bytes, and every case writes over the same
    // damaged.exe.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = image;
        c.damage(bytes);
        const std::wstring path = temp.File(L"damaged.exe");
        WriteBytes(path, bytes);
        // The damaged cases compare the readers to each other, not to a fixed text, since the
        // version API's answer on each damage is the one to match.
        EXPECT_EQ(GetFileCompanyName(path.c_str()), ReadFileCompanyNameOnce(path.c_str()));
    }
    // The intact image is read directly, and one without a resource is
    // left to the version API.
    std::vector<BYTE> block(65536);
    // An image with a version resource is read by the direct reader, which reports success.
    EXPECT_TRUE(ReadImageVersionResource(FixturePath(L"fixture-0409.exe").c_str(), block));
    // The plain fixture has no version resource, so the direct reader declines and the one-read
    // form must fall back.
    EXPECT_FALSE(ReadImageVersionResource(FixturePath(L"fixture-plain.exe").c_str(), block));
    EXPECT_EQ(L"Vendor Fixture Co", ReadFileCompanyNameOnce(FixturePath(L"fixture-0409.exe").c_str()));

    // A type named by a string, as the "MUI" configuration of an image with
    // language files is, leaves the image to the version API.
    const std::wstring named = temp.File(L"named.exe");
    CopyFixture(L"fixture-0409.exe", named);
    // FALSE keeps the image's existing resources, so the version resource survives the update.
    HANDLE update = BeginUpdateResourceW(named.c_str(), FALSE);
    ASSERT_NE(nullptr, update);
    char configuration[4] = {1, 2, 3, 4};
    // Adds a four-byte resource of the string type "MUI" with id 1 and language 0.
    ASSERT_TRUE(UpdateResourceW(update, L"MUI", MAKEINTRESOURCEW(1), 0, configuration, sizeof configuration));
    // FALSE commits the update to the file.
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
    // A string-named type makes the direct reader decline, yet the next line shows the one-read
    // form still reaches the name through the version API.
    EXPECT_FALSE(ReadImageVersionResource(named.c_str(), block));
    EXPECT_EQ(L"Vendor Fixture Co", ReadFileCompanyNameOnce(named.c_str()));
}

}  // namespace

}  // namespace appatlas
