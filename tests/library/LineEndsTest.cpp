#include "library/LineEnds.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Long texts move whole words between the line ends: every place of a CR,
// a CR LF and a zero byte against the word boundaries gives what the byte
// rule gives.
TEST(LineEnds, LongTextsMatchTheByteRule)
{
    const auto byteRule = [](const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
            if (text[i] != '\r') {
                out += text[i];
                continue;
            }
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
        return out;
    };
    const std::string marks[] = {"\r", "\r\n", "\n", std::string(1, '\0')};
    for (const std::string& mark : marks) {
        for (size_t at = 0; at < 40; ++at) {
            std::string text(40, 'x');
            for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
            text.insert(at, mark);
            text.insert(std::min(text.size(), at + 17), "\r\n");
            std::string buffer = text;
            const size_t length = NormaliseLineEnds(&buffer[0], buffer.size());
            const std::string expected = byteRule(text);
            EXPECT_EQ(expected, std::string(buffer.c_str())) << at;
            EXPECT_EQ(expected.size(), length) << at;
        }
    }
}

}  // namespace

}  // namespace appatlas
