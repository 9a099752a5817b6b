#include "identify/FileSignerName.h"

#include "identify/FileIdentity.h"
#include "identify/SignatureVerification.h"
#include "identify/SignerNameCache.h"

namespace appatlas {

namespace {

// Failures that say the file was held by someone else at that moment, not
// anything about its signature.
bool IsMomentaryOpenFailure(HRESULT result)
{
    return result == HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) || result == HRESULT_FROM_WIN32(ERROR_LOCK_VIOLATION);
}

}  // namespace

std::wstring GetFileSignerName(const wchar_t* path)
{
    // Bound for this call only; a failed load is retried by the steps that
    // need the module.
    WinMod::CWinModule_wintrust wintrust;
    wintrust.EnsureLoaded();

    // Read before the verification: a file replaced while it is verified
    // then no longer matches what is stored, and is verified again.
    const FileIdentity identity = ReadFileIdentity(path);
    std::wstring name;
    if (identity.Known() && TheSignerNameCache().Find(path, identity, name)) return name;

    SignerNames names;
    const HRESULT verified = VerifyFileSignature(path, wintrust, names);
    if (verified == S_OK && !names.empty()) name = names.front();
    if (identity.Known() && !IsMomentaryOpenFailure(verified)) TheSignerNameCache().Store(path, identity, name);
    return name;
}

}  // namespace appatlas
