/*
 * Turns a verified signature's state into certificate display names, asking the platform once for
 * a name's length and once for the name itself.
 */
#include "identify/SignerNames.h"

#include <vector>

namespace appatlas {

namespace {

// Longer names are not believed: the length comes from the certificate.
const DWORD kMaxNameLength = 65535;

}  // namespace

std::wstring CertificateDisplayName(PCCERT_CONTEXT certificate)
{
    if (certificate == nullptr) return std::wstring();
    const DWORD length = CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    // The length counts the terminator, so 1 means an empty name and 0 means the call failed.
    if (length == 0 || length > kMaxNameLength) return std::wstring();

    std::vector<wchar_t> buffer(length, L'\0');
    if (CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, buffer.data(), length) == 0)
        return std::wstring();
    // Guarantees termination so the copy below stops inside the buffer.
    buffer[length - 1] = L'\0';
    return buffer.data();
}

void ReadSignerNames(WINTRUST_DATA* data, WinMod::CWinModule_wintrust& wintrust, SignerNames* names)
{
    if (data == nullptr || names == nullptr) return;
    // Cleared first, so any early return leaves names empty or holding only the names read so far.
    names->clear();
    if (FAILED(wintrust.EnsureLoaded())) return;

    CRYPT_PROVIDER_DATA* provider = wintrust.WTHelperProvDataFromStateData(data->hWVTStateData);
    if (provider == nullptr) return;

    for (DWORD s = 0; s < provider->csSigners; ++s) {
        CRYPT_PROVIDER_SGNR* signer = wintrust.WTHelperGetProvSignerFromChain(provider, s, FALSE, 0);
        // A missing signer stops all remaining signers; a missing certificate ends only this
        // signer's chain.
        if (signer == nullptr) return;
        for (DWORD c = 0; c < signer->csCertChain; ++c) {
            CRYPT_PROVIDER_CERT* cert = wintrust.WTHelperGetProvCertFromChain(signer, c);
            if (cert == nullptr) break;
            names->push_back(CertificateDisplayName(cert->pCert));
        }
    }
}

}  // namespace appatlas
