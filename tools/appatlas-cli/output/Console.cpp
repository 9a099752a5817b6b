/*
 * Writes tool text to stdout and stderr as UTF-8 bytes converted with WideCharToMultiByte, formats
 * values as fixed-width hex, and tells whether a standard handle is an interactive console.
 */
#include "output/Console.h"

#include <windows.h>

#include <cstdio>

namespace appatlas {

std::string ToUtf8(const std::wstring& text)
{
    // WideCharToMultiByte fails on an empty input, so empty text returns early.
    if (text.empty()) return std::string();
    // The first call only measures the output; a failure gives 0 and so an empty result rather
    // than a negative length.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

void Out(const std::wstring& text)
{
    const std::string bytes = ToUtf8(text);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void Err(const std::wstring& text)
{
    const std::string bytes = ToUtf8(text);
    fwrite(bytes.data(), 1, bytes.size(), stderr);
}

std::wstring Hex(unsigned long value)
{
    wchar_t text[16];
    // unsigned long is 32 bits here, so the 10 characters plus the terminator fit in 16; for
    // example, 5 gives '0x00000005'.
    swprintf(text, 16, L"0x%08lX", value);
    return text;
}

bool IsConsole(StandardStream stream)
{
    const DWORD which = stream == StandardStream::Input ? STD_INPUT_HANDLE
        : stream == StandardStream::Output              ? STD_OUTPUT_HANDLE
                                                        : STD_ERROR_HANDLE;
    // A null or invalid handle (no stream attached) counts as not a console.
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // NUL is a character device too, but it has no console mode.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
        GetConsoleMode(handle, &mode) != 0;
}

}  // namespace appatlas
