// One rule for turning a Win32 error into an HRESULT, whoever reports it.
#include "platform/Win32Error.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

TEST(Win32Error, CodesBecomeFailuresAndHresultsPassAsTheyAre)
{
    const struct {
        DWORD error;
        HRESULT expected;
    } cases[] = {
        {0, E_FAIL},  // no reason given is still a failure
        {ERROR_FILE_NOT_FOUND, HRESULT(0x80070002)},
        {ERROR_SHARING_VIOLATION, HRESULT(0x80070020)},
        {0x12345, HRESULT(0x80072345)},            // only the low 16 bits are kept
        {DWORD(0x800B0100), HRESULT(0x800B0100)},  // TRUST_E_NOSIGNATURE, as WinVerifyTrust leaves it
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, HresultFromWin32Error(c.error)) << std::hex << c.error;

    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(HRESULT(0x80070005), HresultFromLastError());
    SetLastError(0);
    EXPECT_EQ(E_FAIL, HresultFromLastError());
}

}  // namespace

}  // namespace appatlas
