#pragma once
#include <string>
#include <vector>

namespace appatlas {

// One process running on this machine, as a snapshot lists it.
struct RunningProcess {
    unsigned long Id = 0;
    unsigned long ParentId = 0;
    std::wstring ExeName;       // the snapshot's executable file name
    std::wstring Path;          // the full executable path, when it could be read
    unsigned long Error = 0;    // why not, when Path is empty
    std::wstring Architecture;  // "x86" or "x64"; empty when the process could not be asked
};

// Every process running now, with the full path of its executable and its
// architecture. Paths are read with QueryFullProcessImageNameW under the
// limited query right, which reads 64-bit processes from a 32-bit one too;
// where the system lacks it (Windows XP) through PSAPI. Both it and
// IsWow64Process are looked up at run time, so the x86 tool starts on XP.
// False, with the system's error in error, when no snapshot can be taken.
bool ListRunningProcesses(std::vector<RunningProcess>& processes, unsigned long& error);

}  // namespace appatlas
