/*
 * Decides whether an executable carries a trusted signature and collects its certificates' names.
 * VerifyFileSignature opens the file and tries the embedded signature only when the image has a
 * certificate entry, falling back to the catalog search on any other outcome. The catalog search
 * acquires an administrator context, hashes the file, then walks the catalogs that list that hash,
 * verifying the file as a member of each until one trusts it. CatalogAdmin and CurrentCatalog
 * release the context and the catalog in hand on every return, and ReadSignerNames runs while a
 * verification's state is still open.
 */
#include "identify/SignatureVerification.h"

#include "environment/TextUtils.h"
#include "platform/UniqueResource.h"
#include "platform/Win32Error.h"
#include "identify/TrustRecords.h"
#include "identify/TrustVerification.h"

#include <imagehlp.h>
#include <shlwapi.h>

namespace appatlas {

namespace {

// Counts catalogs visited per search: with this at 6, catalogs 0 to 5 are verified and the seventh
// ends the loop unverified.
const int kMaxVerifiedCatalogs = 6;
// Passed in hashSize as the buffer's capacity; the hash call overwrites hashSize with the length
// it wrote, and every later use reads that length.
const DWORD kHashBufferSize = 512;

// The catalog administrator context of one search, released on every exit.
class CatalogAdmin {
public:
    CatalogAdmin(WinMod::CWinModule_wintrust& wintrust, HCATADMIN admin) : wintrust_(wintrust), admin_(admin) {}
    ~CatalogAdmin() { wintrust_.CryptCATAdminReleaseContext(admin_, 0); }
    CatalogAdmin(const CatalogAdmin&) = delete;
    CatalogAdmin& operator=(const CatalogAdmin&) = delete;

    HCATADMIN Get() const { return admin_; }

private:
    WinMod::CWinModule_wintrust& wintrust_;
    HCATADMIN admin_;
};

// The catalog the search is at. Moving on hands it to the enumeration, which
// releases it; otherwise it is released here.
class CurrentCatalog {
public:
    CurrentCatalog(WinMod::CWinModule_wintrust& wintrust, const CatalogAdmin& admin, BYTE* hash, DWORD hashSize)
        : wintrust_(wintrust), admin_(admin), hash_(hash), hashSize_(hashSize),
          catalog_(wintrust.CryptCATAdminEnumCatalogFromHash(admin.Get(), hash, hashSize, 0, nullptr))
    {
    }
    ~CurrentCatalog() { Release(); }
    CurrentCatalog(const CurrentCatalog&) = delete;
    CurrentCatalog& operator=(const CurrentCatalog&) = delete;

    HCATINFO Get() const { return catalog_; }
    void MoveToNext()
    {
        catalog_ = wintrust_.CryptCATAdminEnumCatalogFromHash(admin_.Get(), hash_, hashSize_, 0, &catalog_);
    }
    void Release()
    {
        if (catalog_ != nullptr) wintrust_.CryptCATAdminReleaseCatalogContext(admin_.Get(), catalog_, 0);
        catalog_ = nullptr;
    }

private:
    WinMod::CWinModule_wintrust& wintrust_;
    const CatalogAdmin& admin_;
    BYTE* hash_;
    DWORD hashSize_;
    HCATINFO catalog_;
};

}  // namespace

HRESULT VerifyFileSignature(const wchar_t* path, WinMod::CWinModule_wintrust& wintrust, SignerNames& names)
{
    UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        // Without a reason the search goes on without a file handle.
        if (error != 0) return HresultFromWin32Error(error);
    }

    WIN_CERTIFICATE certificate = {};
    // A certificate entry at index 0 sends the file to the embedded check; an embedded result
    // other than S_OK is discarded and the catalogs decide.
    if (ImageGetCertificateHeader(file.Get(), 0, &certificate) &&
        VerifyEmbeddedSignature(path, file.Get(), wintrust, names) == S_OK)
        return S_OK;
    return VerifyCatalogSignature(path, file.Get(), wintrust, names);
}

