#pragma once
#include <cstddef>

namespace appatlas {

// The XML parser recurses once per nesting level with no limit of its own,
// and checks every new attribute of an element against all earlier ones. A
// document is measured before it is parsed, by a linear scan that follows
// the parser's own reading rules, so that neither can exhaust the caller's
// stack or stall a load.

// The library needs four levels. The parser takes a few hundred bytes of
// stack per level; at this depth a whole load fits in 64 KiB of stack.
const unsigned kMaxDocumentDepth = 64;

// The library reads at most eleven attributes of an element. With this many
// the parser's duplicate check costs at most a small constant per byte.
const unsigned kMaxElementAttributes = 64;

enum class DocumentShape {
    Acceptable,
    TooDeep,
    TooManyAttributes,
    // A multi-byte UTF-8 character cut by the end of the text: the parser
    // would step past the terminating zero.
    CutCharacter,
};

// A library's items sit four levels deep (ProcessLib, Processes, group,
// item).
const unsigned kItemDepth = 4;

// Measures the zero-terminated text (length bytes, none of them zero, then
// the zero) the way the parser reads it in its UTF-8 mode, up to where the
// parser would stop.
// itemElements, when given, receives the number of elements at kItemDepth
// that the parser will create: a bound on the library's items, known before
// the parse.
DocumentShape MeasureDocumentShape(const char* text, size_t length, size_t* itemElements = nullptr);

const wchar_t* DescribeDocumentShape(DocumentShape shape);

}  // namespace appatlas
