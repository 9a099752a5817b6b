/*
 * Reads the open file through its handle as a library container, then loads its text into a
 * throwaway store; failing either step gives ERROR_BAD_FORMAT.
 */
#include "update/NewLibraryCheck.h"

#include "library/LibraryFile.h"
#include "library/ProcessLibData.h"

namespace appatlas {

HRESULT CheckNewLibrary(HANDLE file)
{
    VqDatLibContent content;
    if (ReadOpenLibraryFile(file, content)) {
        ProcessLibData store;
        if (store.LoadFromWritableText(content.Text.get(), content.TextLength)) return S_OK;
    }
    return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
}

}  // namespace appatlas
