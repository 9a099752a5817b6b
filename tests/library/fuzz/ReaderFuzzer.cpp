// libFuzzer entry: arbitrary bytes as a data file, read through the
// container and, when it holds a document, through the shape guard and the
// document reader, as a query object loads one. The document is also parsed
// directly, to check the guard against the parser: what the guard lets
// through must not nest deeper than it allows.
#include "library/DocumentShape.h"
#include "library/LibraryFile.h"
#include "library/ProcessLibData.h"

#include "windows.h"

#include "../ParsedDepth.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace appatlas {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StandInSetFile(data, size);
    VqDatLibContent content;
    if (ReadLibraryFile(L"fuzz.dat", content)) {
        ProcessLibData store;
        store.LoadFromText(content.Text.get(), content.TextLength);
    }
    if (StandInOpenHandles() != 0) std::abort();

    // The raw bytes as a document too, so that mutations need not keep a
    // valid container to reach the reader.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string document = text.substr(0, text.find('\0'));
    ProcessLibData store;
    store.LoadFromText(document.c_str(), document.size());
    if (MeasureDocumentShape(document.c_str(), document.size()) == DocumentShape::Acceptable &&
        ParsedDepth(document) > kMaxDocumentDepth)
        std::abort();
    return 0;
}

}  // namespace appatlas
