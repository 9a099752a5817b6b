#pragma once
#include <appatlas.h>

#include "platform/LoadedModule.h"
#include "system/ImageMachine.h"

#include <string>

namespace appatlas {

// Why appatlas.dll beside the tool is not loaded.
enum class ModuleProblem { None, Missing, WrongArchitecture, NotAnImage, LoadFailed };

// appatlas.dll beside this tool, loaded as any host loads it, so that the
// OEM DLL and the fallback data directory are found where the module finds
// them.
class ProductModule {
public:
    ProductModule();

    const std::wstring& Path() const { return path_; }
    bool Loaded() const { return module_.Loaded(); }
    ModuleProblem Problem() const { return problem_; }
    // "PATH: no such file", "PATH: built for x64 while this tool is x86", ...
    std::wstring DescribeProblem() const;
    // An export by name, null when the module or the export is missing.
    template <typename Function> Function Export(const char* name) const { return module_.Export<Function>(name); }

private:
    std::wstring path_;
    LoadedModule module_;
    ModuleProblem problem_ = ModuleProblem::None;
    unsigned long loadError_ = 0;
    ImageMachine machine_ = ImageMachine::Unreadable;
};

// The path of appatlas.dll beside this tool.
std::wstring ProductModulePath();

}  // namespace appatlas
