#pragma once
#include <string>

namespace appatlas {

// path made absolute against the current directory, as a shell user means
// it (GetFullPathNameW). "-" (standard input or output) stays as it is;
// empty when the system cannot make a full path of it.
std::wstring AbsolutePath(const std::wstring& path);

}  // namespace appatlas
