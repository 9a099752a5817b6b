#pragma once
#include "library/ProcessLibData.h"

#include <memory>
#include <string>

namespace appatlas {

// A library given to an authoring command as a document (.xml) or a data
// file (.dat): its document text and the store the module's load makes of it.
struct LibraryInput {
    std::string Document;
    std::unique_ptr<ProcessLibData> Store;
};

// Reads and loads the library at path (absolute; "-" is standard input).
// False with the reason in error when the file cannot be read, is a data
// file the module refuses, or holds a document that does not load.
bool ReadLibraryInput(const std::wstring& path, LibraryInput& input, std::wstring& error);

}  // namespace appatlas
