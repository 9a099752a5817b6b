// host LIBRARY.dat PATH: identifies one executable with appatlas.dll.
#include <appatlas.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) return 2;
    HMODULE dll = LoadLibraryW(L"appatlas.dll");
    if (dll == nullptr) return 1;
    // The create and destroy exports are looked up by the names a and b; if create is missing,
    // query stays null and the exit status stays 1.
    auto create = reinterpret_cast<PFN_APPATLAS_CREATE_QUERY>(reinterpret_cast<void*>(GetProcAddress(dll, "a")));
    auto destroy = reinterpret_cast<PFN_APPATLAS_DESTROY_QUERY>(reinterpret_cast<void*>(GetProcAddress(dll, "b")));
    IProcessLibQuery* query = create != nullptr ? create(APPATLAS_QUERY_VERSION) : nullptr;
    int status = 1;
    if (query != nullptr && query->Init(argv[1]) != 0) {
        ProcessLibInfo* info = nullptr;
        // A return of 1 means found, and the record the call returns must go back through
        // FreeProcessInfo.
        if (query->QueryProcessInfo(argv[2], &info) == 1) {
            std::wprintf(L"%ls: %ls (id %d)\n", argv[2], info->DisplayName, info->Id);
            query->FreeProcessInfo(info);
            status = 0;
        } else {
            std::wprintf(L"%ls: not in library\n", argv[2]);
        }
    }
    // The query object is destroyed before FreeLibrary, because its code lives in the module.
    if (query != nullptr) destroy(query);
    FreeLibrary(dll);
    return status;
}
