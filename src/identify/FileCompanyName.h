#pragma once
#include <string>

namespace appatlas {

// The CompanyName of the file's version resource, as the resource stores it
// (spaces and case kept, cut at a NUL), looked up in the string table of the
// first translation only. Empty when the file, the resource, the translation
// or the value is missing.
std::wstring GetFileCompanyName(const wchar_t* path);

// Any value of that string table ("FileDescription", "ProductName"), read
// the same way.
std::wstring GetFileVersionString(const wchar_t* path, const wchar_t* name);

}  // namespace appatlas
