// The tool's one JSON writer: every UTF-16 text comes back from a strict
// reader exactly as it went in.

#include "JsonValue.h"
#include "output/JsonWriter.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

TEST(JsonWriter, AnyTextSurvivesARoundTrip)
{
    // The texts cover the empty string, every kind of escape, an embedded NUL, characters outside
    // the BMP and each shape of unpaired surrogate: lone, followed by text, reversed and doubled.
    const std::wstring texts[] = {
        L"",
        L"plain",
        L"quote \" backslash \\ slash /",
        std::wstring(L"controls \x01\x08\t\n\x0b\x0c\r\x1f del \x7f", 26) + std::wstring(1, L'\0') + L"end",
        L"C:\\Program Files\\Vendor\\app.exe",
        L"\u00e9\u4e2d\uffff",
        L"pair \xD83D\xDE00 done",
        L"lone high \xD83D",
        L"lone high then text \xD83Dx",
        L"lone low \xDE00 here",
        L"reversed \xDE00\xD83D",
        L"\xD800\xD800\xDC00",
    };
    for (const std::wstring& text : texts) {
        // A fresh writer is used for each text, so no state carries over between cases.
        JsonWriter json;
        json.BeginObject().Member("t", text).EndObject();
        const JsonValue parsed = JsonValue::Parse(json.Text());
        // The strict reader must give back the exact UTF-16 units, so unpaired surrogates cannot
        // be dropped or replaced along the way.
        EXPECT_EQ(text, parsed["t"].Text()) << json.Text();
    }
}

TEST(JsonWriter, UnpairedSurrogatesAreEscapedAndPairsAreUtf8)
{
    EXPECT_EQ("\"a\\ud83d\"", JsonQuote(L"a\xD83D"));
    EXPECT_EQ("\"\\ude00\"", JsonQuote(L"\xDE00"));
    // A valid pair is joined into one code point, U+1F600, and written as four UTF-8 bytes.
    EXPECT_EQ("\"\xF0\x9F\x98\x80\"", JsonQuote(L"\xD83D\xDE00"));
    EXPECT_EQ("\"\\u0000\\u001f\\\"\\\\\"", JsonQuote(std::wstring(L"\0\x1f\"\\", 4)));
}

TEST(JsonWriter, NestedMembersAndArraysGetTheirCommas)
{
    JsonWriter json;
    // Commas go only between siblings at each level, never after a key or before a first element,
    // even as objects and arrays nest inside each other.
    json.BeginObject().Member("n", -5).Member("b", false).Key("list").BeginArray();
    json.BeginObject().Member("x", 1).EndObject().Number(2).BeginArray().EndArray().String(L"s");
    json.EndArray().Key("o").BeginObject().EndObject().EndObject();
    EXPECT_EQ("{\"n\":-5,\"b\":false,\"list\":[{\"x\":1},2,[],\"s\"],\"o\":{}}", json.Text());
    // The list holds four elements: an object, a number, an empty array and a string.
    EXPECT_EQ(4u, JsonValue::Parse(json.Text())["list"].Items().size());
}

}  // namespace

}  // namespace appatlas
