#include "identify/FileCompanyName.h"

#include "identify/ImageVersionResource.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace appatlas {

namespace {

// Whether [value, value + bytes) lies inside the resource buffer.
bool InsideBuffer(const std::vector<BYTE>& buffer, const void* value, size_t bytes)
{
    const BYTE* begin = buffer.data();
    const BYTE* end = begin + buffer.size();
    const BYTE* at = static_cast<const BYTE*>(value);
    return at >= begin && at <= end && bytes <= size_t(end - at);
}

// The value of name in the first translation's string table of a version
// resource as GetFileVersionInfoW copies it.
std::wstring VersionStringOf(const std::vector<BYTE>& buffer, const wchar_t* name)
{
    void* translation = nullptr;
    UINT translationBytes = 0;
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", &translation, &translationBytes) ||
        translation == nullptr)
        return std::wstring();
    // A Translation value too short for one pair names no string table.
    if (translationBytes < 2 * sizeof(WORD) || !InsideBuffer(buffer, translation, 2 * sizeof(WORD)))
        return std::wstring();
    WORD pair[2];
    memcpy(pair, translation, sizeof pair);

    wchar_t table[16];
    swprintf(table, 16, L"%04x%04x", pair[0], pair[1]);
    const std::wstring key = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + name;

    // The text runs to its first NUL; the length the version API reports is
    // not used, because real resources state lengths shorter than their
    // text (0, for example). Only the buffer's end bounds a value without NUL.
    void* value = nullptr;
    UINT ignoredLength = 0;
    if (!VerQueryValueW(buffer.data(), key.c_str(), &value, &ignoredLength) || value == nullptr) return std::wstring();
    if (!InsideBuffer(buffer, value, 0)) return std::wstring();
    const wchar_t* text = static_cast<const wchar_t*>(value);
    const size_t available = size_t(buffer.data() + buffer.size() - static_cast<const BYTE*>(value)) / sizeof(wchar_t);
    size_t end = 0;
    while (end < available && text[end] != L'\0') ++end;
    return std::wstring(text, end);
}

}  // namespace

std::wstring GetFileVersionString(const wchar_t* path, const wchar_t* name)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return std::wstring();

    std::vector<BYTE> buffer(size, 0);
    if (!GetFileVersionInfoW(path, 0, size, buffer.data())) return std::wstring();
    return VersionStringOf(buffer, name);
}

std::wstring GetFileCompanyName(const wchar_t* path)
{
    return GetFileVersionString(path, L"CompanyName");
}

std::wstring ReadFileCompanyNameOnce(const wchar_t* path)
{
    std::vector<BYTE> buffer(65536, 0);
    if (ReadImageVersionResource(path, buffer)) return VersionStringOf(buffer, L"CompanyName");
    std::fill(buffer.begin(), buffer.end(), BYTE(0));
    if (!GetFileVersionInfoW(path, 0, DWORD(buffer.size()), buffer.data())) return std::wstring();
    return VersionStringOf(buffer, L"CompanyName");
}

}  // namespace appatlas
