// The signer reader against Wine's own wintrust.dll and real signatures made
// by the build. Wine has no system catalogs, so the catalog route always
// ends empty here; its outcomes are shown with the double.
#include "identify/FileSignerName.h"
#include "identify/SignatureVerification.h"
#include "identify/SignerNameCache.h"

#include "IdentifyFixtures.h"
#include "TempDirectory.h"
#include "platform/UniqueResource.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

const wchar_t kSigner[] = L"AppAtlas Test Signer";
const wchar_t kOtherSigner[] = L"AppAtlas Catalog Signer";

TEST(FileSignerName, NamesTheSignerOfAnIntactSignatureOnly)
{
    TempDirectory temp;
    CopyFixture(L"signed.exe", temp.File(L"signed.exe"));
    CopyFixture(L"tampered.exe", temp.File(L"tampered.exe"));
    CopyFixture(L"fixture-0409.exe", temp.File(L"unsigned.exe"));

    EXPECT_EQ(kSigner, GetFileSignerName(temp.File(L"signed.exe").c_str()));
    EXPECT_EQ(L"", GetFileSignerName(temp.File(L"tampered.exe").c_str()));
    EXPECT_EQ(L"", GetFileSignerName(temp.File(L"unsigned.exe").c_str()));
}

TEST(FileSignerName, EmbeddedVerificationReportsTheDigestFailure)
{
    const std::wstring path = FixturePath(L"tampered.exe");
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file.Valid());
    WinMod::CWinModule_wintrust wintrust;
    SignerNames names;
    EXPECT_EQ(static_cast<HRESULT>(0x80096010), VerifyEmbeddedSignature(path.c_str(), file.Get(), wintrust, names));
    EXPECT_TRUE(names.empty());

    // Without a certificate entry nothing is verified as embedded; the
    // catalog route finds no catalog and fails.
    names.clear();
    EXPECT_NE(0, VerifyFileSignature(FixturePath(L"fixture-plain.exe").c_str(), wintrust, names));
    EXPECT_TRUE(names.empty());
}

TEST(FileSignerName, AnswersArePerPathTextAndFollowTheFileUnderIt)
{
    TempDirectory temp;
    const std::wstring upper = temp.File(L"App\\A.EXE");
    CopyFixture(L"signed.exe", upper);
    EXPECT_EQ(kSigner, GetFileSignerName(upper.c_str()));
    // Another spelling of the same path is an entry of its own, verified on
    // its own first request.
    const std::wstring lower = temp.File(L"app\\a.exe");
    EXPECT_EQ(kSigner, GetFileSignerName(lower.c_str()));

    // Replaced by the same program signed by someone else, by an unsigned
    // one, removed, and signed again: each answer is the current file's.
    const struct {
        const wchar_t* Fixture;
        const wchar_t* Signer;
    } replacements[] = {
        {L"resigned.exe", kOtherSigner},
        {L"fixture-0409.exe", L""},
        {nullptr, L""},
        {L"signed.exe", kSigner},
    };
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement.Fixture != nullptr ? replacement.Fixture : L"(removed)");
        DeleteFileW(upper.c_str());
        if (replacement.Fixture != nullptr) CopyFixture(replacement.Fixture, upper);
        EXPECT_EQ(replacement.Signer, GetFileSignerName(upper.c_str()));
        EXPECT_EQ(replacement.Signer, GetFileSignerName(upper.c_str()));
    }
}

TEST(FileSignerName, AFileHeldByAnotherForAMomentIsNotRememberedAsUnsigned)
{
    TempDirectory temp;
    const std::wstring path = temp.File(L"held.exe");
    CopyFixture(L"signed.exe", path);
    {
        UniqueHandle held(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held.Valid());
        EXPECT_EQ(L"", GetFileSignerName(path.c_str()));
    }
    EXPECT_EQ(kSigner, GetFileSignerName(path.c_str()));
}

TEST(FileSignerName, ManyDistinctPathsLeaveTheCacheAtItsBound)
{
    SignerNameCache& cache = TheSignerNameCache();
    TempDirectory temp;
    for (size_t i = 0; i < 3 * cache.Capacity(); ++i)
        GetFileSignerName(temp.File(L"absent\\program-" + std::to_wstring(i) + L".exe").c_str());
    EXPECT_EQ(cache.Capacity(), cache.Size());

    // The most recent answers are the ones kept.
    const std::wstring recent = temp.File(L"recent.exe");
    CopyFixture(L"signed.exe", recent);
    EXPECT_EQ(kSigner, GetFileSignerName(recent.c_str()));
    FileIdentity identity = ReadFileIdentity(recent.c_str());
    std::wstring name;
    EXPECT_TRUE(cache.Find(recent, identity, name));
    EXPECT_EQ(kSigner, name);
}

TEST(SignerNameCache, KeepsTheMostRecentlyUsedAndOnlyForTheSameFile)
{
    FileIdentity present;
    present.Kind = FileIdentity::State::Present;
    present.SizeLow = 100;
    FileIdentity rewritten = present;
    rewritten.LastWrite.dwLowDateTime = 1;
    FileIdentity absent;
    absent.Kind = FileIdentity::State::Absent;

    SignerNameCache cache(2);
    std::wstring name;
    cache.Store(L"a", present, L"Signer A");
    cache.Store(L"b", absent, L"");
    ASSERT_TRUE(cache.Find(L"a", present, name));  // a is now the more recent
    cache.Store(L"c", present, L"Signer C");       // and b goes
    EXPECT_EQ(2u, cache.Size());
    EXPECT_FALSE(cache.Find(L"b", absent, name));
    ASSERT_TRUE(cache.Find(L"a", present, name));
    EXPECT_EQ(L"Signer A", name);

    // Asked with another identity, the answer is dropped, not given.
    EXPECT_FALSE(cache.Find(L"c", rewritten, name));
    EXPECT_FALSE(cache.Find(L"c", present, name));
    EXPECT_EQ(1u, cache.Size());
}

}  // namespace

}  // namespace appatlas
