#pragma once
#include <appatlas.h>

#include "platform/LoadedModule.h"

#include <string>

namespace appatlas {

// appatlas.dll loaded as a host loads it, its exports resolved with the
// public header's types (null where the DLL or an export is missing).
class ProductDll {
public:
    // The DLL at path; by default the one beside the test executable.
    explicit ProductDll(const std::wstring& path = L"appatlas.dll");

    // Copies the test executable's appatlas.dll into directory and returns
    // the copy's path: loaded from there, its "Data" directory is the
    // test's own.
    static std::wstring CopyInto(const std::wstring& directory);

    bool Loaded() const { return module_.Loaded(); }
    const LoadedModule& Module() const { return module_; }

    PFN_APPATLAS_CREATE_QUERY create = nullptr;
    PFN_APPATLAS_DESTROY_QUERY destroy = nullptr;
    PFN_APPATLAS_CREATE_UPDATE_HELPER createUpdate = nullptr;

private:
    LoadedModule module_;
};

}  // namespace appatlas
