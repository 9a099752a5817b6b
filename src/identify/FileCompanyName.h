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

// The same CompanyName with one copy of the version resource instead of
// two, for tools that read many files: the matcher asks for the resource's
// size and then for the resource, and each call opens and maps the file. A
// resource states its length in 16 bits, so a 64 KiB buffer takes any one
// whole in a single call. Where the size query finds no resource, that call
// fails too. A value without NUL runs to that larger buffer's end. A PE
// image's resource is read from the file directly, so that threads reading
// many files are not queued on the loader.
std::wstring ReadFileCompanyNameOnce(const wchar_t* path);

}  // namespace appatlas
