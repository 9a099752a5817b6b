#pragma once
#include "lint/LibraryLinter.h"

#include <string>

namespace appatlas {

// Whether the module loads a library document and, when it does not, where
// and why: the module's own load decides, lint's first error places it.
struct DocumentLoad {
    bool Loads = false;
    LintFinding Refusal;  // when it does not load
};

DocumentLoad CheckDocumentLoads(const std::string& document);

}  // namespace appatlas
