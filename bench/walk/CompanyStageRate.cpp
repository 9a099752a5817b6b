// The rate the walk is measured against: appatlas.dll answering, on one
// thread as a host asks, every file of a tree whose names only the company
// stage tells apart, so each query reads a file's version resource.
//
// usage: appatlas-bench-walk LIBRARY.dat FOLDER
#include "BenchSupport.h"
#include "platform/LoadedModule.h"
#include "platform/UniqueResource.h"

#include <appatlas.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using appatlas::UniqueFindHandle;

// Depth-first: every subdirectory is entered and only plain files are appended as full paths. A
// folder that cannot be listed adds nothing.
void ListFiles(const std::wstring& folder, std::vector<std::wstring>& files)
{
    WIN32_FIND_DATAW entry;
    const UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!find.Valid()) return;
    do {
        const std::wstring name = entry.cFileName;
        // Skipping these entries keeps the recursion from revisiting the folder itself or its
        // parent without end.
        if (name == L"." || name == L"..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFiles(folder + L"\\" + name, files);
        else
            files.push_back(folder + L"\\" + name);
    } while (FindNextFileW(find.Get(), &entry));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    using namespace appatlas;
    if (argc != 3) {
        fprintf(stderr, "usage: appatlas-bench-walk LIBRARY.dat FOLDER\n");
        return 2;
    }
    // The file list is complete before timing starts, so enumeration does not count in the rate.
    std::vector<std::wstring> files;
    ListFiles(argv[2], files);

    const std::wstring self = ThisExe();
    // The DLL is taken from the benchmark's own folder (the executable's path up to its last
    // backslash), not found through the search path.
    const LoadedModule module((self.substr(0, self.find_last_of(L'\\')) + L"\\appatlas.dll").c_str());
    const auto create = module.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    const auto destroy = module.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
    // An object is created only when both exports resolved, so it can always be destroyed.
    IProcessLibQuery* query = create != nullptr && destroy != nullptr ? create(APPATLAS_QUERY_VERSION) : nullptr;
    if (query == nullptr || query->Init(argv[1]) != APPATLAS_LOADED) {
        fprintf(stderr, "appatlas.dll beside the benchmark does not load the library\n");
        return 1;
    }
    // Init has already loaded the library, so the timed loop holds only queries.
    const double start = Seconds();
    long known = 0;
    for (const std::wstring& file : files) {
        ProcessLibInfo* info = nullptr;
        // Only a known file hands back a record, and only that record is freed.
        if (query->QueryProcessInfo(file.c_str(), &info) == APPATLAS_KNOWN) {
            ++known;
            query->FreeProcessInfo(info);
        }
    }
    const double seconds = Seconds() - start;
    destroy(query);
    // The rate is files per second: 20000 files in 4.0 s print 5000.
    printf("%-44s %10.2f %14.0f\n", ("company stage alone (" + std::to_string(known) + " known)").c_str(), seconds,
           files.size() / seconds);
    return 0;
}
