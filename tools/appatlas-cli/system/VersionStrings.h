#pragma once
#include <string>

namespace appatlas {

// A value of the string table of a file's version resource ("FileDescription",
// "ProductName"), read as the module reads CompanyName: the table of the
// first translation only, the text up to its first NUL. Empty when the
// file, the resource, the translation or the value is missing.
std::wstring ReadVersionString(const std::wstring& path, const wchar_t* name);

}  // namespace appatlas
