#pragma once
#include <string>
#include <string_view>

namespace appatlas {

// Path helpers over the shell's path functions, each working in a buffer of
// MAX_PATH (260) characters. Relative paths are resolved against the
// directory of the host process's executable, not this module's. None of
// them reports errors: failure gives an empty string or false.

std::wstring GetHostExePath();
std::wstring GetParentDirectory(const std::wstring& path);
std::wstring GetHostExeDirectory();
std::wstring CombinePath(const std::wstring& directory, const std::wstring& relative);
std::wstring ResolvePath(const std::wstring& path);
bool PathExists(const std::wstring& path);

// Base name and extension of a path, split with the C runtime's rules,
// however long its directory part: a base name or an extension of 256
// characters or more gives an empty result, and so does an empty base name.
std::wstring GetFileNameOfPath(const std::wstring& path);
// The same, as a view into path: nothing is allocated.
std::wstring_view FileNameViewOfPath(std::wstring_view path);

}  // namespace appatlas
