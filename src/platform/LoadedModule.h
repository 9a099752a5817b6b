#pragma once
#include "platform/UniqueResource.h"

namespace appatlas {

struct ModuleTraits : NullEmptyTraits<HMODULE> {
    static void Close(Type value) { FreeLibrary(value); }
};

// A module's export, looked up by name as the type the caller names; null
// when it or the module is missing.
template <class Function> Function ExportOf(HMODULE module, const char* name)
{
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using UniqueModule = UniqueResource<ModuleTraits>;

// A DLL loaded by this object and unloaded with it, its exports looked up
// by name as the type the caller names.
class LoadedModule {
public:
    LoadedModule() = default;
    explicit LoadedModule(const wchar_t* path) : module_(LoadLibraryW(path)) {}

    bool Loaded() const { return module_.Valid(); }
    HMODULE Handle() const { return module_.Get(); }

    // The export, or null when it or the module is missing.
    template <class Function> Function Export(const char* name) const
    {
        return ExportOf<Function>(module_.Get(), name);
    }

private:
    UniqueModule module_;
};

}  // namespace appatlas
