/*
 * Loads wintrust.dll on demand and resolves each export the first time its wrapper is called,
 * caching the pointer in a member slot. No wrapper loads the module itself: until EnsureLoaded
 * succeeds, or after Unload, every wrapper returns its failure value instead of calling. Unload
 * clears every slot before freeing the module, so no cached pointer outlives the module it came
 * from.
 */
#include "identify/WinModuleWintrust.h"

#include "platform/SystemModule.h"
#include "platform/Win32Error.h"

namespace appatlas {

namespace WinMod {

HRESULT CWinModule_wintrust::EnsureLoaded()
{
    // Loads at most once; a failed load changes nothing, so a later call retries it.
    if (Module.Valid()) return S_OK;
    const HMODULE loaded = LoadSystemModule(L"wintrust.dll");
    if (loaded == nullptr) return HresultFromLastError();
    // Clears any cached export pointers before taking the new module, so each slot is resolved
    // against this module.
    Unload();
    Module.Reset(loaded);
    return S_OK;
}

void CWinModule_wintrust::Unload()
{
    acquireContext_ = nullptr;
    releaseContext_ = nullptr;
    releaseCatalogContext_ = nullptr;
    catalogInfoFromContext_ = nullptr;
    calcHashFromFileHandle_ = nullptr;
    enumCatalogFromHash_ = nullptr;
    winVerifyTrust_ = nullptr;
    provDataFromStateData_ = nullptr;
    getProvSignerFromChain_ = nullptr;
    getProvCertFromChain_ = nullptr;
    CWinModule::Unload();
}

template <typename Fn> Fn CWinModule_wintrust::Resolve(Fn& slot, const char* name)
{
    // A failed lookup leaves the slot null, so the export is looked up again on the next call; a
    // found one is kept until Unload.
    if (slot == nullptr && Module.Valid()) slot = ExportOf<Fn>(Module.Get(), name);
    return slot;
}

BOOL CWinModule_wintrust::CryptCATAdminAcquireContext(HCATADMIN* admin, const GUID* subsystem, DWORD flags)
{
    const auto fn = Resolve(acquireContext_, "CryptCATAdminAcquireContext");
    return fn != nullptr ? fn(admin, subsystem, flags) : FALSE;
}

BOOL CWinModule_wintrust::CryptCATAdminReleaseContext(HCATADMIN admin, DWORD flags)
{
    const auto fn = Resolve(releaseContext_, "CryptCATAdminReleaseContext");
    return fn != nullptr ? fn(admin, flags) : FALSE;
}

BOOL CWinModule_wintrust::CryptCATAdminReleaseCatalogContext(HCATADMIN admin, HCATINFO catalog, DWORD flags)
{
    const auto fn = Resolve(releaseCatalogContext_, "CryptCATAdminReleaseCatalogContext");
    return fn != nullptr ? fn(admin, catalog, flags) : FALSE;
}

BOOL CWinModule_wintrust::CryptCATCatalogInfoFromContext(HCATINFO catalog, CATALOG_INFO* info, DWORD flags)
{
    const auto fn = Resolve(catalogInfoFromContext_, "CryptCATCatalogInfoFromContext");
    return fn != nullptr ? fn(catalog, info, flags) : FALSE;
}

BOOL CWinModule_wintrust::CryptCATAdminCalcHashFromFileHandle(HANDLE file, DWORD* hashSize, BYTE* hash, DWORD flags)
{
    const auto fn = Resolve(calcHashFromFileHandle_, "CryptCATAdminCalcHashFromFileHandle");
    return fn != nullptr ? fn(file, hashSize, hash, flags) : FALSE;
}

HCATINFO CWinModule_wintrust::CryptCATAdminEnumCatalogFromHash(HCATADMIN admin, BYTE* hash, DWORD hashSize, DWORD flags,
                                                               HCATINFO* previous)
{
    const auto fn = Resolve(enumCatalogFromHash_, "CryptCATAdminEnumCatalogFromHash");
    // Null is also the end-of-enumeration value, so an unresolved export looks as if no catalog
    // lists the hash.
    return fn != nullptr ? fn(admin, hash, hashSize, flags, previous) : nullptr;
}

LONG CWinModule_wintrust::WinVerifyTrust(HWND window, GUID* action, WINTRUST_DATA* data)
{
    const auto fn = Resolve(winVerifyTrust_, "WinVerifyTrust");
    // Without the entry point, the thread's last error as converted by HresultFromLastError is
    // returned in place of a trust result.
    return fn != nullptr ? fn(window, action, data) : HresultFromLastError();
}

CRYPT_PROVIDER_DATA* CWinModule_wintrust::WTHelperProvDataFromStateData(HANDLE state)
{
    const auto fn = Resolve(provDataFromStateData_, "WTHelperProvDataFromStateData");
    // A null here makes ReadSignerNames return with no names.
    return fn != nullptr ? fn(state) : nullptr;
}

CRYPT_PROVIDER_SGNR* CWinModule_wintrust::WTHelperGetProvSignerFromChain(CRYPT_PROVIDER_DATA* data, DWORD signer,
                                                                         BOOL counterSigner, DWORD counterSignerIndex)
{
    const auto fn = Resolve(getProvSignerFromChain_, "WTHelperGetProvSignerFromChain");
    return fn != nullptr ? fn(data, signer, counterSigner, counterSignerIndex) : nullptr;
}

CRYPT_PROVIDER_CERT* CWinModule_wintrust::WTHelperGetProvCertFromChain(CRYPT_PROVIDER_SGNR* signer, DWORD cert)
{
    const auto fn = Resolve(getProvCertFromChain_, "WTHelperGetProvCertFromChain");
    return fn != nullptr ? fn(signer, cert) : nullptr;
}

}  // namespace WinMod

}  // namespace appatlas
