#include "query/ProcessLibQueryImp.h"

#include "platform/Boundary.h"
#include "query/ProcessLibInfoCopy.h"

namespace appatlas {

// Every method is called by the host across the module boundary, so no
// exception may leave one: failures of any kind report 0.

int CProcessLibQueryImp::InitOrThrow(const wchar_t* path)
{
    if (Loaded != ProcessLibData::kNotLoaded) return ProcessLibData::kLoaded;
    // A failed attempt's context is replaced, never accumulated.
    Context.reset();
    Context.reset(new ProcessLibContext());
    Loaded = Context->Load(path);
    return Loaded;
}

int __stdcall CProcessLibQueryImp::Init(const wchar_t* path)
{
    return CallAtBoundary(ProcessLibData::kNotLoaded, [&] { return InitOrThrow(path); });
}

int __stdcall CProcessLibQueryImp::QueryProcessInfo(const wchar_t* exePath, ProcessLibInfo** info)
{
    return CallAtBoundary(kExecutableUnknown, [&] {
        if (InitOrThrow(nullptr) != ProcessLibData::kLoaded) return kExecutableUnknown;
        if (exePath == nullptr) return kExecutableUnknown;

        // Without an out-argument the call is a plain yes/no test: no record
        // to fill, so none of its lookups.
        if (info == nullptr) return Context->Knows(exePath);

        ProcessLibRecord record;
        if (Context->FillProcessInfo(exePath, record) != kExecutableKnown) return kExecutableUnknown;
        *info = NewProcessLibInfo(record);
        return kExecutableKnown;
    });
}

void __stdcall CProcessLibQueryImp::FreeProcessInfo(ProcessLibInfo* info)
{
    DeleteProcessLibInfo(info);
}

}  // namespace appatlas
