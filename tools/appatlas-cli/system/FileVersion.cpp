/*
 * Reads a file's version resource into one buffer and looks in it two ways: first the
 * ProductVersion string of the first listed translation, then, when that gives nothing, the fixed
 * VS_FIXEDFILEINFO block written as four dotted numbers. Each failure along the way returns an
 * empty string rather than an error.
 */
#include "system/FileVersion.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace appatlas {

namespace {

// The ProductVersion text of the resource's first translation.
std::wstring ProductVersionText(const std::vector<char>& block)
{
    struct Translation {
        WORD Language;
        WORD CodePage;
    }* translations = nullptr;
    UINT length = 0;
    // VerQueryValueW points translations into block itself, so block must outlive it. A length
    // shorter than one Language/CodePage pair means there is no usable translation.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                        &length) ||
        length < sizeof *translations)
        return std::wstring();
    wchar_t key[64];
    // The table is named by language and code page as eight hex digits. For example, 0x0409 and
    // 0x04b0 give \StringFileInfo\040904b0\ProductVersion, which is 39 characters and fits in 64.
    swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", translations->Language, translations->CodePage);
    wchar_t* text = nullptr;
    if (!VerQueryValueW(block.data(), key, reinterpret_cast<void**>(&text), &length) || text == nullptr) return {};
    return text;
}

}  // namespace

std::wstring ReadFileVersion(const std::wstring& path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::wstring();
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return std::wstring();
    const std::wstring text = ProductVersionText(block);
    // An empty ProductVersion falls back to the fixed version, just as a missing one does.
    if (!text.empty()) return text;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
        length < sizeof *fixed)
        return std::wstring();
    // Each 32-bit half holds two 16-bit parts, high part first: dwFileVersionMS 0x00010002 and
    // dwFileVersionLS 0x00030004 give 1.2.3.4.
    return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionMS)) +
        L"." + std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

}  // namespace appatlas
