/*
 * Reads a discretionary access list back into plain values that tests can compare. ReadDacl
 * fetches a file's list and hands it to ReadAcl, which walks every entry and converts its SID to
 * string form.
 */
#include "DaclReader.h"

#include "platform/UniqueResource.h"

#include <aclapi.h>
#include <sddl.h>

namespace appatlas {

DaclSnapshot ReadDacl(const std::wstring& path)
{
    PACL dacl = nullptr;
    UniqueLocalMemory descriptor;
    // An unreadable path gives a default snapshot whose Read is false. The list that dacl points
    // at lives inside descriptor, so descriptor must stay alive until ReadAcl returns.
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                              descriptor.Receive()) != ERROR_SUCCESS)
        return DaclSnapshot();
    return ReadAcl(dacl);
}

DaclSnapshot ReadAcl(const ACL* acl)
{
    DaclSnapshot snapshot;
    if (acl == nullptr) return snapshot;
    PACL list = const_cast<PACL>(acl);
    snapshot.Read = true;
    snapshot.Revision = list->AclRevision;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* ace = nullptr;
        // A failed GetAce ends the walk, and the entries read up to that point are kept.
        if (!GetAce(list, i, &ace)) break;
        // Allowed and denied entries share this layout.
        const ACCESS_ALLOWED_ACE* entry = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        DaclEntry read = {entry->Header.AceType, entry->Header.AceFlags, entry->Mask, L""};
        UniqueLocalMemory text;
        // If the SID cannot be converted, the entry is still kept, with an empty Sid.
        if (ConvertSidToStringSidW(const_cast<DWORD*>(&entry->SidStart), reinterpret_cast<LPWSTR*>(text.Receive())))
            read.Sid = static_cast<const wchar_t*>(text.Get());
        snapshot.Entries.push_back(read);
    }
    return snapshot;
}

bool operator==(const DaclEntry& a, const DaclEntry& b)
{
    return a.Type == b.Type && a.Flags == b.Flags && a.Mask == b.Mask && a.Sid == b.Sid;
}

}  // namespace appatlas
