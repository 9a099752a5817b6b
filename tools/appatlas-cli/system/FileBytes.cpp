/*
 * Reads and writes whole files for the tool, treating '-' as standard input or output switched to
 * binary mode. Files are opened with CreateFileW. They are read in one ReadFile call after a size
 * check, and written with CREATE_ALWAYS, so an existing file is replaced. Each failure returns
 * false with a reason from OpenErrorText or SystemErrorText, and the open handle is held in a
 * UniqueHandle.
 */
#include "system/FileBytes.h"

#include "platform/UniqueResource.h"
#include "system/SystemErrorText.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace appatlas {

namespace {

bool ReadStandardInput(std::string& bytes, std::wstring& error)
{
    // Binary mode keeps CR LF pairs and Ctrl+Z bytes as they are.
    _setmode(_fileno(stdin), _O_BINARY);
    bytes.clear();
    char buffer[65536];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, read);
    if (ferror(stdin)) {
        error = L"standard input cannot be read";
        return false;
    }
    return true;
}

bool WriteStandardOutput(const std::string& bytes, std::wstring& error)
{
    // Buffered text is flushed in text mode before the switch; the binary mode is left in place
    // afterwards.
    fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    if (fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || fflush(stdout) != 0) {
        error = L"standard output cannot be written";
        return false;
    }
    return true;
}

}  // namespace

bool IsExistingFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring OpenErrorText(unsigned long code)
{
    // The two most common open failures get short wording; any other code uses the system's
    // message.
    if (code == ERROR_FILE_NOT_FOUND) return L"no such file";
    if (code == ERROR_PATH_NOT_FOUND) return L"no such folder";
    return SystemErrorText(code);
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes, std::wstring& error)
{
    if (IsStandardStream(path)) return ReadStandardInput(bytes, error);
    // FILE_SHARE_READ lets others read the file at the same time but refuses writers while it is
    // open.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        error = OpenErrorText(GetLastError());
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size)) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    // The 0x7FFFFFFF limit keeps the whole file within a single ReadFile count.
    if (size.QuadPart > 0x7FFFFFFF) {
        error = L"file too large (" + std::to_wstring(size.QuadPart) + L" bytes)";
        return false;
    }
    bytes.assign(size_t(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips ReadFile entirely; a read that returns fewer bytes than the size counts
    // as a failure.
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), &bytes[0], DWORD(bytes.size()), &read, nullptr) || read != bytes.size())) {
        error = SystemErrorText(GetLastError());
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes, std::wstring& error)
{
    if (IsStandardStream(path)) return WriteStandardOutput(bytes, error);
    // Share mode 0 keeps every other open out while the file is written, and CREATE_ALWAYS
    // truncates an existing file.
    UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        error = OpenErrorText(GetLastError());
        return false;
    }
    DWORD written = 0;
    if (!bytes.empty() &&
        (!WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size())) {
        // A short count without an error is a full volume.
        error = written != bytes.size() && GetLastError() == NO_ERROR ? SystemErrorText(ERROR_DISK_FULL)
                                                                      : SystemErrorText(GetLastError());
        return false;
    }
    return true;
}

}  // namespace appatlas
