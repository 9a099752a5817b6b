#pragma once
// What every benchmark program needs: a clock, its own path, and a file
// written whole.
#include <windows.h>

#include <string>

namespace appatlas {

// Seconds on the performance counter, for differences.
inline double Seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// The running program's own path.
inline std::wstring ThisExe()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Writes bytes as the whole content of path; false on any failure.
inline bool WriteWhole(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    return CloseHandle(file) && ok && written == bytes.size();
}

}  // namespace appatlas
