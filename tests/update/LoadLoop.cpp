// A host that loads the installed library over and over, as hosts starting
// up beside an updater do, until the event named on its command line is
// set. Prints how many loads saw the old library (it knows app.exe), the
// new one (other.exe), and anything else.
// Usage: update-load-loop DLL EVENT
#include <appatlas.h>

#include "platform/LoadedModule.h"
#include "platform/UniqueResource.h"

#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) return 2;
    const appatlas::LoadedModule module(argv[1]);
    const auto create = module.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    const auto destroy = module.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
    const appatlas::UniqueHandle stop(OpenEventW(SYNCHRONIZE, FALSE, argv[2]));
    if (create == nullptr || destroy == nullptr || !stop.Valid()) return 3;

    int oldLoads = 0, newLoads = 0, otherLoads = 0;
    while (WaitForSingleObject(stop.Get(), 0) == WAIT_TIMEOUT) {
        IProcessLibQuery* query = create(APPATLAS_QUERY_VERSION);
        if (query == nullptr) return 3;
        const bool loaded = query->Init(nullptr) == APPATLAS_LOADED;
        const bool app = loaded && query->QueryProcessInfo(L"C:\\nowhere\\Vendor\\App\\app.exe", nullptr) == 1;
        const bool other = loaded && query->QueryProcessInfo(L"C:\\nowhere\\Vendor\\App\\other.exe", nullptr) == 1;
        destroy(query);
        if (app && !other)
            ++oldLoads;
        else if (other && !app)
            ++newLoads;
        else
            ++otherLoads;
    }
    std::printf("%d %d %d\n", oldLoads, newLoads, otherLoads);
    return 0;
}
