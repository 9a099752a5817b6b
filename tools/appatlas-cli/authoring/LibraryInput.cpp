/*
 * Reads a library given either as a document or as a data file. The file's bytes are read first. A
 * data file is recognised by its leading magic, checked, and replaced by the document it holds.
 * The document is then loaded into a fresh ProcessLibData. The first failure stops the read, with
 * its reason in error.
 */
#include "authoring/LibraryInput.h"

#include "diagnosis/LibraryFileCheck.h"
#include "system/FileBytes.h"
#include "system/SpooledInput.h"

#include <cstring>

namespace appatlas {

bool ReadLibraryInput(const std::wstring& path, LibraryInput& input, std::wstring& error)
{
    // A data file is checked by name, so standard input is spooled first.
    const SpooledInput spooled(path);
    if (spooled.Path().empty()) {
        error = spooled.Error();
        return false;
    }
    if (!ReadFileBytes(spooled.Path(), input.Document, error)) return false;
    uint32_t magic = 0;
    // A file shorter than four bytes keeps magic 0 and is taken as a document.
    if (input.Document.size() >= sizeof magic) std::memcpy(&magic, input.Document.data(), sizeof magic);
    if (magic == kLibraryFileMagic) {
        LibraryFileCheck check = CheckLibraryFile(spooled.Path(), CheckDepth::Document);
        if (check.Verdict != LibraryVerdict::Usable) {
            error = DescribeLibraryVerdict(check);
            return false;
        }
        // From here on, Document holds the document text held in the data file rather than the
        // file's own bytes.
        input.Document = std::move(check.Document);
    }
    input.Store.reset(new ProcessLibData);
    if (!input.Store->LoadFromText(input.Document.c_str(), input.Document.size())) {
        error = L"the document does not load: " + input.Store->LoadFailure();
        return false;
    }
    return true;
}

}  // namespace appatlas
