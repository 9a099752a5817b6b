#pragma once
#include <windows.h>

#include <string>

namespace appatlas {

// The two success results of CreateDirectoryChain, which callers test by
// name: 1 reads as success to SUCCEEDED() like 0 does.
const HRESULT kDirectoryChainCreated = 0;
const HRESULT kDirectoryChainExisted = 1;

// Creates every missing directory of path, outermost first; only the
// backslash separates components, and anything that has attributes (a file
// too) counts as existing. kDirectoryChainCreated when at least one
// directory was created, kDirectoryChainExisted when none had to be (or
// path is empty), or the failure code of the first creation that failed;
// directories created before it stay.
HRESULT CreateDirectoryChain(const std::wstring& path);

}  // namespace appatlas
