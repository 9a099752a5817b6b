#include "platform/SystemModule.h"

#include "platform/SystemDirectory.h"

#include <string>

namespace appatlas {

namespace {

// Newer than the headers this module is built against (Windows XP), so
// spelled here with the platform's value.
const DWORD kLoadLibrarySearchSystem32 = 0x00000800;

// LoadLibraryExW knows the search flags where kernel32 exports
// AddDllDirectory (Windows 8, and 7 or Vista with the update that brought
// them); elsewhere it refuses them.
bool PlatformHasSearchFlags()
{
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel != nullptr && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}

}  // namespace

HMODULE LoadSystemModule(const wchar_t* fileName)
{
    const std::wstring directory = SystemDirectory();
    if (directory.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    std::wstring path = directory;
    if (path.back() != L'\\') path += L'\\';
    path += fileName;
    if (PlatformHasSearchFlags()) return LoadLibraryExW(path.c_str(), nullptr, kLoadLibrarySearchSystem32);
    return LoadLibraryW(path.c_str());
}

}  // namespace appatlas
