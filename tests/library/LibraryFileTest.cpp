/*
 * Checks the packed library data file end to end by building files with `BuildLibraryFile`,
 * patching single header fields, writing them to a temporary path and comparing what the header
 * and payload readers report. A table drives each header verdict through
 * `InspectLibraryFileHeader`, `CheckLibraryFileHeader`, `ReadLibraryFile` and
 * `InspectLibraryFile`, so the four readers must agree on every file. Further tests cover a
 * payload that starts at offset zero and descrambling with a non-zero key. They also cover
 * refusals caused by other handles on the same file, a bounded wait for a handle held with delete
 * access, and a directory given as the path.
 */
#include "library/LibraryFile.h"
#include "library/LibraryFileBuilder.h"

#include "FileFixtures.h"
#include "TempDirectory.h"
#include "platform/UniqueResource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <thread>

namespace appatlas {

namespace {

// Writes the value in the machine's byte order with no bounds check, so `offset + 4` must lie
// within `file`.
void PutU32(std::string& file, size_t offset, uint32_t value)
{
    std::memcpy(&file[offset], &value, 4);
}

// One row of the table: how to build the file, the header verdict expected, the 1 or 0 that
// `ReadLibraryFile` must return, and the text it must yield.
struct HeaderCase {
    const char* name;
    std::function<std::string()> make;
    HeaderVerdict verdict;
    int readOk;
    std::string text;  // expected payload when readOk
};

// The builder is called with key 0x5A and compat level 0 unless a case asks for others.
std::string Packed(const std::string& payload, uint8_t key = 0x5A, uint32_t compat = 0)
{
    return BuildLibraryFile(payload, key, compat);
}

// An empty payload gives a header-only file of exactly 80 bytes. The `EXPECT_EQ` here records a
// failure in the calling test if the builder ever pads it.
std::string EmptyRegion80()
{
    std::string file = Packed("");
    EXPECT_EQ(80u, file.size());
    return file;
}

// Each test gets a fresh temporary directory, and `path` does not exist until a test writes it.
class LibraryFileTest : public ::testing::Test {
protected:
    TempDirectory temp;
    std::wstring path = temp.File(L"appatlas.dat");
};

TEST_F(LibraryFileTest, HeaderTestsAndReadOutcomes)
{
    // The table patches header fields in place: 24 holds FileSize, 36 the data offset, 40 the data
    // length and 44 the scramble method. In the 'DataLength all ones' row, offset 4 plus
    // 0xFFFFFFFF wraps to 3 in 32 bits, so its RegionBeyondFile verdict requires a bound check
    // that does not wrap.
    const std::string doc = "<ProcessLib/>";
    // One case a line, as the table it is.
    // clang-format off
    const HeaderCase cases[] = {
        {"valid", [&] { return Packed(doc); }, HeaderVerdict::Valid, 1, doc},
        {"79 bytes", [&] { return Packed(doc).substr(0, 79); }, HeaderVerdict::TooSmall, 0, ""},
        {"80 bytes, empty region", [] { return EmptyRegion80(); }, HeaderVerdict::Valid, 1, ""},
        {"bad magic", [&] { std::string f = Packed(doc); f[0] = 'X'; return f; }, HeaderVerdict::BadMagic, 0, ""},
        {"FileSize one more", [&] { std::string f = Packed(doc); PutU32(f, 24, uint32_t(f.size() + 1)); return f; }, HeaderVerdict::SizeMismatch, 0, ""},
        {"FileSize one less", [&] { std::string f = Packed(doc); PutU32(f, 24, uint32_t(f.size() - 1)); return f; }, HeaderVerdict::SizeMismatch, 0, ""},
        {"region ends at size", [&] { std::string f = Packed(doc, 0) + "tail"; PutU32(f, 24, uint32_t(f.size()));
                                       // The payload sits at offset 80, so a length of `size - 80`
                                       // ends the region exactly at the file end. Key 0 keeps the
                                       // appended "tail" bytes readable as they stand.
                                       PutU32(f, 40, uint32_t(f.size() - 80)); return f; }, HeaderVerdict::Valid, 1, doc + "tail"},
        {"region one past size", [&] { std::string f = Packed(doc); PutU32(f, 40, uint32_t(f.size() - 79)); return f; }, HeaderVerdict::RegionBeyondFile, 0, ""},
        {"offset beyond size", [&] { std::string f = Packed(doc); PutU32(f, 36, uint32_t(f.size() + 1)); PutU32(f, 40, 0); return f; }, HeaderVerdict::OffsetBeyondFile, 0, ""},
        {"offset at size, no data", [&] { std::string f = Packed(doc); PutU32(f, 36, uint32_t(f.size())); PutU32(f, 40, 0); return f; }, HeaderVerdict::Valid, 1, ""},
        {"DataLength all ones", [&] { std::string f = Packed(doc); PutU32(f, 36, 4); PutU32(f, 40, 0xFFFFFFFFu); return f; }, HeaderVerdict::RegionBeyondFile, 0, ""},
        {"scramble method 0", [&] { std::string f = Packed(doc); PutU32(f, 44, 0); return f; }, HeaderVerdict::Valid, 0, ""},
        {"scramble method 2", [&] { std::string f = Packed(doc); PutU32(f, 44, 2); return f; }, HeaderVerdict::Valid, 0, ""},
        {"key 0 stores plain text", [&] { return Packed(doc, 0); }, HeaderVerdict::Valid, 1, doc},
        {"compat level 2 is not the container's business", [&] { return Packed(doc, 0x33, 2); }, HeaderVerdict::Valid, 1, doc},
    };
    // clang-format on
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds its bytes anew, so patches in one row never reach the next.
        const std::string bytes = c.make();
        WriteBytes(path, bytes);

        LibraryFileHeader header;
        // The verdict comes from the detailed check, and the boolean check must be true only for
        // Valid.
        EXPECT_EQ(c.verdict, InspectLibraryFileHeader(path, header));
        EXPECT_EQ(c.verdict == HeaderVerdict::Valid, CheckLibraryFileHeader(path, header));
        // The header is filled with the raw first 80 bytes even when the verdict is a failure. The
        // 79-byte file is skipped because it cannot fill the header.
        if (bytes.size() >= 80) {
            EXPECT_EQ(0, std::memcmp(&header, bytes.data(), 80)) << "header holds the bytes read";
        }

        VqDatLibContent content;
        EXPECT_EQ(c.readOk, ReadLibraryFile(path, content));
        VqDatLibContent inspected;
        // `InspectLibraryFile` must report the same header verdict as the header check, and its
        // success must match `ReadLibraryFile`'s return.
        const LibraryFileRead read = InspectLibraryFile(path, inspected);
        EXPECT_EQ(c.verdict, read.Header);
        EXPECT_EQ(c.readOk, read.Succeeded());
        // Of these files, only the scramble cases pass the header and fail.
        if (c.verdict == HeaderVerdict::Valid && !c.readOk) {
            EXPECT_EQ(PayloadVerdict::UnknownScramble, read.Payload);
        }
        if (c.readOk) {
            // On success the text is followed by a zero byte at `TextLength`, so it can also be
            // used as a C string.
            ASSERT_TRUE(content.Text);
            EXPECT_EQ(c.text, std::string(content.Text.get(), content.TextLength));
            EXPECT_EQ('\0', content.Text[content.TextLength]);
        } else {
            // A failed read leaves no buffer and a zero length.
            EXPECT_FALSE(content.Text);
            EXPECT_EQ(0u, content.TextLength);
        }
    }
}

TEST_F(LibraryFileTest, PayloadStartingAtOffsetZeroIncludesTheHeader)
{
    std::string file = Packed("abc", 0);
    // Offset 0 with a length of the whole file makes the region cover the header too. Key 0 lets
    // the bytes come back verbatim.
    PutU32(file, 36, 0);
    PutU32(file, 40, uint32_t(file.size()));
    WriteBytes(path, file);
    VqDatLibContent content;
    ASSERT_EQ(1, ReadLibraryFile(path, content));
    EXPECT_EQ(file, std::string(content.Text.get(), content.TextLength));
}

TEST_F(LibraryFileTest, DescramblesWithTheKey)
{
    // With key 0xFF the multi-byte UTF-8 sequence must come back byte for byte. The comparison
    // relies on the zero byte after the text.
    WriteBytes(path, Packed("<ProcessLib>\xE2\x82\xAC</ProcessLib>", 0xFF));
    VqDatLibContent content;
    ASSERT_EQ(1, ReadLibraryFile(path, content));
    EXPECT_EQ("<ProcessLib>\xE2\x82\xAC</ProcessLib>", std::string(content.Text.get()));
}

TEST_F(LibraryFileTest, MissingFileAndFileOpenForWritingElsewhereAreRefused)
{
    LibraryFileHeader header;
    VqDatLibContent content;
    // The path has not been written yet, so both readers refuse the missing file.
    EXPECT_EQ(0, CheckLibraryFileHeader(path, header));
    EXPECT_EQ(0, ReadLibraryFile(path, content));

    WriteBytes(path, Packed("<ProcessLib/>"));
    {
        // A writer that shares read access still blocks us: our open allows
        // other openers to read only.
        UniqueHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(writer.Valid());
        EXPECT_EQ(0, CheckLibraryFileHeader(path, header));
        EXPECT_EQ(0, ReadLibraryFile(path, content));
    }
    {
        // A reader that shares only read access does not block the load, because the load asks
        // only for read access.
        UniqueHandle reader(
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader.Valid());
        EXPECT_EQ(1, CheckLibraryFileHeader(path, header));
        EXPECT_EQ(1, ReadLibraryFile(path, content));
    }
}

// An update's rename holds the renamed file with delete access for a moment
// after the move. A load that meets that handle waits for it to go; one that
// stays is still a refusal, after a bounded wait.
TEST_F(LibraryFileTest, AnOpenThatMeetsARenamingHandleWaitsForIt)
{
    WriteBytes(path, Packed("<ProcessLib/>"));
    // A handle with DELETE access conflicts with the read-only sharing of the load's open.
    const auto renaming = [&] {
        return UniqueHandle(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    };
    VqDatLibContent content;
    {
        UniqueHandle held = renaming();
        ASSERT_TRUE(held.Valid());
        // The handle is released on another thread after 20 ms while the read is in progress. The
        // read succeeds only if it retries the open.
        std::thread release([&] {
            Sleep(20);
            held.Reset();
        });
        EXPECT_EQ(1, ReadLibraryFile(path, content));
        // Joining before the checks ensures the thread has finished with `held`.
        release.join();
        EXPECT_EQ("<ProcessLib/>", std::string(content.Text.get()));
    }
    {
        // This handle stays open to the end of the block, so both readers must give up and return
        // 0.
        UniqueHandle held = renaming();
        ASSERT_TRUE(held.Valid());
        LibraryFileHeader header;
        EXPECT_EQ(0, CheckLibraryFileHeader(path, header));
        EXPECT_EQ(0, ReadLibraryFile(path, content));
    }
}

TEST_F(LibraryFileTest, ADirectoryIsNotADataFile)
{
    LibraryFileHeader header;
    // The temporary directory itself exists but cannot be read as a data file.
    EXPECT_EQ(0, CheckLibraryFileHeader(temp.Path(), header));
}

}  // namespace

}  // namespace appatlas
