#pragma once
#include "library/ProcessLibData.h"
#include "query/ProcessLibRecord.h"

#include <memory>
#include <string>

namespace appatlas {

// What one load attempt of a query object owns: the data file path it used
// and the store it filled.
class ProcessLibContext {
public:
    ProcessLibContext();
    ProcessLibContext(const ProcessLibContext&) = delete;
    ProcessLibContext& operator=(const ProcessLibContext&) = delete;

    // Loads the library at path, or at the installation's default location
    // when path is null. True when the library was loaded.
    bool Load(const wchar_t* path);

    // Fills record from the library item that matches exePath and answers
    // true; false with record untouched when none does. The record's texts
    // live in the store.
    bool FillProcessInfo(const wchar_t* exePath, ProcessLibRecord& record) const;

    // Whether a library item matches exePath.
    bool Knows(const wchar_t* exePath) const;

    std::wstring LibraryPath;
    std::unique_ptr<ProcessLibData> Store;
};

}  // namespace appatlas
