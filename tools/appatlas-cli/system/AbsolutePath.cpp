/*
 * Resolves a path against the current directory with GetFullPathNameW, growing the buffer until
 * the result fits.
 */
#include "system/AbsolutePath.h"

#include "system/FileBytes.h"

#include <windows.h>

#include <vector>

namespace appatlas {

std::wstring AbsolutePath(const std::wstring& path)
{
    if (IsStandardStream(path)) return path;
    if (path.empty()) return std::wstring();
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), DWORD(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return std::wstring();
        // When the buffer is too small, the call returns the size it needs, including the
        // terminator; the loop then resizes and tries again.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(length);
    }
}

}  // namespace appatlas
