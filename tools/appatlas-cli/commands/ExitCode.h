#pragma once

namespace appatlas {

// The tool's exit codes, the same for every command.
const int kExitOk = 0;        // success
const int kExitNegative = 1;  // a normal negative answer (the command's help says which)
const int kExitUsage = 2;     // the arguments were refused; nothing was done
const int kExitUnusable = 3;  // the library, appatlas.dll or an input file could not be used

}  // namespace appatlas
