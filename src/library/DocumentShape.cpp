// The scan walks the text exactly as the XML parser does in its UTF-8 mode,
// with the same character tests (the C library's, so that the same locale
// applies), and gives up where the parser would stop with an error or at
// the end. It must never see an element close where the parser does not:
// that would let a deeper document through. Each step below names the
// parser's rule that it follows.

#include "library/DocumentShape.h"

#include "library/WordScan.h"

#include <cctype>
#include <cstring>

namespace appatlas {

namespace {

// The parser's character classes, from the C library's tests under the
// locale of the moment, looked up per byte from a table that is filled once
// per scan: a call per byte of a large library would cost more than the
// rest of the scan.
class CharacterClasses {
public:
    CharacterClasses()
    {
        for (int c = 0; c < 256; ++c) {
            unsigned char bits = 0;
            if (std::isspace(c) || c == '\n' || c == '\r') bits |= kSpace;
            // Bytes from 127 up count as letters, as the parser counts them.
            if (c < 127 ? std::isalpha(c) != 0 : true) bits |= kAlpha;
            if ((c < 127 ? std::isalnum(c) != 0 : true) || c == '_' || c == '-' || c == '.' || c == ':')
                bits |= kNameChar;
            // Where plain text in a quoted value stops: its quote, an entity,
            // a multi-byte character, or the zero after the text.
            const bool valueStop = c == '&' || c >= 0xC2 || c == 0;
            if (valueStop || c == '"') bits |= kEndsDoubleQuoted;
            if (valueStop || c == '\'') bits |= kEndsSingleQuoted;
            bits_[c] = bits;
        }
    }
    bool IsSpace(unsigned char c) const { return (bits_[c] & kSpace) != 0; }
    bool IsAlpha(unsigned char c) const { return (bits_[c] & kAlpha) != 0; }
    bool IsNameChar(unsigned char c) const { return (bits_[c] & kNameChar) != 0; }
    // quote is '"' or '\''.
    bool EndsQuotedText(unsigned char c, unsigned char quote) const
    {
        return (bits_[c] & (quote == '"' ? kEndsDoubleQuoted : kEndsSingleQuoted)) != 0;
    }

private:
    enum : unsigned char { kSpace = 1, kAlpha = 2, kNameChar = 4, kEndsDoubleQuoted = 8, kEndsSingleQuoted = 16 };
    unsigned char bits_[256];
};

// The length that the parser gives a character from its first byte.
size_t Utf8Length(unsigned char lead)
{
    if (lead < 0xC2) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 1;
}

class ShapeScanner {
public:
    ShapeScanner(const char* text, size_t length) : p_(reinterpret_cast<const unsigned char*>(text)), end_(p_ + length)
    {
    }

    DocumentShape Run()
    {
        SkipWhiteSpace();
        for (;;) {
            if (depth_ == 0) {
                // Document level: nodes until one that does not start with
                // '<' (the parser then stops without an error).
                if (p_ == end_ || *p_ != '<' || !Node()) break;
            } else {
                // An element's content.
                if (p_ == end_) break;
                if (*p_ != '<') {
                    if (!Text()) break;
                } else if (StartsWith("</")) {
                    if (!EndTag()) break;
                } else if (!Node()) {
                    break;
                }
            }
            SkipWhiteSpace();
        }
        return shape_;
    }

    size_t ItemElements() const { return itemElements_; }

private:
    // Every step returns false where the parser stops: at an error, at the
    // end of the text, or when the shape was refused.

    bool Node()
    {
        // The case-blind test calls the C library per byte: only a '?'
        // after the '<' can start a declaration.
        if (p_[1] == '?' && StartsWithIgnoringCase("<?xml")) return Declaration();
        if (StartsWith("<!--")) return SkipPast(4, "-->", true);
        if (StartsWith("<![CDATA[")) return SkipPast(9, "]]>", false);
        if (StartsWith("<!")) return SkipPast(1, ">", true);
        if (IsAlpha(p_[1]) || p_[1] == '_') return Element();
        return SkipPast(1, ">", true);
    }

    bool Element()
    {
        if (depth_ + 1 > kMaxDocumentDepth) return Refuse(DocumentShape::TooDeep);
        if (depth_ + 1 == kItemDepth) ++itemElements_;
        // The parser skips white space (and the byte order mark, which
        // passes for a letter) between '<' and the name.
        ++p_;
        SkipWhiteSpace();
        if (p_ == end_ || !(IsAlpha(*p_) || *p_ == '_')) return false;
        SkipName();
        unsigned attributes = 0;
        while (p_ != end_) {
            SkipWhiteSpace();
            if (p_ == end_) return false;
            if (*p_ == '/') {
                ++p_;
                if (p_ == end_ || *p_ != '>') return false;
                ++p_;
                return true;
            }
            if (*p_ == '>') {
                ++p_;
                ++depth_;
                return true;
            }
            if (++attributes > kMaxElementAttributes) return Refuse(DocumentShape::TooManyAttributes);
            if (PlainAttribute()) continue;
            if (!Attribute() || p_ == end_) return false;
        }
        return false;
    }

