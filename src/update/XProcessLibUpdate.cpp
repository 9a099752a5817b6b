#include "update/XProcessLibUpdate.h"

#include "environment/DataFilePath.h"
#include "environment/PathUtils.h"
#include "platform/MomentaryRetry.h"
#include "platform/Win32Error.h"
#include "platform/Boundary.h"
#include "update/ApplyDeltaToFile.h"
#include "update/NewLibraryCheck.h"
#include "update/UpdateLock.h"

#include <new>

namespace appatlas {

namespace {

const wchar_t kUpdateNamePrefix[] = L"appatlas";
const HRESULT kFileInvalid = HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
// The reserved slot's fixed answer, whatever it is passed.
const HRESULT kReservedOperationResult = 1;

HRESULT Apply(const wchar_t* deltaPath)
{
    if (GetFileNameOfPath(deltaPath).compare(0, 8, kUpdateNamePrefix) != 0) return kFileInvalid;

    const std::wstring dataPath = ComposeDataFilePath();
    const std::wstring newPath = dataPath + L".0";
    // Held from the creation of the new file to its move: no other updater
    // can rewrite it between the check and the move.
    const UpdateLock lock(dataPath);
    if (lock.Result() != S_OK) return lock.Result();

    // A delta without a checksum applied to another source decodes to
    // garbage; only a result that loads as a library may replace one.
    DeltaApplication with;
    with.CheckOutput = CheckNewLibrary;
    const HRESULT applied = ApplyDeltaToFile(newPath.c_str(), dataPath.c_str(), deltaPath, with);
    if (applied != S_OK) return applied;

    // A load that holds the data file at this moment refuses the rename
    // (access denied or a sharing error); it lets go within milliseconds.
    const BOOL moved = RetryWhileMomentary(
        [&] { return MoveFileExW(newPath.c_str(), dataPath.c_str(), MOVEFILE_REPLACE_EXISTING); },
        [](BOOL done) {
            const DWORD error = GetLastError();
            return !done && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION);
        });
    if (!moved) return HresultFromLastError();
    return S_OK;
}

}  // namespace

HRESULT __stdcall XProcessLibUpdate::ApplyUpdate(const wchar_t* deltaPath)
{
    if (deltaPath == nullptr) return E_INVALIDARG;
    return CallAtBoundary<HRESULT>(E_FAIL, E_OUTOFMEMORY, [&] { return Apply(deltaPath); });
}

HRESULT __stdcall XProcessLibUpdate::ReservedOperation(void*)
{
    return kReservedOperationResult;
}

}  // namespace appatlas
