/*
 * Takes a Toolhelp snapshot of processes and opens each one to read its full executable path and
 * whether it runs as x86 or x64. FindProcessFunctions looks up QueryFullProcessImageNameW and
 * IsWow64Process in kernel32 once per listing. Whether the first of these exists picks the reader
 * for every process. A failure for one process is kept in that entry's Error and never ends the
 * listing; only a failed snapshot does.
 */
#include "system/RunningProcesses.h"

#include "platform/LoadedModule.h"
#include "platform/UniqueResource.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

namespace appatlas {

namespace {

using QueryFullProcessImageNameWFunction = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);

// Not in Windows XP's headers for its target version.
const DWORD kProcessQueryLimitedInformation = 0x1000;

// The system's process functions that not every version has.
struct ProcessFunctions {
    // Null when kernel32 lacks the export; in that case the PSAPI reader is used.
    QueryFullProcessImageNameWFunction QueryFullProcessImageName;
    IsWow64ProcessFunction IsWow64Process;
    // Whether Windows itself is 64-bit, which decides whether any process can be x64.
    bool SystemIs64Bit;
};

ProcessFunctions FindProcessFunctions()
{
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    ProcessFunctions functions;
    functions.QueryFullProcessImageName =
        ExportOf<QueryFullProcessImageNameWFunction>(kernel, "QueryFullProcessImageNameW");
    functions.IsWow64Process = ExportOf<IsWow64ProcessFunction>(kernel, "IsWow64Process");
#ifdef _WIN64
    functions.SystemIs64Bit = true;
#else
    // A 32-bit process runs under WOW64 exactly on 64-bit Windows.
    BOOL wow64 = FALSE;
    // Without IsWow64Process, or when the call fails, the system is taken to be 32-bit.
    functions.SystemIs64Bit =
        functions.IsWow64Process != nullptr && functions.IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
    return functions;
}

std::wstring ArchitectureOf(HANDLE process, const ProcessFunctions& functions)
{
    // On a 32-bit system every process is x86, so its WOW64 state is not asked.
    if (!functions.SystemIs64Bit) return L"x86";
    BOOL wow64 = FALSE;
    // An empty result marks that the process could not be asked; the architecture is never
    // guessed.
    if (functions.IsWow64Process == nullptr || !functions.IsWow64Process(process, &wow64)) return std::wstring();
    // On 64-bit Windows a WOW64 process is 32-bit, so x86; any other process is x64.
    return wow64 ? L"x86" : L"x64";
}

void ReadLimited(RunningProcess& process, const ProcessFunctions& functions)
{
    UniqueHandle handle(OpenProcess(kProcessQueryLimitedInformation, FALSE, process.Id));
    if (!handle.Valid()) {
        process.Error = GetLastError();
        return;
    }
    // Read before the path, so a process whose path cannot be read still reports its architecture.
    process.Architecture = ArchitectureOf(handle.Get(), functions);
    // 32768 wide characters hold the longest path Windows allows. length goes in as the buffer
    // size and comes back as the count written, without the NUL.
    std::vector<wchar_t> path(32768);
    DWORD length = DWORD(path.size());
    if (!functions.QueryFullProcessImageName(handle.Get(), 0, path.data(), &length)) {
        process.Error = GetLastError();
        return;
    }
    process.Path.assign(path.data(), length);
}

// What Windows XP offers: PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, which
// GetModuleFileNameExW needs there.
void ReadThroughPsapi(RunningProcess& process, const ProcessFunctions& functions)
{
    UniqueHandle handle(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process.Id));
    if (!handle.Valid()) {
        process.Error = GetLastError();
        return;
    }
    process.Architecture = ArchitectureOf(handle.Get(), functions);
    wchar_t path[MAX_PATH + 1] = {};
    // A null module asks for the process's executable. The count passed is MAX_PATH, so the
    // array's extra slot is always left free.
    const DWORD length = GetModuleFileNameExW(handle.Get(), nullptr, path, MAX_PATH);
    if (length == 0) {
        process.Error = GetLastError();
        return;
    }
    process.Path.assign(path, length);
}

}  // namespace

bool ListRunningProcesses(std::vector<RunningProcess>& processes, unsigned long& error)
{
    processes.clear();
    const ProcessFunctions functions = FindProcessFunctions();
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) {
        error = GetLastError();
        return false;
    }
    PROCESSENTRY32W entry;
    // dwSize must be set before Process32FirstW, which rejects an entry without it.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        RunningProcess process;
        process.Id = entry.th32ProcessID;
        process.ParentId = entry.th32ParentProcessID;
        process.ExeName = entry.szExeFile;
        // Both readers leave Path empty and fill Error when they fail.
        if (functions.QueryFullProcessImageName != nullptr)
            ReadLimited(process, functions);
        else
            ReadThroughPsapi(process, functions);
        // A process that cannot be opened is still listed, with its snapshot name and ids.
        processes.push_back(process);
    }
    return true;
}

}  // namespace appatlas
