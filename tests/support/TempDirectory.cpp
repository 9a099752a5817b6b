/*
 * Creates a uniquely named directory under the temporary path and deletes it recursively on
 * destruction; RemoveTree also serves callers on their own paths.
 */
#include "TempDirectory.h"

#include "platform/UniqueResource.h"

#include <windows.h>

#include <stdexcept>

namespace appatlas {

TempDirectory::TempDirectory()
{
    wchar_t base[MAX_PATH];
    if (GetTempPathW(MAX_PATH, base) == 0) throw std::runtime_error("GetTempPathW failed");
    // Static and incremented atomically, so objects in one process, on any thread, try different
    // names; an existing name, such as one left by an earlier process with the same id, makes
    // CreateDirectoryW fail and the next number is tried, up to 1000 times.
    static LONG counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // GetTempPathW's result ends in a backslash, so the name is appended directly.
        const std::wstring candidate = std::wstring(base) + L"aat-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(InterlockedIncrement(&counter));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDirectory::~TempDirectory()
{
    RemoveTree(path_);
}

std::wstring TempDirectory::File(const std::wstring& name) const
{
    return path_ + L"\\" + name;
}

void RemoveTree(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Clearing attributes first lets a read-only file or directory be deleted; failures of the
    // delete calls are ignored.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    const UniqueFindHandle search(FindFirstFileW((path + L"\\*").c_str(), &found));
    if (search.Valid()) {
        do {
            const std::wstring name = found.cFileName;
            // Skipping "." and ".." keeps the walk from climbing back up; the directory is emptied
            // first because RemoveDirectoryW removes only empty ones.
            if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
        } while (FindNextFileW(search.Get(), &found));
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace appatlas
