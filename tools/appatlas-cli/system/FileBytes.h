#pragma once
#include <string>

namespace appatlas {

// The name that stands for standard input or output.
inline bool IsStandardStream(const std::wstring& path)
{
    return path == L"-";
}

// Whole-file reads and writes for the tool; "-" is standard input or
// output, in binary mode. False with the reason in error when the file
// cannot be read or written: "no such file", or the system's text.
bool ReadFileBytes(const std::wstring& path, std::string& bytes, std::wstring& error);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes, std::wstring& error);

// True when path names a file (not a folder) that exists.
bool IsExistingFile(const std::wstring& path);

// The reason for a failed open, as ReadFileBytes words it.
std::wstring OpenErrorText(unsigned long code);

}  // namespace appatlas
