#include "update/UpdateLock.h"

#include "platform/Win32Error.h"
#include "platform/AsciiFold.h"

#include <cwchar>

namespace appatlas {

std::wstring UpdateLock::NameFor(const std::wstring& dataPath)
{
    // FNV-1a over the path with ASCII letters folded; a collision only
    // serialises two unrelated updates.
    unsigned long long hash = 14695981039346656037ull;
    for (const wchar_t c : dataPath) hash = (hash ^ unsigned(FoldAscii(c))) * 1099511628211ull;
    wchar_t name[80];
    swprintf(name, 80, L"Global\\appatlas-update-%08lx%08lx", (unsigned long)(hash >> 32),
             (unsigned long)(hash & 0xFFFFFFFFu));
    return name;
}

UpdateLock::UpdateLock(const std::wstring& dataPath)
    : mutex_(CreateMutexW(nullptr, FALSE, NameFor(dataPath).c_str())), result_(S_OK)
{
    if (!mutex_.Valid()) {
        // The name exists only while an updater holds it open; one running
        // under another account (a service) may deny this caller access to
        // it. That is the same conflict as a lock found taken.
        const DWORD error = GetLastError();
        result_ =
            error == ERROR_ACCESS_DENIED ? HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) : HresultFromWin32Error(error);
        return;
    }
    // A holder that died leaves the lock abandoned, which hands it on.
    const DWORD waited = WaitForSingleObject(mutex_.Get(), 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return;
    result_ = waited == WAIT_TIMEOUT ? HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) : HresultFromLastError();
    mutex_.Reset();
}

UpdateLock::~UpdateLock()
{
    if (mutex_.Valid()) ReleaseMutex(mutex_.Get());
}

}  // namespace appatlas
