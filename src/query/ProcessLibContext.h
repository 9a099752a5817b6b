#pragma once
#include "library/ProcessLibData.h"
#include "query/ProcessLibRecord.h"

#include <memory>
#include <string>

namespace appatlas {

// The answers of FillProcessInfo and Knows, which QueryProcessInfo hands
// on as its own 1 and 0.
const int kExecutableKnown = 1;
const int kExecutableUnknown = 0;

// What one load attempt of a query object owns: the data file path it used
// and the store it filled.
class ProcessLibContext {
public:
    ProcessLibContext();
    ProcessLibContext(const ProcessLibContext&) = delete;
    ProcessLibContext& operator=(const ProcessLibContext&) = delete;

    // Loads the library at path, or at the installation's default location
    // when path is null. ProcessLibData::kLoaded on success, else kNotLoaded.
    int Load(const wchar_t* path);

    // Fills record from the library item that matches exePath;
    // kExecutableKnown on a match, else kExecutableUnknown with record
    // untouched. The record's texts live in the store.
    int FillProcessInfo(const wchar_t* exePath, ProcessLibRecord& record) const;

    // kExecutableKnown when a library item matches exePath, else
    // kExecutableUnknown.
    int Knows(const wchar_t* exePath) const;

    std::wstring LibraryPath;
    std::unique_ptr<ProcessLibData> Store;
};

}  // namespace appatlas
