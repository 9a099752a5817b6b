/*
 * Checks that AccessControlList puts denied entries before allowed ones while keeping each group's
 * insertion order. It also checks that BuildDataDirectoryAcl builds an Everyone entry that denies
 * nothing, followed by a built-in Users entry, at the requested revision. A revision the system
 * refuses must come back as a failing HRESULT. Each list built here is read back through ReadAcl
 * and compared entry by entry.
 */
#include "environment/AccessControlList.h"
#include "environment/DataDirectoryAcl.h"

#include "DaclReader.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

// These flags pass an entry down to both child files and child directories; they are the expected
// flags of every inherited entry below.
const BYTE kInherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

TEST(AccessControlList, DeniedEntriesComeFirstAndEachGroupKeepsItsOrder)
{
    AccessControlList list(ACL_REVISION);
    list.AddAllowed(SecurityIdentifier::BuiltinUsers(), 1, 0);
    list.AddDenied(SecurityIdentifier::Everyone(), 2, kInherit);
    list.AddAllowed(SecurityIdentifier::Everyone(), 3, 0);
    list.AddDenied(SecurityIdentifier::BuiltinUsers(), 4, 0);
    std::vector<DWORD> storage;
    ASSERT_TRUE(list.Build(storage));
    PACL acl = reinterpret_cast<PACL>(storage.data());
    ASSERT_TRUE(IsValidAcl(acl));
    // The masks 1 to 4 record insertion order, so this expects the denied entries 2 and 4 first,
    // in the order they were added, and then the allowed entries 1 and 3.
    EXPECT_EQ((std::vector<DaclEntry>{{ACCESS_DENIED_ACE_TYPE, kInherit, 2, L"S-1-1-0"},
                                      {ACCESS_DENIED_ACE_TYPE, 0, 4, L"S-1-5-32-545"},
                                      {ACCESS_ALLOWED_ACE_TYPE, 0, 1, L"S-1-5-32-545"},
                                      {ACCESS_ALLOWED_ACE_TYPE, 0, 3, L"S-1-1-0"}}),
              ReadAcl(acl).Entries);
}

TEST(DataDirectoryAcl, DeniesEveryoneNothingThenAllowsUsersFullAccessKeepingTheRevision)
{
    for (BYTE revision : {BYTE(ACL_REVISION), BYTE(ACL_REVISION_DS)}) {
        std::vector<DWORD> storage;
        ASSERT_EQ(S_OK, BuildDataDirectoryAcl(revision, storage));
        const DaclSnapshot acl = ReadAcl(reinterpret_cast<const ACL*>(storage.data()));
        EXPECT_EQ(revision, acl.Revision);
        EXPECT_EQ((std::vector<DaclEntry>{{ACCESS_DENIED_ACE_TYPE, kInherit, 0, L"S-1-1-0"},
                                          {ACCESS_ALLOWED_ACE_TYPE, kInherit, 0x001F01FF, L"S-1-5-32-545"}}),
                  acl.Entries);
    }
}

TEST(DataDirectoryAcl, ARevisionTheSystemRefusesIsAFailureCode)
{
    std::vector<DWORD> storage;
    const HRESULT result = BuildDataDirectoryAcl(99, storage);
    EXPECT_LT(result, 0);
    // An upper half of 0x8007 marks a Win32 error code carried as an HRESULT.
    EXPECT_EQ(0x80070000u, unsigned(result) & 0xFFFF0000u);
}

}  // namespace

}  // namespace appatlas
