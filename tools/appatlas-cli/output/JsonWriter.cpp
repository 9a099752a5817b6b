/*
 * Builds one JSON document incrementally as a UTF-8 string. JsonQuote converts UTF-16 text to an
 * escaped JSON string, joining valid surrogate pairs into four-byte UTF-8. JsonWriter keeps one
 * flag per open container that records whether it has a member yet, so BeforeValue can place
 * commas. It also keeps an after-key flag, so the value that follows a key gets no comma. Callers
 * must pair Begin and End calls and put a Key before each object member; the writer does not check
 * this.
 */
#include "output/JsonWriter.h"

#include <cstdio>
#include <cstring>

namespace appatlas {

namespace {

// Encodes one code point in one to four bytes; for example, U+00E9 gives C3 A9 and U+1F600 gives
// F0 9F 98 80.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

void AppendEscape(std::string& out, unsigned unit)
{
    char escape[8];
    snprintf(escape, sizeof escape, "\\u%04x", unit);
    out += escape;
}

bool IsHighSurrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string JsonQuote(const std::wstring& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Masked to 16 bits because the text is treated as UTF-16 code units.
        const unsigned unit = unsigned(text[i]) & 0xFFFF;
        if (unit == '"' || unit == '\\') {
            out += '\\';
            out += char(unit);
        } else if (unit < 0x20 || unit == 0x7F) {
            AppendEscape(out, unit);
        } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(unsigned(text[i + 1]) & 0xFFFF)) {
            const unsigned low = unsigned(text[++i]) & 0xFFFF;
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // A surrogate without its partner has no UTF-8 form, so it is written as an escape of
            // itself.
            AppendEscape(out, unit);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out + "\"";
}

// A value written right after a key takes no comma. Otherwise, every value but the first in its
// container is preceded by one. At top level, with no container open, no comma is ever written.
void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMembers_.empty()) {
        if (hasMembers_.back()) text_ += ',';
        hasMembers_.back() = true;
    }
}

JsonWriter& JsonWriter::Open(char bracket)
{
    BeforeValue();
    text_ += bracket;
    hasMembers_.push_back(false);
    return *this;
}

// Close skips BeforeValue because a closing bracket never takes a comma.
JsonWriter& JsonWriter::Close(char bracket)
{
    text_ += bracket;
    hasMembers_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(const char* name)
{
    BeforeValue();
    text_ += JsonQuote(std::wstring(name, name + strlen(name)));
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(const std::wstring& text)
{
    BeforeValue();
    text_ += JsonQuote(text);
    return *this;
}

JsonWriter& JsonWriter::Number(long long value)
{
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

// Writes the bytes unchanged; stdout's current mode decides whether the line end becomes CR LF.
void PrintJson(const JsonWriter& json)
{
    fwrite(json.Text().data(), 1, json.Text().size(), stdout);
    fputs("\n", stdout);
}

}  // namespace appatlas
