/*
 * Walks path one backslash at a time, creating each missing prefix outermost first, and records
 * whether any directory was created.
 */
#include "environment/CreateDirectoryChain.h"

#include "platform/Win32Error.h"

namespace appatlas {

HRESULT CreateDirectoryChain(const std::wstring& path)
{
    HRESULT result = kDirectoryChainExisted;
    if (path.empty()) return result;
    std::wstring chain = path;
    // With a trailing backslash the last component is visited too: "C:\a\b" gives the prefixes
    // "C:", "C:\a" and "C:\a\b".
    if (chain.back() != L'\\') chain += L'\\';

    for (size_t slash = chain.find(L'\\'); slash != std::wstring::npos; slash = chain.find(L'\\', slash + 1)) {
        const std::wstring prefix = chain.substr(0, slash);
        if (GetFileAttributesW(prefix.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (!CreateDirectoryW(prefix.c_str(), nullptr)) return HresultFromLastError();
        SetFileAttributesW(prefix.c_str(), FILE_ATTRIBUTE_NORMAL);
        result = kDirectoryChainCreated;
    }
    return result;
}

}  // namespace appatlas
