#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace appatlas {

// Text helpers shared by every subsystem. None of them reports errors: a
// result that cannot be produced is an empty string (or false).

// UTF-8 text up to its first NUL byte to UTF-16. Empty input gives true and
// an empty output; a conversion the system refuses gives false and an empty
// output. Malformed sequences follow the system's replacement rules.
bool Utf8ToWide(const char* text, std::wstring& out);
bool Utf8ToWide(const std::string& text, std::wstring& out);
std::wstring Utf8ToWideOrEmpty(const char* text);
std::wstring Utf8ToWideOrEmpty(const std::string& text);

// Folds only the ASCII capitals A-Z; every other code unit stays as it is.
std::wstring ToLowerCopy(const std::wstring& text);
bool EqualsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b);

// The UTF-8 sequence at text, strictly (no overlong forms, no surrogates,
// nothing above U+10FFFF): its length, with its code point in code, or 0
// when it is not a whole valid sequence within available bytes.
size_t DecodeUtf8(const char* text, size_t available, unsigned& code);

// Drops leading and trailing U+0020 only (tabs and line breaks stay).
std::wstring_view TrimSpaces(std::wstring_view text);

// Splits at every occurrence of the whole delimiter; tokens are trimmed with
// TrimSpaces and empty ones dropped. The delimiter must not be empty.
std::vector<std::wstring> SplitAndTrim(const std::wstring& delimiter, const std::wstring& text);

}  // namespace appatlas
