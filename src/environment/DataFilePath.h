#pragma once
#include "environment/BrandingInfo.h"

#include <windows.h>

#include <string>

namespace appatlas {

// The full path of appatlas.dat in the installation's data directory, which
// is created (with its access list on older systems) when missing. Always a
// path: when no directory can be found it is "\appatlas.dat", and whether
// the file is usable shows when it is opened.
std::wstring ComposeDataFilePath();

// The same for a given branding and the module whose directory holds the
// fallback "Data" directory.
std::wstring ComposeDataFilePath(const BrandingInfo& branding, HMODULE module);

// Where the data file would be, found as ComposeDataFilePath finds it but
// without creating anything, so that asking changes nothing. Located is
// false when the module's own file name could not be read; the path is
// then "\appatlas.dat".
struct DataFileLocation {
    bool Located = false;
    std::wstring Directory;
    std::wstring FilePath;
};
DataFileLocation LocateDataFile(const BrandingInfo& branding, HMODULE module);

}  // namespace appatlas
