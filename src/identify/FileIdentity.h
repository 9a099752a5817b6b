#pragma once
#include <windows.h>

namespace appatlas {

// What tells one file under a path from another that later takes its place:
// its size, creation and last-write times. A replaced, rewritten or
// re-signed file differs in at least one of them, so an answer kept for a
// path is only good while the identity it was found with still holds. Read
// from the file's attributes, without opening it: a cached answer must stay
// far cheaper than the verification it saves.
struct FileIdentity {
    enum class State { Unknown, Absent, Present };

    State Kind = State::Unknown;
    DWORD SizeHigh = 0;
    DWORD SizeLow = 0;
    FILETIME Created = {};
    FILETIME LastWrite = {};

    // Unknown when the file could be neither read nor shown to be missing:
    // nothing may be kept or reused for it.
    bool Known() const { return Kind != State::Unknown; }
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the file at path now. Attributes do not meet other
// openers' sharing modes, so a file held exclusively for a moment keeps its
// identity; a path to no file is Absent.
FileIdentity ReadFileIdentity(const wchar_t* path);

}  // namespace appatlas
