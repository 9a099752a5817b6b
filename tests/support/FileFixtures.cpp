/*
 * Reads and writes whole files through Win32 handles that UniqueHandle closes, and finds the
 * directory of the running executable. A failure to open, read or write throws std::runtime_error.
 */
#include "FileFixtures.h"

#include "platform/UniqueResource.h"

#include <windows.h>

#include <stdexcept>

namespace appatlas {

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw std::runtime_error("cannot create a fixture file");
    DWORD written = 0;
    // An empty string makes an empty file: CREATE_ALWAYS alone truncates it, and no write is
    // attempted.
    if (!bytes.empty() &&
        (!WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size()))
        throw std::runtime_error("cannot write a fixture file");
}

std::string ReadBytes(const std::wstring& path)
{
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw std::runtime_error("cannot open a file to read");
    // The buffer is sized from GetFileSize's low 32 bits before reading, and a short read throws.
    std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), &bytes[0], DWORD(bytes.size()), &read, nullptr) || read != bytes.size()))
        throw std::runtime_error("cannot read a file");
    return bytes;
}

std::wstring TestBinaryDirectory()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text = path;
    // Drops the last backslash and what follows it, so C:\build\tests.exe gives C:\build.
    return text.substr(0, text.find_last_of(L'\\'));
}

std::wstring Widen(const std::string& text)
{
    // Each char is widened on its own, with no decoding.
    return std::wstring(text.begin(), text.end());
}

}  // namespace appatlas
