/*
 * Tests the text helpers: UTF-8 to UTF-16 conversion, ASCII-only lowercasing, strict decoding of a
 * single UTF-8 sequence, and trimming and splitting on a delimiter. Each test lists its inputs
 * beside the exact results expected, including empty input and malformed bytes.
 */
#include "environment/TextUtils.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

// Conversion stops at an embedded NUL. A character outside the BMP, such as U+1F600, becomes a
// surrogate pair.
TEST(Utf8ToWide, ConvertsUpToTheFirstNul)
{
    struct Case {
        std::string input;
        std::wstring expected;
    } cases[] = {
        {"", L""},
        {"notepad.exe", L"notepad.exe"},
        {"\xE2\x82\xAC", L"\x20AC"},
        {std::string("a\0b", 3), L"a"},
        {"\xC3\xA4"
         "x",
         L"\x00E4x"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
    };
    for (const Case& c : cases) {
        // Seeded with text so the test shows that the output is replaced, not appended to.
        std::wstring out = L"stale";
        EXPECT_TRUE(Utf8ToWide(c.input, out)) << c.input;
        EXPECT_EQ(c.expected, out) << c.input;
        // The OrEmpty form must give the same result as the checked form whenever the conversion
        // succeeds.
        EXPECT_EQ(c.expected, Utf8ToWideOrEmpty(c.input));
    }
}

TEST(Utf8ToWide, MalformedInputFollowsTheSystemReplacementRules)
{
    // Flags 0: an invalid byte does not fail the conversion.
    std::wstring out;
    EXPECT_TRUE(Utf8ToWide(std::string("a\xFF"
                                       "b"),
                           out));
    // Only the ends are checked, because what the invalid byte becomes depends on the system.
    EXPECT_EQ(L'a', out.front());
    EXPECT_EQ(L'b', out.back());
}

TEST(ToLowerCopy, FoldsOnlyAsciiCapitals)
{
    EXPECT_EQ(L"notepad.exe", ToLowerCopy(L"NOTEPAD.EXE"));
    // U+00C4 is not in A-Z, so it keeps its case, while the ASCII "BC" folds.
    EXPECT_EQ(L"\x00C4"
              L"bc",
              ToLowerCopy(L"\x00C4"
                          L"BC"));
    // These are the characters just outside A-Z and a-z ('@' and '[', '`' and '{'), so an
    // off-by-one range would change them.
    EXPECT_EQ(L"@[`{", ToLowerCopy(L"@[`{"));
    EXPECT_EQ(L"", ToLowerCopy(L""));
}

// The return value is the number of bytes consumed, or 0 when the bytes are rejected. A sequence
// that runs past the available count is rejected even if the bytes would be valid.
TEST(DecodeUtf8, TakesOnlyWholeStrictSequences)
{
    struct Case {
        const char* bytes;
        size_t available;
        size_t length;
        unsigned code;
    } const cases[] = {
        {"A", 1, 1, 0x41},
        {"\xC3\xA4", 2, 2, 0xE4},
        {"\xE2\x82\xAC", 3, 3, 0x20AC},
        {"\xF4\x8F\xBF\xBF", 4, 4, 0x10FFFF},
        {"\xC3\xA4", 1, 0, 0},          // cut short
        {"\xC0\xAF", 2, 0, 0},          // overlong
        {"\xE0\x80\xAF", 3, 0, 0},      // overlong
        {"\xED\xA0\x80", 3, 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", 4, 0, 0},  // above U+10FFFF
        {"\x80", 1, 0, 0},              // a continuation byte first
        {"\xC3\x41", 2, 0, 0},          // no continuation
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        unsigned code = 0;
        EXPECT_EQ(c.length, DecodeUtf8(c.bytes, c.available, code));
        // On rejection the code output is left unchecked, since only the length of 0 is specified.
        if (c.length != 0) {
            EXPECT_EQ(c.code, code);
        }
    }
}

TEST(TrimSpaces, RemovesOnlySpaceCharacters)
{
    EXPECT_EQ(L"a b", TrimSpaces(L"  a b  "));
    // Only the space character is trimmed: the tab here and the newline below stay.
    EXPECT_EQ(L"\ta", TrimSpaces(L"\ta "));
    EXPECT_EQ(L"a\n", TrimSpaces(L" a\n"));
    EXPECT_EQ(L"", TrimSpaces(L"    "));
    EXPECT_EQ(L"", TrimSpaces(L""));
}

TEST(SplitAndTrim, GivesTrimmedNonEmptyTokensInOrder)
{
    using Tokens = std::vector<std::wstring>;
    EXPECT_EQ((Tokens{L"C:", L"Windows", L"notepad.exe"}), SplitAndTrim(L"\\", L"C:\\Windows\\notepad.exe"));
    // The tokens are trimmed, and the empty token between a doubled backslash is dropped, as are
    // the leading ones of a UNC path.
    EXPECT_EQ((Tokens{L"server", L"share", L"x.exe"}), SplitAndTrim(L"\\", L"\\\\server\\ share \\\\x.exe"));
    EXPECT_EQ((Tokens{L"a"}), SplitAndTrim(L"\\", L"\\a\\"));
    // Tokens that are blank after trimming count as empty, so nothing is left.
    EXPECT_EQ((Tokens{}), SplitAndTrim(L"\\", L"\\  \\\\"));
    EXPECT_EQ((Tokens{}), SplitAndTrim(L"\\", L""));
    // Forward slashes are not separators.
    EXPECT_EQ((Tokens{L"D:/x/y.exe"}), SplitAndTrim(L"\\", L"D:/x/y.exe"));
    // A longer delimiter matches whole, case-sensitively.
    EXPECT_EQ((Tokens{L"a", L"bXyc"}), SplitAndTrim(L"xy", L"axy bXyc"));
}

}  // namespace

}  // namespace appatlas
