#pragma once
#include "query/ProcessLibContext.h"

#include <appatlas.h>

#include <memory>

namespace appatlas {

// The query object behind export "a". Not loaded until a load succeeds;
// after that it never loads again and only reads its store.
class CProcessLibQueryImp final : public IProcessLibQuery {
public:
    CProcessLibQueryImp() = default;
    ~CProcessLibQueryImp() = default;
    CProcessLibQueryImp(const CProcessLibQueryImp&) = delete;
    CProcessLibQueryImp& operator=(const CProcessLibQueryImp&) = delete;

    int __stdcall Init(const wchar_t* path) override;
    int __stdcall QueryProcessInfo(const wchar_t* exePath, ProcessLibInfo** info) override;
    void __stdcall FreeProcessInfo(ProcessLibInfo* info) override;

    // What the last load attempt left: its context (null before any) and
    // whether it loaded.
    const ProcessLibContext* LastContext() const { return Context.get(); }
    bool LoadResult() const { return Loaded; }

private:
    std::unique_ptr<ProcessLibContext> Context;
    bool Loaded = false;

    bool InitOrThrow(const wchar_t* path);
};

}  // namespace appatlas
