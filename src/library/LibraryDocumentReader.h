#pragma once
#include <cstddef>

namespace appatlas {

class ProcessLibData;

// Reads a library document (UTF-8 XML) into a store: the one place that
// knows the document's schema and the XML parser. The store reaches it
// through LoadFromText and LoadFromWritableText; it writes the store's
// tables, items and maxima, which nothing else writes in bulk.
class LibraryDocumentReader {
public:
    // The text is followed by a zero byte; length excludes it. True when the
    // document parsed and every section was read; otherwise the store's
    // LoadFailure says why, and it may hold entries read before the failure.
    static bool Read(const char* text, size_t length, ProcessLibData& store);
    // The same on a buffer the caller no longer needs as it was: line ends
    // are normalised in place rather than in a copy.
    static bool ReadWritable(char* text, size_t length, ProcessLibData& store);

private:
    // The load itself, on text whose line ends are already normalised.
    static bool ReadNormalised(const char* text, size_t length, ProcessLibData& store);
};

}  // namespace appatlas
