/*
 * Applies an update delta to a data file with the module's own decoder and turns any failure into
 * a reason people can read. ApplyUpdateToFile holds the module's update lock, decodes into library
 * + ".0" and moves that over the library only on success. TryUpdate decodes into a temporary file
 * that it then deletes, leaving the library untouched. Both go through Decode, which picks the
 * reason from the most specific evidence first.
 */
#include "commands/UpdateTrial.h"

#include "diagnosis/LibraryFileCheck.h"
#include "environment/TextUtils.h"
#include "system/SystemErrorText.h"
#include "update/ApplyDeltaToFile.h"
#include "update/NewLibraryCheck.h"
#include "update/UpdateLock.h"

namespace appatlas {

namespace {

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Decodes update against library into output, checking the result as the
// module does; the outcome's reason says why it failed.
UpdateOutcome Decode(const std::wstring& output, const std::wstring& library, const std::wstring& update)
{
    UpdateOutcome outcome;
    DeltaApplication with;
    with.CheckOutput = CheckNewLibrary;
    with.Refusal = &outcome.Refusal;
    outcome.Result = ApplyDeltaToFile(output.c_str(), library.c_str(), update.c_str(), with);
    if (outcome.Result == S_OK) return outcome;
    // A decoder refusal is reported ahead of the HRESULT, since it is the more specific account of
    // what failed.
    if (outcome.Refusal != vcdiff::DecodeRefusal::None) {
        outcome.Reason =
            L"the decoder refused the update: " + Utf8ToWideOrEmpty(vcdiff::DescribeDecodeRefusal(outcome.Refusal));
        if (outcome.Refusal == vcdiff::DecodeRefusal::ChecksumMismatch ||
            outcome.Refusal == vcdiff::DecodeRefusal::SegmentOutsideItsData)
            outcome.Reason += L"; the update was made for another library";
    } else if (outcome.Result == HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) && FileExists(output)) {
        const LibraryFileCheck check = CheckLibraryFile(output, CheckDepth::Load);
        outcome.Reason = L"the decoded result is not a library the module loads";
        if (check.Verdict != LibraryVerdict::Usable) outcome.Reason += L": " + DescribeLibraryVerdict(check);
        outcome.Reason += L" (an update without --checksum made for another library decodes to such a file)";
    } else if (outcome.Result == HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)) {
        outcome.Reason = L"the update file is not an update (no data file container holding a delta)";
    } else if (outcome.Result == E_OUTOFMEMORY) {
        outcome.Reason = L"the data file is empty, or memory ran out";
    } else if (HRESULT_FACILITY(outcome.Result) == FACILITY_WIN32) {
        outcome.Reason = SystemErrorText(HRESULT_CODE(outcome.Result));
    } else {
        outcome.Reason = L"failure";
    }
    return outcome;
}

}  // namespace

UpdateOutcome ApplyUpdateToFile(const std::wstring& library, const std::wstring& update)
{
    const std::wstring newPath = library + L".0";
    // The same lock as the module's, so that the tool and an updater never
    // rewrite one file at once.
    const UpdateLock lock(library);
    if (lock.Result() != S_OK) {
        UpdateOutcome busy;
        busy.Result = lock.Result();
        busy.Reason = L"another updater is applying an update to this file";
        return busy;
    }
    // A result left by an earlier refusal is not this run's.
    DeleteFileW(newPath.c_str());
    UpdateOutcome outcome = Decode(newPath, library, update);
    // The move happens only after a successful decode and check, so a refused result never
    // replaces the library.
    if (outcome.Result == S_OK && !MoveFileExW(newPath.c_str(), library.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = GetLastError();
        outcome.Result = HRESULT_FROM_WIN32(error);
        outcome.Reason = L"the updated library cannot replace the file: " + SystemErrorText(error);
    }
    // LeftAt is set only when a failure leaves the .0 file behind, such as a refused check or a
    // failed move.
    if (outcome.Result != S_OK && FileExists(newPath)) outcome.LeftAt = newPath;
    return outcome;
}

UpdateOutcome TryUpdate(const std::wstring& library, const std::wstring& update)
{
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    UpdateOutcome outcome;
    // GetTempPathW returns more than the buffer size when the path does not fit, so a length above
    // MAX_PATH fails too. GetTempFileNameW with 0 creates the file as an empty placeholder.
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"aau", 0, name) == 0) {
        outcome.Result = HRESULT_FROM_WIN32(GetLastError());
        return outcome;
    }
    outcome = Decode(name, library, update);
    DeleteFileW(name);
    return outcome;
}

}  // namespace appatlas
