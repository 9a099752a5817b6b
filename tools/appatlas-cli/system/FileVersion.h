#pragma once
#include <string>

namespace appatlas {

// The version in a file's version resource: its ProductVersion text, or
// the fixed file version ("1.0.0.0") without one; empty when the file has
// no version resource.
std::wstring ReadFileVersion(const std::wstring& path);

}  // namespace appatlas
