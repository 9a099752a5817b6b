/*
 * Gives the system folder's path, or an empty string when the system does not report one.
 */
#include "platform/SystemDirectory.h"

#include <windows.h>

namespace appatlas {

std::wstring SystemDirectory()
{
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    // Zero means failure, and a length of MAX_PATH or more is the size needed rather than a copied
    // path.
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return std::wstring(buffer, length);
}

}  // namespace appatlas
