#pragma once
#include <windows.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <mscat.h>

#include <cstddef>

namespace appatlas {

// The records handed to wintrust.dll, with the sizes it is told in cbStruct:
// each record through the last field of the version the module was written
// against. Newer platform headers grow some records with trailing fields
// that the module never sets, so the size ends at that field, not at
// sizeof. wintrust.dll refuses a record too small for its architecture, so
// the sizes follow the build's own layout: the 32-bit records on x86, the
// same fields in 64-bit layout on x64.
const DWORD kTrustDataSize = offsetof(WINTRUST_DATA, dwUIContext) + sizeof(DWORD);
const DWORD kTrustFileInfoSize = offsetof(WINTRUST_FILE_INFO, pgKnownSubject) + sizeof(GUID*);
const DWORD kTrustCatalogInfoSize = offsetof(WINTRUST_CATALOG_INFO, pcCatalogContext) + sizeof(PCCTL_CONTEXT);
const DWORD kCatalogInfoSize = sizeof(CATALOG_INFO);

#if defined(_WIN64)
static_assert(kTrustDataSize == 80 && kTrustFileInfoSize == 32 && kTrustCatalogInfoSize == 64,
              "64-bit trust record sizes");
#else
static_assert(kTrustDataSize == 48 && kTrustFileInfoSize == 16 && kTrustCatalogInfoSize == 36,
              "32-bit trust record sizes");
#endif
static_assert(kCatalogInfoSize == 524, "CATALOG_INFO: a size and a path of 260 wide characters");

// WINTRUST_ACTION_GENERIC_VERIFY_V2: Authenticode policy for an image.
const GUID kGenericVerifyV2 = {0x00AAC56B, 0xCD44, 0x11D0, {0x8C, 0xC2, 0x00, 0xC0, 0x4F, 0xC2, 0x95, 0xEE}};
// DRIVER_ACTION_VERIFY: the catalog subsystem and its policy.
const GUID kDriverActionVerify = {0xF750E6C3, 0x38EE, 0x11D1, {0x85, 0xE5, 0x00, 0xC0, 0x4F, 0xC2, 0x95, 0xEE}};

// A verification request without user interface or revocation checks, for
// the subject in info (WTD_CHOICE_FILE or WTD_CHOICE_CATALOG).
WINTRUST_DATA MakeTrustData(DWORD unionChoice, void* info);
WINTRUST_FILE_INFO MakeTrustFileInfo(const wchar_t* path, HANDLE file);

}  // namespace appatlas
