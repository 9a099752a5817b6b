#include "query/ProcessLibQueryImp.h"

#include "platform/Boundary.h"
#include "query/ProcessLibInfoCopy.h"

namespace appatlas {

// Every method is called by the host across the module boundary, so no
// exception may leave one: failures of any kind report 0. Inside, loads and
// matches are plain truths; only here do they become the interface's
// integers.
static_assert(APPATLAS_LOADED == 1 && APPATLAS_NOT_LOADED == 0, "Init answers 1 when loaded, else 0");
static_assert(APPATLAS_KNOWN == 1 && APPATLAS_UNKNOWN == 0, "QueryProcessInfo answers 1 when known, else 0");

bool CProcessLibQueryImp::InitOrThrow(const wchar_t* path)
{
    if (Loaded) return true;
    // A failed attempt's context is replaced, never accumulated.
    Context.reset();
    Context.reset(new ProcessLibContext());
    Loaded = Context->Load(path);
    return Loaded;
}

int __stdcall CProcessLibQueryImp::Init(const wchar_t* path)
{
    return CallAtBoundary(APPATLAS_NOT_LOADED,
                          [&] { return InitOrThrow(path) ? APPATLAS_LOADED : APPATLAS_NOT_LOADED; });
}

int __stdcall CProcessLibQueryImp::QueryProcessInfo(const wchar_t* exePath, ProcessLibInfo** info)
{
    return CallAtBoundary(APPATLAS_UNKNOWN, [&] {
        if (!InitOrThrow(nullptr)) return APPATLAS_UNKNOWN;
        if (exePath == nullptr) return APPATLAS_UNKNOWN;

        // Without an out-argument the call is a plain yes/no test: no record
        // to fill, so none of its lookups.
        if (info == nullptr) return Context->Knows(exePath) ? APPATLAS_KNOWN : APPATLAS_UNKNOWN;

        ProcessLibRecord record;
        if (!Context->FillProcessInfo(exePath, record)) return APPATLAS_UNKNOWN;
        *info = NewProcessLibInfo(record);
        return APPATLAS_KNOWN;
    });
}

void __stdcall CProcessLibQueryImp::FreeProcessInfo(ProcessLibInfo* info)
{
    DeleteProcessLibInfo(info);
}

}  // namespace appatlas
