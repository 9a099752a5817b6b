/*
 * Lists the running processes from a toolhelp snapshot and, for each one, tries to read the full
 * executable path through PSAPI. When the process cannot be opened or its module name cannot be
 * read, the system error is recorded instead. Such a process is still listed, with an empty Path
 * and a nonzero Error.
 */
#include "RunningProcesses.h"

#include "platform/UniqueResource.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

namespace appatlas {

namespace {

void ReadPath(RunningProcess& process)
{
    // PROCESS_QUERY_INFORMATION | PROCESS_VM_READ is what GetModuleFileNameExW
    // needs on Windows XP; there is no limited-information right there.
    UniqueHandle handle(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process.Id));
    if (!handle.Valid()) {
        process.Error = GetLastError();
        return;
    }
    wchar_t path[MAX_PATH + 1] = {};
    // A null module handle asks for the process's main executable. Passing MAX_PATH leaves the
    // array's extra slot for the terminator, and length is the number of characters copied.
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
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) {
        error = GetLastError();
        return false;
    }
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    // dwSize must be set before Process32FirstW. The walk stops when either call returns FALSE, so
    // the function returns true with whatever entries were read before that.
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        RunningProcess process;
        process.Id = entry.th32ProcessID;
        process.ExeName = entry.szExeFile;
        ReadPath(process);
        processes.push_back(process);
    }
    return true;
}

}  // namespace appatlas
