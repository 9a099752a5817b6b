// Export "AppAtlasDiagnosticText": the installation environment as this
// module sees it, for diagnostic tools. Not part of the query or update
// face.

#include <appatlas.h>

#include "environment/BrandingInfo.h"
#include "environment/DataFilePath.h"
#include "platform/ThisModule.h"
#include "platform/Boundary.h"

#include <string>

namespace appatlas {

namespace {

bool DiagnosticText(int item, std::wstring& text)
{
    switch (item) {
    case APPATLAS_DIAG_REGISTRY_KEY: text = GetBrandingInfo().RegistryKey; return true;
    case APPATLAS_DIAG_PRODUCT_NAME: text = GetBrandingInfo().ProductName; return true;
    case APPATLAS_DIAG_THIRD_NAME: text = GetBrandingInfo().ThirdBrandingName; return true;
    // A question about the data file must not prepare its directory.
    case APPATLAS_DIAG_DATA_FILE_PATH:
        text = LocateDataFile(GetBrandingInfo(), ThisModuleHandle()).FilePath;
        return true;
    case APPATLAS_DIAG_DATA_DIRECTORY:
        text = LocateDataFile(GetBrandingInfo(), ThisModuleHandle()).Directory;
        return true;
    }
    return false;
}

}  // namespace

extern "C" int __stdcall AppAtlasDiagnosticText(int item, wchar_t* buffer, unsigned int* size)
{
    return CallAtBoundary(APPATLAS_DIAG_FAILED, [&] {
        std::wstring text;
        if (size == nullptr || !DiagnosticText(item, text)) return APPATLAS_DIAG_FAILED;
        const unsigned int needed = unsigned(text.size()) + 1;
        if (buffer == nullptr || *size < needed) {
            *size = needed;
            return APPATLAS_DIAG_TOO_SMALL;
        }
        text.copy(buffer, text.size());
        buffer[text.size()] = L'\0';
        return APPATLAS_DIAG_COPIED;
    });
}

}  // namespace appatlas
