#pragma once
#include "library/LibraryFile.h"
#include "library/ProcessLibData.h"

#include <memory>
#include <string>

namespace appatlas {

// Why a data file is not a library the module loads, checked in the order
// the module's load checks it, with the module's own header tests, reader
// and store.
enum class LibraryVerdict {
    Usable,
    NoSuchFile,
    IsFolder,
    CannotOpen,      // the system's error says why
    XmlNotDataFile,  // a library document given where its data file belongs
    BadHeader,       // the header verdict says which test failed
    CompatTooNew,
    PayloadUnreadable,  // the payload verdict says why
    DocumentDoesNotLoad,  // the store's load failure says why
};

// What checking one data file found.
struct LibraryFileCheck {
    std::wstring Path;
    LibraryVerdict Verdict = LibraryVerdict::NoSuchFile;
    unsigned long SystemError = 0;
    HeaderVerdict Header = HeaderVerdict::CannotOpen;
    PayloadVerdict Payload = PayloadVerdict::Read;
    bool HeaderRead = false;  // Fields holds the file's header bytes
    LibraryFileHeader Fields = {};
    // The descrambled document (CheckDepth::Document), also when the verdict
    // is CompatTooNew.
    std::string Document;
    std::wstring LoadFailure;
    std::unique_ptr<ProcessLibData> Store;  // the loaded library, when Usable
};

// How far to go: up to the document (what lint reads) or through the load.
enum class CheckDepth { Document, Load };

// Checks the data file at path (absolute) as the module's load does.
LibraryFileCheck CheckLibraryFile(const std::wstring& path, CheckDepth depth);

// The reason, without the path: "no such file", "CompatLevel 5 is newer
// than this module reads (1)", "the document does not load: ...".
std::wstring DescribeLibraryVerdict(const LibraryFileCheck& check);

}  // namespace appatlas
