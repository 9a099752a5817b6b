#pragma once
#include <string>

namespace appatlas {

// The architecture a Windows image is built for, from the machine field of
// its PE header.
enum class ImageMachine { Unreadable, NotAnImage, X86, X64, Other };

ImageMachine ReadImageMachine(const std::wstring& path);
// "x86", "x64", "another architecture", ...
const wchar_t* DescribeImageMachine(ImageMachine machine);

// The architecture this tool is built for.
ImageMachine ThisToolMachine();

}  // namespace appatlas
