/*
 * Rewrites a directory's discretionary list on systems older than major version 6. The current
 * list is read only for its revision, and a two-entry list is built through AccessControlList and
 * written back. Both public functions run their work inside AnswerOutOfMemory with kAclBuildFailed
 * as its result.
 */
#include "environment/DataDirectoryAcl.h"

#include "environment/AccessControlList.h"
#include "platform/Boundary.h"
#include "platform/UniqueResource.h"
#include "platform/Win32Error.h"

#include <aclapi.h>

namespace appatlas {

namespace {

const BYTE kInheritToAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
const ACCESS_MASK kNothing = 0;
const ACCESS_MASK kFullFileAccess = 0x001F01FF;

HRESULT BuildAcl(BYTE revision, std::vector<DWORD>& storage)
{
    const SecurityIdentifier users = SecurityIdentifier::BuiltinUsers();
    const SecurityIdentifier everyone = SecurityIdentifier::Everyone();
    // A SID that could not be made gives kAclBuildFailed, which SUCCEEDED() reads as success, not
    // a failure HRESULT.
    if (!users.Valid() || !everyone.Valid()) return kAclBuildFailed;

    AccessControlList list(revision);
    list.AddAllowed(users, kFullFileAccess, kInheritToAll);
    // Added after the Users entry, but Build writes it first. Its empty mask denies no right.
    list.AddDenied(everyone, kNothing, kInheritToAll);
    if (!list.Build(storage)) return HresultFromLastError();
    return S_OK;
}

HRESULT ApplyAcl(const std::wstring& directory)
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version)) return HresultFromLastError();
    // From major version 6 on, new directories get usable access already.
    if (version.dwMajorVersion >= 6) return S_OK;

    PACL current = nullptr;
    UniqueLocalMemory descriptor;
    const DWORD read = GetNamedSecurityInfoW(directory.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                             nullptr, &current, nullptr, descriptor.Receive());
    if (read != ERROR_SUCCESS) return HresultFromWin32Error(read);
    // A successful read that yields no list at all gives E_FAIL, and the directory is left as it
    // is.
    if (current == nullptr) return E_FAIL;

    std::vector<DWORD> storage;
    // The existing list's revision is reused, so the new list has the same revision as the one it
    // replaces.
    const HRESULT built = BuildAcl(current->AclRevision, storage);
    if (built != S_OK) return built;

    // SetNamedSecurityInfoW takes a non-const name, so a writable copy is passed.
    std::wstring target = directory;
    const DWORD written = SetNamedSecurityInfoW(&target[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                                reinterpret_cast<PACL>(storage.data()), nullptr);
    if (written != ERROR_SUCCESS) return HresultFromWin32Error(written);
    return S_OK;
}

}  // namespace

HRESULT ApplyDataDirectoryAcl(const std::wstring& directory)
{
    return AnswerOutOfMemory(kAclBuildFailed, [&] { return ApplyAcl(directory); });
}

HRESULT BuildDataDirectoryAcl(BYTE revision, std::vector<DWORD>& storage)
{
    return AnswerOutOfMemory(kAclBuildFailed, [&] { return BuildAcl(revision, storage); });
}

}  // namespace appatlas
