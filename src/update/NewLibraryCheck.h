#pragma once
#include <windows.h>

namespace appatlas {

// Whether the file open at handle (with read access) loads as a library
// data file: the header tests, the read and descrambling and the document
// reader, as a query object loads one. A CompatLevel above 1 is no reason
// to refuse: such a library is meant for a newer module. S_OK when it
// loads, else 0x8007000B.
HRESULT CheckNewLibrary(HANDLE file);

}  // namespace appatlas
