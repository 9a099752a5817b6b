// The signed release: appatlas.dll and appatlas-cli.exe built with the
// signing options, read with the module's own signer reader. The
// throw-away certificate is made a trusted root for the test's duration,
// as a release's certificate chains to one on a user's machine.

#include "FileFixtures.h"
#include "TempDirectory.h"
#include "identify/FileSignerName.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>

#include <string>

namespace appatlas {

namespace {

const wchar_t kReleaseSigner[] = L"AppAtlas Release Test Signer";

// The certificate in the local machine's root store while the object
// lives. Writing that store needs administrator rights: Added() tells.
class TrustedRoot {
public:
    explicit TrustedRoot(const std::string& der)
    {
        store_ = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
        if (store_ == nullptr) return;
        if (CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                             DWORD(der.size()), CERT_STORE_ADD_NEW, &added_))
            usable_ = true;
        else
            usable_ = GetLastError() == DWORD(CRYPT_E_EXISTS);  // trusted already; left as it was
    }
    ~TrustedRoot()
    {
        if (added_ != nullptr) CertDeleteCertificateFromStore(added_);  // frees the context too
        if (store_ != nullptr) CertCloseStore(store_, 0);
    }
    TrustedRoot(const TrustedRoot&) = delete;
    TrustedRoot& operator=(const TrustedRoot&) = delete;

    bool Usable() const { return usable_; }

private:
    HCERTSTORE store_ = nullptr;
    PCCERT_CONTEXT added_ = nullptr;
    bool usable_ = false;
};

TEST(ReleaseSignature, ShippedBinariesNameTheSignerUntilAByteChanges)
{
    const std::wstring signedDir = TestBinaryDirectory() + L"\\signed";
    TrustedRoot root(ReadBytes(signedDir + L"\\signer-cert.der"));
    if (!root.Usable()) GTEST_SKIP() << "needs administrator rights: trusting the test certificate";

    // Copies under names of this test's own: the reader keeps its answers
    // per path text.
    TempDirectory temp;
    const std::string dll = ReadBytes(signedDir + L"\\appatlas.dll");
    WriteBytes(temp.File(L"appatlas.dll"), dll);
    WriteBytes(temp.File(L"appatlas-cli.exe"), ReadBytes(signedDir + L"\\appatlas-cli.exe"));
    std::string changed = dll;
    // A byte of the DOS stub's text, which the signature's digest covers.
    changed[78] ^= 0x20;
    WriteBytes(temp.File(L"changed.dll"), changed);
    WriteBytes(temp.File(L"unsigned.dll"), ReadBytes(TestBinaryDirectory() + L"\\appatlas.dll"));

    EXPECT_EQ(kReleaseSigner, GetFileSignerName(temp.File(L"appatlas.dll").c_str()));
    EXPECT_EQ(kReleaseSigner, GetFileSignerName(temp.File(L"appatlas-cli.exe").c_str()));
    EXPECT_EQ(L"", GetFileSignerName(temp.File(L"changed.dll").c_str()));
    // Built without the signing options, as the suite's product is.
    EXPECT_EQ(L"", GetFileSignerName(temp.File(L"unsigned.dll").c_str()));
}

}  // namespace

}  // namespace appatlas
