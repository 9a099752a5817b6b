#pragma once
#include <appatlas.h>

#include <windows.h>

#include <string>

// appatlas.dll beside this tool, loaded as any host loads it, so that the
// OEM DLL and the fallback data directory are found where the module finds
// them.
class ProductModule {
public:
    ProductModule();
    ~ProductModule();
    ProductModule(const ProductModule&) = delete;
    ProductModule& operator=(const ProductModule&) = delete;

    const std::wstring& Path() const { return path_; }
    bool Loaded() const { return handle_ != nullptr; }
    // An export by name, null when the module or the export is missing.
    template <typename Function>
    Function Export(const char* name) const
    {
        return handle_ == nullptr
                   ? nullptr
                   : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle_, name)));
    }

private:
    std::wstring path_;
    HMODULE handle_ = nullptr;
};
