// update-host UPDATE PATH: identifies the executable PATH with the
// installation's library, applies the update file UPDATE to that library,
// and identifies PATH again with a new query object, which loads the
// updated library. Exit 0 when the update was applied and the new library
// loaded.
#include <appatlas.h>

#include <cwchar>

namespace {

struct QueryFace {
    PFN_APPATLAS_CREATE_QUERY create;
    PFN_APPATLAS_DESTROY_QUERY destroy;
};

template <class Function>
Function Export(HMODULE dll, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

// One query object's answer for path; false when no library loads.
bool Identify(const QueryFace& face, const wchar_t* label, const wchar_t* path)
{
    IProcessLibQuery* query = face.create(APPATLAS_QUERY_VERSION);
    if (query == nullptr) return false;
    // No path: the installation's appatlas.dat. A query object loads once
    // and keeps that library; it never sees a later update.
    const bool loaded = query->Init(nullptr) == APPATLAS_LOADED;
    if (!loaded) {
        std::wprintf(L"%ls: no library loaded\n", label);
    } else {
        ProcessLibInfo* info = nullptr;
        if (query->QueryProcessInfo(path, &info) == APPATLAS_KNOWN) {
            std::wprintf(L"%ls: %ls (id %d)\n", label, info->DisplayName, info->Id);
            query->FreeProcessInfo(info);
        } else {
            std::wprintf(L"%ls: not in library\n", label);
        }
    }
    face.destroy(query);
    return loaded;
}

HRESULT ApplyUpdate(HMODULE dll, const wchar_t* update)
{
    auto createHelper = Export<PFN_APPATLAS_CREATE_UPDATE_HELPER>(dll, "CreateUpdateHelper");
    if (createHelper == nullptr) return E_NOINTERFACE;
    void* object = nullptr;
    const HRESULT created = createHelper(&IID_IUpdateHelper, &object);
    if (created != S_OK) return FAILED(created) ? created : E_NOINTERFACE;
    IUpdateHelper* helper = static_cast<IUpdateHelper*>(object);
    const HRESULT result = helper->ApplyUpdate(update);
    helper->Release();
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) return 2;
    HMODULE dll = LoadLibraryW(L"appatlas.dll");
    if (dll == nullptr) return 1;
    const QueryFace face = {Export<PFN_APPATLAS_CREATE_QUERY>(dll, "a"), Export<PFN_APPATLAS_DESTROY_QUERY>(dll, "b")};
    int status = 1;
    if (face.create != nullptr && face.destroy != nullptr) {
        Identify(face, L"before", argv[2]);
        const HRESULT result = ApplyUpdate(dll, argv[1]);
        std::wprintf(L"ApplyUpdate: 0x%08lX\n", static_cast<unsigned long>(result));
        // On failure the old library is still in place; a host keeps
        // working with it and tries the update again later.
        if (result == S_OK && Identify(face, L"after", argv[2])) status = 0;
    }
    FreeLibrary(dll);
    return status;
}
