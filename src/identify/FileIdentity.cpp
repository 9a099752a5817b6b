/*
 * Reads a file's size and creation and last-write times from its attributes, and compares two such
 * identities to decide whether a kept answer still fits.
 */
#include "identify/FileIdentity.h"

namespace appatlas {

namespace {

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const
{
    if (Kind != other.Kind) return false;
    // Two Absent or two Unknown identities are equal without reading their fields.
    if (Kind != State::Present) return true;
    return SizeHigh == other.SizeHigh && SizeLow == other.SizeLow && SameTime(Created, other.Created) &&
        SameTime(LastWrite, other.LastWrite);
}

FileIdentity ReadFileIdentity(const wchar_t* path)
{
    FileIdentity identity;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // Only not-found errors prove absence; any other failure, such as access denied, leaves
        // the identity Unknown.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) identity.Kind = FileIdentity::State::Absent;
        return identity;
    }
    identity.Kind = FileIdentity::State::Present;
    identity.SizeHigh = data.nFileSizeHigh;
    identity.SizeLow = data.nFileSizeLow;
    identity.Created = data.ftCreationTime;
    identity.LastWrite = data.ftLastWriteTime;
    return identity;
}

}  // namespace appatlas
