#include "library/LineEnds.h"

#include <gtest/gtest.h>

#include <string>

namespace appatlas {

namespace {

// The data file's loader normalises in its own buffer; the reader then
// parses without a copy, so the in-place result must be exactly the
// copying one's.
TEST(LineEnds, NormalisedInPlace)
{
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"no line ends", "no line ends"},
        {"a\nb", "a\nb"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"\r\r\n\n\r", "\n\n\n\n"},
        {"\r\n\r\n\r\n", "\n\n\n"},
        {std::string("a\r\nb\0c\r\nd", 9), "a\nb"},  // a zero byte ends the text
        {"x\r", "x\n"},
    };
    for (const Case& c : cases) {
        std::string buffer = c.text;
        const size_t length = NormaliseLineEnds(&buffer[0], buffer.size());
        EXPECT_EQ(c.expected, std::string(buffer.c_str())) << c.text;
        EXPECT_EQ(c.expected.size(), length) << c.text;
    }
}

}  // namespace

}  // namespace appatlas