HRESULT VerifyEmbeddedSignature(const wchar_t* path, HANDLE file, WinMod::CWinModule_wintrust& wintrust,
                                SignerNames& names)
{
    const HRESULT loaded = wintrust.EnsureLoaded();
    if (FAILED(loaded)) return loaded;

    WINTRUST_FILE_INFO fileInfo = MakeTrustFileInfo(path, file);
    WINTRUST_DATA data = MakeTrustData(WTD_CHOICE_FILE, &fileInfo);
    TrustVerification verification(wintrust, kGenericVerifyV2, data);
    if (verification.Result() == S_OK) ReadSignerNames(&data, wintrust, &names);
    return verification.Result();
}

HRESULT VerifyCatalogSignature(const wchar_t* path, HANDLE file, WinMod::CWinModule_wintrust& wintrust,
                               SignerNames& names)
{
    const HRESULT loaded = wintrust.EnsureLoaded();
    if (FAILED(loaded)) return loaded;

    HCATADMIN adminHandle = nullptr;
    if (!wintrust.CryptCATAdminAcquireContext(&adminHandle, &kDriverActionVerify, 0)) return HresultFromLastError();
    // Declared before the catalog below so that, destroyed after it, the context outlives every
    // catalog released against it.
    const CatalogAdmin admin(wintrust, adminHandle);

    BYTE hash[kHashBufferSize] = {};
    DWORD hashSize = kHashBufferSize;
    if (!wintrust.CryptCATAdminCalcHashFromFileHandle(file, &hashSize, hash, 0)) return HresultFromLastError();

    // Catalogs list their members by lower-case path and file name.
    const std::wstring memberPath = ToLowerCopy(path);
    // Points into memberPath's buffer, so memberPath must stay alive and unchanged while the loop
    // uses the tag.
    const wchar_t* memberTag = PathFindFileNameW(memberPath.c_str());

    CurrentCatalog catalog(wintrust, admin, hash, hashSize);
    for (int visited = 0; catalog.Get() != nullptr; ++visited, catalog.MoveToNext()) {
        // break skips MoveToNext, so the catalog in hand is released here rather than handed to
        // the enumeration.
        if (visited == kMaxVerifiedCatalogs) {
            catalog.Release();
            break;
        }
        CATALOG_INFO catalogInfo = {};
        catalogInfo.cbStruct = kCatalogInfoSize;
        // A catalog whose details cannot be read is skipped; continue still runs MoveToNext and
        // counts it as visited.
        if (!wintrust.CryptCATCatalogInfoFromContext(catalog.Get(), &catalogInfo, 0)) continue;

        WINTRUST_CATALOG_INFO memberInfo = {};
        memberInfo.cbStruct = kTrustCatalogInfoSize;
        memberInfo.dwCatalogVersion = 0;
        memberInfo.pcwszCatalogFilePath = catalogInfo.wszCatalogFile;
        memberInfo.pcwszMemberTag = memberTag;
        memberInfo.pcwszMemberFilePath = memberPath.c_str();
        memberInfo.hMemberFile = file;
        memberInfo.pbCalculatedFileHash = hash;
        memberInfo.cbCalculatedFileHash = hashSize;
        WINTRUST_DATA data = MakeTrustData(WTD_CHOICE_CATALOG, &memberInfo);

        // The verification is scoped so its closing call releases the state before the return;
        // ReadSignerNames needs that state open, so it runs inside the scope.
        bool trusted = false;
        {
            TrustVerification verification(wintrust, kDriverActionVerify, data);
            if (verification.Result() == S_OK) {
                ReadSignerNames(&data, wintrust, &names);
                trusted = true;
            }
        }
        if (trusted) return S_OK;
    }
    // Reached when no catalog lists the hash, none verified, or the limit was hit.
    return HresultFromLastError();
}

}  // namespace appatlas
