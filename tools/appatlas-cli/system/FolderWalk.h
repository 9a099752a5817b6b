#pragma once
#include <string>
#include <vector>

namespace appatlas {

// A folder that could not be listed, and the system's error.
struct UnreadableFolder {
    std::wstring Path;
    unsigned long Error = 0;
};

// What a walk found under a folder.
struct FolderWalkResult {
    std::vector<std::wstring> Files;
    std::vector<UnreadableFolder> Unreadable;
};

// The files under folder (absolute) whose extension is one of extensions
// (lower-case, with the dot: ".exe"), compared without regard to A-Z case.
// Each folder's entries are taken in order of their names, A-Z case folded,
// so the same tree gives the same list. Folders that are reparse points
// (junctions, symbolic links, mount points) are not entered, so no link
// leads the walk in a loop or out of the tree. A folder that cannot be
// listed is reported and the walk goes on.
FolderWalkResult WalkFolder(const std::wstring& folder, const std::vector<std::wstring>& extensions);

// The extensions of a comma-separated list (".exe,dll" gives ".exe" and
// ".dll"), lower-cased; false when an entry is empty.
bool ParseExtensionList(const std::wstring& list, std::vector<std::wstring>& extensions);

}  // namespace appatlas
