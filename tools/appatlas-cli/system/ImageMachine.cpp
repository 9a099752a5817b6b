/*
 * Classifies a file by the Machine field of its PE file header. It reads three fixed pieces: the
 * DOS header, the NT signature at e_lfanew, and the IMAGE_FILE_HEADER right after it. A failed
 * open, a malformed header and an unlisted machine each map to their own ImageMachine value.
 * DescribeImageMachine turns that value into text, and ThisToolMachine gives the value to compare
 * against.
 */
#include "system/ImageMachine.h"

#include "platform/UniqueResource.h"

#include <windows.h>

namespace appatlas {

namespace {

// Seeks to an absolute offset and succeeds only when the whole size is read, so a truncated file
// fails instead of leaving the buffer partly filled.
bool ReadAt(HANDLE file, LONG offset, void* buffer, DWORD size)
{
    DWORD read = 0;
    return SetFilePointer(file, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
        ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

}  // namespace

ImageMachine ReadImageMachine(const std::wstring& path)
{
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A file that cannot be opened is Unreadable, which is kept apart from NotAnImage.
    if (!file.Valid()) return ImageMachine::Unreadable;
    IMAGE_DOS_HEADER dos;
    DWORD signature = 0;
    IMAGE_FILE_HEADER header;
    // A non-positive e_lfanew is rejected before it is used as an offset. Any short read or wrong
    // signature makes the file NotAnImage.
    if (!ReadAt(file.Get(), 0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0 ||
        !ReadAt(file.Get(), dos.e_lfanew, &signature, sizeof signature) || signature != IMAGE_NT_SIGNATURE ||
        !ReadAt(file.Get(), dos.e_lfanew + LONG(sizeof signature), &header, sizeof header))
        return ImageMachine::NotAnImage;
    switch (header.Machine) {
    case IMAGE_FILE_MACHINE_I386: return ImageMachine::X86;
    case IMAGE_FILE_MACHINE_AMD64: return ImageMachine::X64;
    }
    return ImageMachine::Other;
}

const wchar_t* DescribeImageMachine(ImageMachine machine)
{
    switch (machine) {
    case ImageMachine::Unreadable: return L"unreadable";
    case ImageMachine::NotAnImage: return L"not a Windows image";
    case ImageMachine::X86: return L"x86";
    case ImageMachine::X64: return L"x64";
    case ImageMachine::Other: return L"another architecture";
    }
    // Reached only for a value outside the enum's named members.
    return L"unknown";
}

ImageMachine ThisToolMachine()
{
#ifdef _WIN64
    return ImageMachine::X64;
#else
    return ImageMachine::X86;
#endif
}

}  // namespace appatlas
