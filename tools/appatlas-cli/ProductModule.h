#pragma once
#include <appatlas.h>

#include "platform/LoadedModule.h"

#include <string>

namespace appatlas {

// appatlas.dll beside this tool, loaded as any host loads it, so that the
// OEM DLL and the fallback data directory are found where the module finds
// them.
class ProductModule {
public:
    ProductModule();

    const std::wstring& Path() const { return path_; }
    bool Loaded() const { return module_.Loaded(); }
    // An export by name, null when the module or the export is missing.
    template <typename Function> Function Export(const char* name) const { return module_.Export<Function>(name); }

private:
    std::wstring path_;
    LoadedModule module_;
};

}  // namespace appatlas
