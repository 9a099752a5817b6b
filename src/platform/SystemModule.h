#pragma once
#include <windows.h>

namespace appatlas {

// Loads a system DLL from the system folder only, never through the search
// order: that order looks in the host executable's folder and the current
// directory first, so a file of the same name planted there would be loaded
// in its place. Where the platform can, the DLL's own imports are looked
// for in the system folder too. Null, with the last error set, when it
// cannot be loaded; the caller frees what it gets.
HMODULE LoadSystemModule(const wchar_t* fileName);

}  // namespace appatlas
