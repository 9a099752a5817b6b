#pragma once
#include <string>
#include <vector>

namespace appatlas {

// One place where what the module does with a library document differs from
// what its author most likely meant.
struct LintFinding {
    int Line = 1;    // 1-based, in the document text
    int Column = 1;  // 1-based, in characters
    const char* Rule = "";
    // True when the module refuses the whole library because of it; false
    // when an entry is only lost or unreachable.
    bool Error = false;
    std::wstring Message;
};

// Checks a library document (UTF-8 text of length bytes, as a data file
// carries it) against the rules of the module's document reader and
// matcher; findings in document order.
std::vector<LintFinding> LintLibraryText(const char* text, size_t length);

}  // namespace appatlas
