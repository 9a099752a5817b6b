#pragma once
#include "ProductDll.h"

#include <string>

namespace appatlas {

// The executable that SmallLibraryDocument's library knows.
extern const wchar_t kKnownExe[];

// A small library that knows kKnownExe (and other.exe), with filler inside
// its first Paths entry, where hostile content goes.
std::string SmallLibraryDocument(const std::string& filler);

// A copy of appatlas.dll in a test's directory, used as a host uses it.
class LoadingHost : public ProductDll {
public:
    explicit LoadingHost(const std::wstring& directory) : ProductDll(CopyInto(directory)) {}

    // Init on a fresh object with an explicit path, then the known query
    // into known. Returns what Init returned.
    int LoadAndQuery(const std::wstring& path, int* known);
};

}  // namespace appatlas
