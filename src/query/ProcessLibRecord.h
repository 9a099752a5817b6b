#pragma once
#include <string_view>

namespace appatlas {

// The module's own form of a query result, filled from a matched library
// item; handed to the host as a ProcessLibInfo copy (ProcessLibInfoCopy.h).
// The texts are views into the store that filled the record, so filling one
// allocates nothing; the record must not outlive that store.
struct ProcessLibRecord {
    int Id = 0;
    std::wstring_view Name;
    std::wstring_view DisplayName;
    std::wstring_view Description;
    std::wstring_view Path;
    int Reserved = 0;
    std::wstring_view CompanyName;
    std::wstring_view SignName;
    std::wstring_view SoftId;
    int ProcessType = 0;
    int CanClose = 1;
};

}  // namespace appatlas
