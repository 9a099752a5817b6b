/*
 * Lists, depth first, the files under a folder whose extension is in a lower-case list, and
 * collects the folders that could not be listed instead of stopping there. WalkFolder trims and
 * checks the root. Walk then reads one folder with FindFirstFileW/FindNextFileW, closes the
 * search, sorts the entries by folded name and recurses into subfolders in that order. Files and
 * failures build up in one shared FolderWalkResult. ParseExtensionList builds the dotted,
 * lower-cased list that the walk compares against.
 */
#include "system/FolderWalk.h"

#include "environment/TextUtils.h"
#include "platform/UniqueResource.h"

#include <windows.h>

#include <algorithm>

namespace appatlas {

namespace {

bool HasExtension(const std::wstring& name, const std::vector<std::wstring>& extensions)
{
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    // The extension runs from the last dot, so "a.tar.gz" gives ".gz", and ".EXE" matches ".exe"
    // once lowered.
    const std::wstring extension = ToLowerCopy(name.substr(dot));
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

struct Entry {
    std::wstring Key;  // the name folded, for the order
    std::wstring Name;
    bool Folder;
};

void Walk(const std::wstring& folder, const std::vector<std::wstring>& extensions, FolderWalkResult& result)
{
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find.Valid()) {
        const DWORD error = GetLastError();
        // An empty folder has no entries at all only at a drive's root.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES) result.Unreadable.push_back({folder, error});
        return;
    }
    std::vector<Entry> entries;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
        if (!isFolder && !HasExtension(name, extensions)) continue;
        entries.push_back({ToLowerCopy(name), name, isFolder});
    } while (FindNextFileW(find.Get(), &data));
    // If FindNextFileW ends with any error other than ERROR_NO_MORE_FILES, the listing stopped
    // early. The folder is reported, but the entries read so far are still walked.
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) result.Unreadable.push_back({folder, error});
    // Closing the search before recursing means a deep tree never holds one open handle per level.
    find.Reset();

    // Names that are equal once folded are ordered by their exact code units ("A.exe" before
    // "a.exe"), so the order is total and repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.Key != b.Key ? a.Key < b.Key : a.Name < b.Name; });
    for (const Entry& entry : entries) {
        const std::wstring path = folder + L"\\" + entry.Name;
        if (entry.Folder)
            Walk(path, extensions, result);
        else
            result.Files.push_back(path);
    }
}

}  // namespace

FolderWalkResult WalkFolder(const std::wstring& folder, const std::vector<std::wstring>& extensions)
{
    FolderWalkResult result;
    std::wstring root = folder;
    while (root.size() > 3 && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
    if (root.size() == 3 && root.back() == L'\\') root.pop_back();  // "C:\" lists as "C:" + "\*"
    // The check uses the path as given. A missing path reports its own error, a plain file reports
    // ERROR_DIRECTORY, and in both cases nothing is walked.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        result.Unreadable.push_back(
            {folder, attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : DWORD(ERROR_DIRECTORY)});
        return result;
    }
    Walk(root, extensions, result);
    return result;
}

bool ParseExtensionList(const std::wstring& list, std::vector<std::wstring>& extensions)
{
    // Cleared first, so on false the list keeps only the items parsed before the bad one.
    extensions.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(L',', start);
        std::wstring item = list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        // A missing dot is added, so "dll" becomes ".dll". An empty item stays empty and a lone
        // "." is one character, and both fail the size check.
        if (!item.empty() && item[0] != L'.') item.insert(0, L".");
        if (item.size() < 2) return false;
        extensions.push_back(ToLowerCopy(item));
        // A trailing comma gives an empty last item, so "exe," returns false.
        if (comma == std::wstring::npos) return true;
        start = comma + 1;
    }
}

}  // namespace appatlas
