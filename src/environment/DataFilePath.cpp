/*
 * Derives appatlas.dat's full path from the located data directory. ComposeDataFilePath also
 * creates the directory chain and, only when it made a directory, gives it the data-directory
 * access list. LocateDataFile only computes the paths. The overload without arguments uses the
 * process-wide branding and this module's handle.
 */
#include "environment/DataFilePath.h"

#include "environment/CreateDirectoryChain.h"
#include "environment/DataDirectoryAcl.h"
#include "environment/LocateDataDirectory.h"
#include "platform/ThisModule.h"

namespace appatlas {

std::wstring ComposeDataFilePath()
{
    return ComposeDataFilePath(GetBrandingInfo(), ThisModuleHandle());
}

DataFileLocation LocateDataFile(const BrandingInfo& branding, HMODULE module)
{
    DataFileLocation location;
    // Directory stays empty when locating fails, so FilePath then begins at the root.
    location.Located = SUCCEEDED(LocateDataDirectory(branding, module, location.Directory));
    location.FilePath = location.Directory + L"\\appatlas.dat";
    return location;
}

std::wstring ComposeDataFilePath(const BrandingInfo& branding, HMODULE module)
{
    const DataFileLocation location = LocateDataFile(branding, module);
    // Failures of the chain creation and of the access list are ignored; the path is returned
    // either way.
    if (location.Located) {
        // Only a directory made just now gets the access list; one that
        // exists keeps whatever it has.
        if (CreateDirectoryChain(location.Directory) == kDirectoryChainCreated)
            ApplyDataDirectoryAcl(location.Directory);
    }
    return location.FilePath;
}

}  // namespace appatlas
