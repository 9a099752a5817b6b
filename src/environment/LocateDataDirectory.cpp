#include "environment/LocateDataDirectory.h"

#include "platform/UniqueResource.h"
#include "platform/Win32Error.h"

#include <shlwapi.h>

namespace appatlas {

namespace {

// KEY_READ. On 64-bit Windows the x86 module, the product of record, sees
// the registry's 32-bit view, where its installer writes DataPath; the x64
// module reads that same view (KEY_WOW64_32KEY), so that hosts of both
// architectures of one installation find one data directory. The x86
// module passes no view flag.
#ifdef _WIN64
const REGSAM kReadAccess = 0x20019 | KEY_WOW64_32KEY;
#else
const REGSAM kReadAccess = 0x20019;
#endif
const DWORD kValueChars = MAX_PATH;  // terminator included

bool ReadDataPathValue(const BrandingInfo& branding, std::wstring& directory)
{
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, branding.RegistryKey.c_str(), 0, kReadAccess, key.Receive()) != ERROR_SUCCESS)
        return false;

    // One spare character, so the text is terminated whatever the value
    // holds.
    wchar_t buffer[kValueChars + 1] = {};
    DWORD type = 0;
    DWORD bytes = kValueChars * sizeof(wchar_t);
    if (RegQueryValueExW(key.Get(), L"DataPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) !=
        ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    if (bytes % sizeof(wchar_t) != 0) return false;
    if (bytes != 0 && buffer[bytes / sizeof(wchar_t) - 1] != L'\0') return false;

    buffer[kValueChars] = L'\0';
    directory = buffer;
    return true;
}

}  // namespace

HRESULT LocateDataDirectory(const BrandingInfo& branding, HMODULE module, std::wstring& directory)
{
    if (ReadDataPathValue(branding, directory)) return S_OK;

    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0) {
        const DWORD error = GetLastError();
        if (error == 0) {
            directory.clear();
            return S_OK;
        }
        return HresultFromWin32Error(error);
    }
    // Windows XP does not terminate a name it had to truncate.
    path[MAX_PATH - 1] = L'\0';
    PathRemoveFileSpecW(path);
    PathAppendW(path, L"Data");
    directory = path;
    return S_OK;
}

}  // namespace appatlas
