// Linked into the test programs that load a wintrust.dll double in place of
// the module's own system folder lookup: the module loads system DLLs from
// that folder only, and these programs' "system folder" is their own, where
// the build puts the double.
#include "platform/SystemDirectory.h"

#include <windows.h>

namespace appatlas {

std::wstring SystemDirectory()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    std::wstring directory(path, length);
    return directory.substr(0, directory.find_last_of(L'\\'));
}

}  // namespace appatlas
