#pragma once
#include <string>

namespace appatlas {

// What the matcher reads of an executable, and the names its version
// resource gives it.
struct ExecutableFacts {
    std::wstring Path;
    std::wstring Name;       // the file name with A-Z folded: the group's name
    std::wstring Directory;  // the two-level directory key (the one-level key for C:\D\N); empty without one
    std::wstring CompanyName;
    std::wstring SignerName;
    std::wstring FileDescription;
    std::wstring ProductName;
};

// Reads the facts of the file at path (absolute) as the module reads them.
ExecutableFacts ReadExecutableFacts(const std::wstring& path);

}  // namespace appatlas