    // "</" followed by the name of the element, white space and '>'. A name
    // that differs is an error, which ends the parse whatever the scan does.
    bool EndTag()
    {
        p_ += 2;
        SkipName();
        SkipWhiteSpace();
        if (p_ == end_ || *p_ != '>') return false;
        ++p_;
        --depth_;
        return true;
    }

    // The common attribute, name="plain text" with nothing between its
    // parts, in one go; whatever else stays for Attribute(), which reads it
    // from the start. True when taken, with more text after it.
    bool PlainAttribute()
    {
        const unsigned char* q = p_;
        if (!(IsAlpha(*q) || *q == '_')) return false;
        while (IsNameChar(*q)) ++q;
        if (q[0] != '=' || (q[1] != '"' && q[1] != '\'')) return false;
        const unsigned char quote = q[1];
        q = PlainTextEnd(q + 2, quote);
        if (*q != quote || q + 1 == end_) return false;
        p_ = q + 1;
        return true;
    }

    bool Attribute()
    {
        SkipWhiteSpace();
        if (p_ == end_ || !(IsAlpha(*p_) || *p_ == '_')) return false;
        SkipName();
        SkipWhiteSpace();
        if (p_ == end_ || *p_ != '=') return false;
        ++p_;
        SkipWhiteSpace();
        if (p_ == end_) return false;
        if (*p_ == '\'' || *p_ == '"') {
            const unsigned char quote = *p_++;
            while (p_ != end_ && *p_ != quote) {
                // Plain single-byte characters, nearly all of a value, step
                // without the general test.
                p_ = PlainTextEnd(p_, quote);
                if (p_ == end_ || *p_ == quote) break;
                if (!Character()) return false;
            }
            if (p_ == end_) return false;
            ++p_;
            return p_ != end_;
        }
        // An unquoted value runs to white space, '/' or '>'; a quote in it
        // is an error.
        for (; p_ != end_ && !IsSpace(*p_) && *p_ != '/' && *p_ != '>'; ++p_)
            if (*p_ == '\'' || *p_ == '"') return false;
        return true;
    }

    // Text content up to the next '<', which the parser leaves in place.
    bool Text()
    {
        while (p_ != end_ && *p_ != '<') {
            if (IsSpace(*p_)) {
                ++p_;
            } else if (!Character()) {
                return false;
            }
        }
        return p_ != end_ && p_ + 1 != end_;
    }

    // The declaration reads its three known attributes as attributes, so a
    // quoted '>' there does not end it; anything else up to white space or
    // '>' is passed over.
    bool Declaration()
    {
        p_ += 5;
        while (p_ != end_) {
            if (*p_ == '>') {
                ++p_;
                return true;
            }
            SkipWhiteSpace();
            if (p_ == end_) break;
            if (StartsWithIgnoringCase("version") || StartsWithIgnoringCase("encoding") ||
                StartsWithIgnoringCase("standalone")) {
                if (!Attribute()) return false;
            } else {
                while (p_ != end_ && *p_ != '>' && !IsSpace(*p_)) ++p_;
            }
        }
        return false;
    }

    // One character of text or of a quoted value: a UTF-8 sequence of the
    // length its first byte announces, or an entity.
    bool Character()
    {
        const size_t length = Utf8Length(*p_);
        if (length > 1) {
            // The parser steps over the whole sequence whatever it holds,
            // even past the terminating zero.
            if (length > size_t(end_ - p_)) return Refuse(DocumentShape::CutCharacter);
            p_ += length;
            return true;
        }
        if (*p_ == '&' && p_ + 2 < end_ && p_[1] == '#') return CharacterReference();
        // Named entities hold only ASCII letters and ';', so stepping over
        // their first byte alone leads to the same place.
        ++p_;
        return true;
    }

