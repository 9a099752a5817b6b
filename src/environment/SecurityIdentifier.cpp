/*
 * Builds well-known security identifiers inside each object's own fixed buffer: the private
 * constructor lays out the authority and sub-authorities, and the two factories supply the values
 * for Everyone and the builtin Users alias.
 */
#include "environment/SecurityIdentifier.h"

namespace appatlas {

SecurityIdentifier::SecurityIdentifier(BYTE authority, const DWORD* subAuthorities, BYTE count)
{
    SID_IDENTIFIER_AUTHORITY identifierAuthority = {{0, 0, 0, 0, 0, authority}};
    // A refused layout leaves the buffer zeroed, which IsValidSid rejects.
    if (!InitializeSid(Get(), &identifierAuthority, count)) return;
    // Sub-authorities are written only after InitializeSid has accepted the count, so each index
    // stays within the laid-out identifier.
    for (BYTE i = 0; i < count; ++i) *GetSidSubAuthority(Get(), i) = subAuthorities[i];
}

SecurityIdentifier SecurityIdentifier::Everyone()
{
    const DWORD world[] = {SECURITY_WORLD_RID};
    return SecurityIdentifier(1, world, 1);
}

SecurityIdentifier SecurityIdentifier::BuiltinUsers()
{
    const DWORD users[] = {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS};
    return SecurityIdentifier(5, users, 2);
}

}  // namespace appatlas
