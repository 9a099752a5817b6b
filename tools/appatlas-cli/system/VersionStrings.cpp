/*
 * Looks up a named value in the string table of a file's version resource, using only the first
 * translation listed. Every pointer VerQueryValueW returns is checked to lie inside the buffer
 * before anything is read through it.
 */
#include "system/VersionStrings.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace appatlas {

namespace {

// Whether [value, value + bytes) lies inside the resource buffer.
bool InsideBuffer(const std::vector<BYTE>& buffer, const void* value, size_t bytes)
{
    const BYTE* begin = buffer.data();
    const BYTE* end = begin + buffer.size();
    const BYTE* at = static_cast<const BYTE*>(value);
    // at <= end lets an end pointer pass when bytes is 0. end - at is computed only once at is
    // known not to pass end, so it cannot wrap.
    return at >= begin && at <= end && bytes <= size_t(end - at);
}

}  // namespace

std::wstring ReadVersionString(const std::wstring& path, const wchar_t* name)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return std::wstring();
    std::vector<BYTE> buffer(size, 0);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, buffer.data())) return std::wstring();

    void* translation = nullptr;
    UINT translationBytes = 0;
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", &translation, &translationBytes) ||
        translation == nullptr || translationBytes < 2 * sizeof(WORD) ||
        !InsideBuffer(buffer, translation, 2 * sizeof(WORD)))
        return std::wstring();
    WORD pair[2];
    // Copies the pair out instead of reading the WORDs through the returned pointer.
    std::memcpy(pair, translation, sizeof pair);
    wchar_t table[16];
    // For example, language 0x0409 and code page 0x04b0 give "040904b0". The eight digits and the
    // NUL fit in 16.
    swprintf(table, 16, L"%04x%04x", pair[0], pair[1]);
    const std::wstring key = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + name;

    // Lengths the version API reports are not trusted: the text runs to its
    // NUL, bounded by the buffer.
    void* value = nullptr;
    UINT ignoredLength = 0;
    if (!VerQueryValueW(buffer.data(), key.c_str(), &value, &ignoredLength) || value == nullptr ||
        !InsideBuffer(buffer, value, 0))
        return std::wstring();
    const wchar_t* text = static_cast<const wchar_t*>(value);
    // The bytes left to the buffer's end, in whole wchar_t units: for example, 9 bytes give 4
    // characters. A text with no NUL then stops at the buffer's end.
    const size_t available = size_t(buffer.data() + buffer.size() - static_cast<const BYTE*>(value)) / sizeof(wchar_t);
    size_t end = 0;
    while (end < available && text[end] != L'\0') ++end;
    return std::wstring(text, end);
}

}  // namespace appatlas
