/*
 * Collects access entries in the order they are added and writes them into a caller's DWORD buffer
 * as one binary ACL, denied entries first. AddAllowed and AddDenied may be called in any order.
 * Build sizes the whole list, initialises it with the constructor's revision, then appends the
 * entries in two passes.
 */
#include "environment/AccessControlList.h"

#include <cstddef>

namespace appatlas {

void AccessControlList::AddAllowed(const SecurityIdentifier& sid, ACCESS_MASK mask, BYTE flags)
{
    entries_.push_back(Entry{true, mask, flags, sid});
}

void AccessControlList::AddDenied(const SecurityIdentifier& sid, ACCESS_MASK mask, BYTE flags)
{
    entries_.push_back(Entry{false, mask, flags, sid});
}

bool AccessControlList::Build(std::vector<DWORD>& storage) const
{
    // Allowed and denied entries share one layout: header, mask, then the
    // SID in place of the SidStart member.
    DWORD size = sizeof(ACL);
    // Size per entry is the ACE header and mask plus the SID; for example Everyone (12 bytes) and
    // BUILTIN\Users (16 bytes) give 8 + 20 + 24 = 52 bytes.
    for (const Entry& entry : entries_) size += offsetof(ACCESS_ALLOWED_ACE, SidStart) + entry.Sid.Length();

    // Rounds up to whole DWORDs, so 52 bytes become 13 zeroed DWORDs, and the list starts
    // DWORD-aligned.
    storage.assign((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    PACL acl = reinterpret_cast<PACL>(storage.data());
    if (!InitializeAcl(acl, size, revision_)) return false;

    // Pass 0 writes denied entries and pass 1 allowed ones, which gives the canonical order
    // whatever the order of the Add calls.
    for (int pass = 0; pass < 2; ++pass) {
        const bool allowedPass = pass == 1;
        for (const Entry& entry : entries_) {
            if (entry.Allowed != allowedPass) continue;
            const BOOL added = entry.Allowed
                ? AddAccessAllowedAceEx(acl, revision_, entry.Flags, entry.Mask, entry.Sid.Get())
                : AddAccessDeniedAceEx(acl, revision_, entry.Flags, entry.Mask, entry.Sid.Get());
            if (!added) return false;
        }
    }
    return true;
}

}  // namespace appatlas
