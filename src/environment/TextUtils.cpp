/*
 * Converts and compares text for the rest of the program: UTF-8 to UTF-16 with an ASCII shortcut,
 * ASCII-only case folding through FoldAscii, strict decoding of one UTF-8 sequence, and trimming
 * and splitting at a delimiter. The string overloads and the OrEmpty wrappers all forward to the
 * const char* conversion, and SplitAndTrim builds its tokens from TrimSpaces views.
 */
#include "environment/TextUtils.h"

#include "platform/AsciiFold.h"

#include <windows.h>

namespace appatlas {

bool Utf8ToWide(const char* text, std::wstring& out)
{
    out.clear();
    if (text == nullptr || *text == '\0') return true;

    // Pure ASCII converts one to one; library texts mostly are, and this
    // spares two system calls per attribute when a large library loads.
    const char* end = text;
    while (*end > 0) ++end;
    // Only when the scan reached the terminator is each byte one the wide string takes over
    // unchanged, so "abc" becomes L"abc" without a system call.
    if (*end == '\0') {
        out.assign(text, end);
        return true;
    }

    // With a length of -1 the count includes the terminator, so the two-byte "é" asks for 2 code
    // units.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (needed <= 0) return false;

    std::wstring buffer(static_cast<size_t>(needed), L'\0');
    const int written = MultiByteToWideChar(CP_UTF8, 0, text, -1, &buffer[0], needed);
    // A second pass that writes a different count is a failure; out stays empty because it was
    // cleared on entry.
    if (written != needed) return false;

    // The count includes the terminator; an embedded NUL cannot occur because
    // the conversion stops at the first one.
    buffer.resize(wcslen(buffer.c_str()));
    out.swap(buffer);
    return true;
}

bool Utf8ToWide(const std::string& text, std::wstring& out)
{
    return Utf8ToWide(text.c_str(), out);
}

std::wstring Utf8ToWideOrEmpty(const char* text)
{
    std::wstring out;
    if (text == nullptr || *text == '\0') return out;
    // A refused conversion yields an empty string, never a partial one.
    if (!Utf8ToWide(text, out)) out.clear();
    return out;
}

std::wstring Utf8ToWideOrEmpty(const std::string& text)
{
    return Utf8ToWideOrEmpty(text.c_str());
}

std::wstring ToLowerCopy(const std::wstring& text)
{
    std::wstring copy(text);
    for (wchar_t& c : copy) c = FoldAscii(c);
    return copy;
}

bool EqualsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Code units are folded only when they differ raw, so identical text costs one comparison
        // per unit.
        if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// Plain loops: the matcher trims on every query, and the library's searches
// call out once per character.
size_t DecodeUtf8(const char* text, size_t available, unsigned& code)
{
    if (available == 0) return 0;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    size_t extra;
    unsigned minimum;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The lead byte's high bits give the number of continuation bytes and the smallest code point
    // that length may carry: 0xC3 0xA9 gives extra 1, code 3, then (3 << 6) | 0x29 = 0xE9, which
    // is at least 0x80, so 2 is returned.
    if ((lead & 0xE0) == 0xC0)
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    else
        return 0;
    // The lead and its continuations must all fit: a three-byte lead with only 2 bytes available
    // gives 0.
    if (extra >= available) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms fail here, e.g. 0xC0 0x80 decodes to 0, below its minimum of 0x80.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return extra + 1;
}

std::wstring_view TrimSpaces(std::wstring_view text)
{
    size_t first = 0, last = text.size();
    while (first < last && text[first] == L' ') ++first;
    while (last > first && text[last - 1] == L' ') --last;
    // An all-space or empty text leaves first equal to last and gives an empty view.
    return text.substr(first, last - first);
}

std::vector<std::wstring> SplitAndTrim(const std::wstring& delimiter, const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    if (text.empty() || delimiter.empty()) return tokens;

    size_t position = 0;
    while (position < text.size()) {
        const size_t found = text.find(delimiter, position);
        if (found == std::wstring::npos) break;
        // For delimiter L";" and text L" a ; ;b" the tokens are "a", then " " trimmed to nothing
        // and dropped, and finally "b" from the remainder below.
        std::wstring token(TrimSpaces(std::wstring_view(text).substr(position, found - position)));
        if (!token.empty()) tokens.push_back(std::move(token));
        position = found + delimiter.size();
    }
    // A text ending with the delimiter leaves position at its end, so no empty trailing token is
    // considered.
    if (position < text.size()) {
        std::wstring token(TrimSpaces(std::wstring_view(text).substr(position)));
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace appatlas
