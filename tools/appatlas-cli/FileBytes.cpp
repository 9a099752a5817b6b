/*
 * Reads and writes whole files through the Win32 file API and turns system error codes into
 * message text. Every failure returns false, with a text in error.
 */
#include "FileBytes.h"

#include "platform/UniqueResource.h"

#include <windows.h>

namespace appatlas {

// FormatMessageW allocates the buffer itself, and it is freed with LocalFree. If no message
// exists, the text is "error N". Trailing CR, LF and periods are stripped, so "Access is
// denied.\r\n" becomes "Access is denied".
std::wstring SystemErrorText(unsigned long code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return message;
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes, std::wstring& error)
{
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    LARGE_INTEGER size;
    // Files over 0x7FFFFFFF bytes are refused because the size must fit the one DWORD-sized
    // ReadFile below. A failing GetFileSizeEx gets the same message.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) {
        error = L"file too large";
        return false;
    }
    bytes.assign(size_t(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips ReadFile and succeeds with empty bytes. A short read counts as failure.
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), &bytes[0], DWORD(bytes.size()), &read, nullptr) || read != bytes.size())) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes, std::wstring& error)
{
    // CREATE_ALWAYS replaces any existing file. Share mode 0 keeps others from opening it while
    // writing.
    UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    DWORD written = 0;
    // Empty bytes leave a zero-length file.
    if (!bytes.empty() &&
        (!WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size())) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    return true;
}

}  // namespace appatlas