    // "&#" digits ";" or "&#x" hex digits ";". The parser finds the next ';'
    // anywhere after it and checks the digits backwards from there to the
    // nearest '#' or 'x', so the reference may swallow quotes and '<'.
    bool CharacterReference()
    {
        const bool hex = p_[2] == 'x';
        const unsigned char* from = p_ + (hex ? 3 : 2);
        if (from == end_) return false;
        const void* found = std::memchr(from, ';', size_t(end_ - from));
        if (found == nullptr) return false;
        const unsigned char* semicolon = static_cast<const unsigned char*>(found);
        const unsigned char stop = hex ? 'x' : '#';
        for (const unsigned char* q = semicolon - 1; *q != stop; --q) {
            const bool digit = *q >= '0' && *q <= '9';
            const bool hexLetter = (*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F');
            if (!digit && !(hex && hexLetter)) return false;
        }
        p_ = semicolon + 1;
        return true;
    }

    // Skips skip bytes, then up to and past the terminator, or to the end.
    // A comment or an unknown node may end with the text; a CDATA section
    // must be closed and followed by more.
    bool SkipPast(size_t skip, const char* terminator, bool mayEndText)
    {
        p_ += skip;
        const size_t length = std::strlen(terminator);
        while (p_ != end_ && !StartsWith(terminator)) ++p_;
        if (p_ == end_) return mayEndText;
        p_ += length;
        return mayEndText || p_ != end_;
    }

    // Where the plain text of a quoted value from q ends: at its quote, an
    // entity, a multi-byte character or the end. Whole words that hold none
    // of them are passed at once, the rest byte by byte.
    const unsigned char* PlainTextEnd(const unsigned char* q, unsigned char quote) const
    {
        while (size_t(end_ - q) >= sizeof(Word)) {
            const Word word = LoadWord(reinterpret_cast<const char*>(q));
            if ((ByteIn(word, quote) | ByteIn(word, '&') | (word & kEveryByte * 0x80)) != 0) break;
            q += sizeof word;
        }
        while (!classes_.EndsQuotedText(*q, quote)) ++q;
        return q;
    }

    // The zero after the text is neither a name character nor white space,
    // so these loops stop at the end without testing for it.
    void SkipName()
    {
        const unsigned char* q = p_;
        while (IsNameChar(*q)) ++q;
        p_ = q;
    }

    // White space, and the UTF-8 byte order mark and two noncharacters,
    // which the parser skips as if they were white space.
    void SkipWhiteSpace()
    {
        const unsigned char* q = p_;
        for (;;) {
            if (q[0] == 0xEF && ((q[1] == 0xBB && q[2] == 0xBF) || (q[1] == 0xBF && (q[2] == 0xBE || q[2] == 0xBF)))) {
                q += 3;
            } else if (IsSpace(*q)) {
                ++q;
            } else {
                break;
            }
        }
        p_ = q;
    }

    // The text ends with a zero byte, so comparing stops there.
    bool StartsWith(const char* prefix) const
    {
        const unsigned char* q = p_;
        for (; *prefix != '\0'; ++prefix, ++q)
            if (*q != static_cast<unsigned char>(*prefix)) return false;
        return true;
    }

    bool StartsWithIgnoringCase(const char* prefix) const
    {
        const unsigned char* q = p_;
        for (; *prefix != '\0'; ++prefix, ++q) {
            const int c = *q < 128 ? std::tolower(*q) : *q;
            if (*q == 0 || c != std::tolower(static_cast<unsigned char>(*prefix))) return false;
        }
        return true;
    }

    bool Refuse(DocumentShape shape)
    {
        shape_ = shape;
        return false;
    }

    bool IsSpace(unsigned char c) const { return classes_.IsSpace(c); }
    bool IsAlpha(unsigned char c) const { return classes_.IsAlpha(c); }
    bool IsNameChar(unsigned char c) const { return classes_.IsNameChar(c); }

    const CharacterClasses classes_;
    const unsigned char* p_;
    const unsigned char* const end_;
    unsigned depth_ = 0;
    size_t itemElements_ = 0;
    DocumentShape shape_ = DocumentShape::Acceptable;
};

}  // namespace

DocumentShape MeasureDocumentShape(const char* text, size_t length, size_t* itemElements)
{
    ShapeScanner scanner(text, length);
    const DocumentShape shape = scanner.Run();
    if (itemElements != nullptr) *itemElements = scanner.ItemElements();
    return shape;
}

const wchar_t* DescribeDocumentShape(DocumentShape shape)
{
    switch (shape) {
    case DocumentShape::Acceptable: return L"acceptable";
    case DocumentShape::TooDeep: return L"elements nest deeper than the reader allows";
    case DocumentShape::TooManyAttributes: return L"an element has more attributes than the reader allows";
    case DocumentShape::CutCharacter: return L"the text ends inside a UTF-8 character";
    }
    return L"unknown";
}

}  // namespace appatlas
