#pragma once
#include <string>
#include <vector>

namespace appatlas {

// One process running on this machine, as a snapshot lists it.
struct RunningProcess {
    unsigned long Id = 0;
    std::wstring ExeName;     // the snapshot's executable file name
    std::wstring Path;        // the full executable path, when it could be read
    unsigned long Error = 0;  // why not, when Path is empty
};

// Every process running now, with the full path of its executable. Uses
// only what Windows XP offers (a toolhelp snapshot, and the process's main
// module name through PSAPI), so the x86 tool runs there too. False, with
// the system's error in error, when no snapshot can be taken.
bool ListRunningProcesses(std::vector<RunningProcess>& processes, unsigned long& error);

}  // namespace appatlas
