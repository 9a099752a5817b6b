#include "library/DocumentShape.h"
#include "library/ProcessLibData.h"

#include "ParsedDepth.h"
#include "StackThread.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace appatlas {

namespace {

// A complete library whose first Paths entry holds filler, which the reader
// ignores.
std::string Library(const std::string& filler)
{
    return "<?xml version='1.0' encoding='utf-8'?>\n<ProcessLib><Paths><p id='1' value='a'>" + filler +
        "</p></Paths><CompanyNames><c id='1' Value='V'/></CompanyNames><SignNames><s id='1' Value='S'/>"
        "</SignNames><Processes><g Name='app.exe'><i id='1' PathIndex='1'/></g></Processes></ProcessLib>";
}

// Elements nested n levels deep, innermost empty.
std::string Nest(size_t n, const std::string& open = "<e>", const std::string& close = "</e>")
{
    std::string text;
    text.reserve(n * (open.size() + close.size()));
    for (size_t i = 0; i < n; ++i) text += open;
    for (size_t i = 0; i < n; ++i) text += close;
    return text;
}

// The library puts three levels around the filler of its Paths entry.
const size_t kLibraryLevels = 3;

std::string AttributesElement(size_t count)
{
    std::string text = "<e";
    for (size_t i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=''";
    return text + "/>";
}

int Load(const std::string& text)
{
    ProcessLibData store;
    return store.LoadFromText(text.c_str(), text.size());
}

TEST(DocumentShape, NestingUpToTheLimitLoadsOneLevelMoreIsRefused)
{
    const size_t inside = kMaxDocumentDepth - kLibraryLevels;
    EXPECT_EQ(1, Load(Library(Nest(inside))));
    EXPECT_EQ(DocumentShape::Acceptable,
              MeasureDocumentShape(Library(Nest(inside)).c_str(), Library(Nest(inside)).size()));
    const std::string deeper = Library(Nest(inside + 1));
    EXPECT_EQ(DocumentShape::TooDeep, MeasureDocumentShape(deeper.c_str(), deeper.size()));
    ProcessLibData store;
    EXPECT_EQ(0, store.LoadFromText(deeper.c_str(), deeper.size()));
    EXPECT_EQ(L"elements nest deeper than the reader allows", store.LoadFailure());
    EXPECT_EQ(LoadRefusal::DocumentShape, store.Refusal());
    // Empty elements at the deepest level count as a level too.
    EXPECT_EQ(0, Load(Library(Nest(inside, "<e>", "</e>").insert(inside * 3, "<leaf/>"))));
}

TEST(DocumentShape, AttributesUpToTheLimitLoadOneMoreIsRefused)
{
    EXPECT_EQ(1, Load(Library(AttributesElement(kMaxElementAttributes))));
    const std::string many = Library(AttributesElement(kMaxElementAttributes + 1));
    EXPECT_EQ(DocumentShape::TooManyAttributes, MeasureDocumentShape(many.c_str(), many.size()));
    EXPECT_EQ(0, Load(many));
}

// Markup that closes nothing for the parser but looks like a close to a
// naive scan, around nesting one level beyond the limit: a scan fooled by
// the false close would count one level less and let the document through.
TEST(DocumentShape, OnlyRealEndTagsCloseElements)
{
    const std::string inOne = Nest(kMaxDocumentDepth);      // inside one real element
    const std::string inTwo = Nest(kMaxDocumentDepth - 1);  // inside two
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"end tag in a comment", "<r><!-- </r> -->" + inOne + "</r>"},
        {"end tag in CDATA", "<r><![CDATA[ </r> ]]>" + inOne + "</r>"},
        {"empty-tag mark in text", "<r> /> " + inOne + "</r>"},
        {"end tag in quoted values", "<r a='</r>' b=\"/>\">" + inOne + "</r>"},
        {"quote swallowed by a character reference", "<r><q a='&#'/>#65;'>" + inTwo + "</q></r>"},
        {"end tag swallowed by a character reference", "<r>&#x</r>x41;" + inOne + "</r>"},
        {"end tag inside a UTF-8 sequence", "<r>\xE2</r>" + inOne + "</r>"},
        {"quote inside a UTF-8 sequence", "<r><q a='\xE2'/>'>" + inTwo + "</q></r>"},
        {"byte order mark before the name", "<\xEF\xBB\xBF r>" + inOne + "</r>"},
        {"quoted '>' in the declaration", "<?xml version='>' ?><r>" + inOne + "</r>"},
        {"byte order mark in an end tag", "<r><s></s \xEF\xBB\xBF>" + inOne + "</r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(size_t(kMaxDocumentDepth) + 1, ParsedDepth(c.text));
        EXPECT_EQ(DocumentShape::TooDeep, MeasureDocumentShape(c.text.c_str(), c.text.size()));
    }
}

// Quoted values are passed over a word at a time: the quote, a character
// reference and a UTF-8 sequence must each be seen wherever they fall.
TEST(DocumentShape, LongQuotedValuesEndAtTheirQuote)
{
    const std::string inOne = Nest(kMaxDocumentDepth);
    const std::string inTwo = Nest(kMaxDocumentDepth - 1);
    for (size_t n = 0; n <= 17; ++n) {
        const std::string pad(n, 'a');
        const std::string cases[] = {
            "<r a='" + pad + "'>" + inOne + "</r>",
            "<r a='" + pad + "</r>' b=\"" + pad + "/>\">" + inOne + "</r>",
            "<r a = '" + pad + "</r>'\tb\n=\"" + pad + "/>\">" + inOne + "</r>",
            "<r><q a='" + pad + "&#'/>#65;'>" + inTwo + "</q></r>",
            "<r><q a='" + pad + "\xE2'/>'>" + inTwo + "</q></r>",
        };
        for (const std::string& text : cases) {
            SCOPED_TRACE(text.substr(0, 40));
            EXPECT_EQ(size_t(kMaxDocumentDepth) + 1, ParsedDepth(text));
            EXPECT_EQ(DocumentShape::TooDeep, MeasureDocumentShape(text.c_str(), text.size()));
        }
    }
}

TEST(DocumentShape, WhatTheParserNeverReadsIsNotMeasured)
{
    const std::string deep = Nest(kMaxDocumentDepth + 1);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"after top-level text", "<r/> text " + deep},
        {"inside a comment", "<r><!--" + deep + "--></r>"},
        {"inside CDATA", "<r><![CDATA[" + deep + "]]></r>"},
        {"inside a quoted value", "<r a='" + deep + "'/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(ParsedDepth(c.text), size_t(kMaxDocumentDepth));
        EXPECT_EQ(DocumentShape::Acceptable, MeasureDocumentShape(c.text.c_str(), c.text.size()));
    }
}

TEST(DocumentShape, CharacterCutByTheEndIsRefused)
{
    for (const char* text : {"<r a='\xE2\x82", "<r>\xF0", "<r>\xC3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DocumentShape::CutCharacter, MeasureDocumentShape(text, std::strlen(text)));
    }
    EXPECT_EQ(DocumentShape::Acceptable, MeasureDocumentShape("<r>\xE2\x82\xAC", 6));
}

// The load runs on the caller's thread, which may have little stack. Without
// the guard the deep document overflows it and kills the process.
TEST(DocumentShape, LoadsAndRefusalsFitInA64KiBStack)
{
    const std::string atLimit = Library(Nest(kMaxDocumentDepth - kLibraryLevels));
    const std::string hostile = Library(Nest(300000));
    int loaded = -1, refused = -1;
    double seconds = 0;
    ASSERT_TRUE(RunOnStack(64 * 1024, [&] {
        loaded = Load(atLimit);
        const auto start = std::chrono::steady_clock::now();
        refused = Load(hostile);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }));
    EXPECT_EQ(1, loaded);
    EXPECT_EQ(0, refused);
    EXPECT_LT(seconds, 5.0);
}

}  // namespace

}  // namespace appatlas
