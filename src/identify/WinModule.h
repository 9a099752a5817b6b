#pragma once
#include "platform/LoadedModule.h"

namespace appatlas {

namespace WinMod {

// Owner of one module loaded at run time; frees it when destroyed.
class CWinModule {
public:
    CWinModule() = default;
    virtual ~CWinModule() = default;
    CWinModule(const CWinModule&) = delete;
    CWinModule& operator=(const CWinModule&) = delete;

    // Frees the held module, if any.
    virtual void Unload();

protected:
    UniqueModule Module;
};

}  // namespace WinMod

}  // namespace appatlas
