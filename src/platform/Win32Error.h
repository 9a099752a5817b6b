#pragma once
#include <windows.h>

namespace appatlas {

// HRESULT form of a Win32 error code: 0x80070000 with the code's low 16
// bits. A code that already is a failure HRESULT (WinVerifyTrust leaves one
// as the last error) passes as it is. A code of 0 (the system reported no
// reason) gives E_FAIL, so a failure is never mistaken for success.
inline HRESULT HresultFromWin32Error(DWORD error)
{
    if (error == 0) return E_FAIL;
    if (static_cast<LONG>(error) < 0) return static_cast<HRESULT>(error);
    return static_cast<HRESULT>(0x80070000UL | (error & 0xFFFFUL));
}

// The same for the calling thread's last error.
inline HRESULT HresultFromLastError()
{
    return HresultFromWin32Error(GetLastError());
}

}  // namespace appatlas
