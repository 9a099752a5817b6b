/*
 * Gives a path that code can read by path: an ordinary path passes through unchanged. A
 * standard-stream name is read fully and written to a new temporary file, and the destructor
 * deletes that file.
 */
#include "system/SpooledInput.h"

#include "system/FileBytes.h"
#include "system/SystemErrorText.h"

#include <windows.h>

namespace appatlas {

SpooledInput::SpooledInput(const std::wstring& path) : path_(path), name_(path)
{
    if (!IsStandardStream(path)) return;
    name_ = L"standard input";
    // Cleared early, so any failure below leaves Path empty, which is how callers see that
    // spooling failed.
    path_.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error_)) return;
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t file[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"aac", 0, file) == 0) {
        error_ = L"no temporary file for it: " + SystemErrorText(GetLastError());
        return;
    }
    // Set once GetTempFileNameW has created the file, and cleared only after that file is deleted.
    temporary_ = true;
    if (!WriteFileBytes(file, bytes, error_)) {
        DeleteFileW(file);
        temporary_ = false;
        return;
    }
    path_ = file;
}

SpooledInput::~SpooledInput()
{
    if (temporary_) DeleteFileW(path_.c_str());
}

}  // namespace appatlas
