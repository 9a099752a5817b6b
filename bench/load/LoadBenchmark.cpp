// Load benchmark: for synthetic libraries of several sizes, the time Init
// takes on the packed data file against the time TinyXML alone takes to
// parse the same text, the memory the loaded library holds, the peak of the
// load against TinyXML's own peak, and the directory-settled query rate.
//
//   appatlas-bench-load.exe                 the table for 1,000 / 10,000 /
//                                           100,000 / 300,000 items
//   appatlas-bench-load.exe --size N P      one row; P is TinyXML's peak in KiB
//   appatlas-bench-load.exe --parse-peak N  TinyXML's peak for N items, in KiB,
//                                           as the exit code
//   appatlas-bench-load.exe --write N F     write the generated document to F
//
// Every row and every peak is measured in a child process of its own, so
// each peak working set belongs to the one thing it measures. Peaks and
// holdings are counted from the working set (and private bytes) at the
// child's start, before anything was generated.

#include "LibraryGenerator.h"

#include "BenchSupport.h"
#include "platform/LoadedModule.h"

#include <appatlas.h>
#include <tinyxml.h>

#include "identify/ProcessMatcher.h"
#include "library/LibraryFileBuilder.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace appatlas {

namespace {

const int kRuns = 5;

struct Memory {
    double workingSet;    // MiB
    double peak;          // MiB
    double privateBytes;  // MiB
};

Memory MemoryNow()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {counters.WorkingSetSize / 1048576.0, counters.PeakWorkingSetSize / 1048576.0,
            counters.PagefileUsage / 1048576.0};
}

// The text exactly as Init hands it to the parser: line ends normalised.
std::string Normalised(std::string document)
{
    document.erase(std::remove(document.begin(), document.end(), '\r'), document.end());
    return document;
}

// TinyXML's own peak for the document: its text and its parsed form.
int ParsePeak(int items)
{
    const Memory start = MemoryNow();
    const std::string text = Normalised(GenerateLibrary(items));
    TiXmlDocument xml;
    xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (xml.Error()) return 0;
    return int((MemoryNow().peak - start.workingSet) * 1024);
}

// Directory-settled paths of the library, as the query benchmark picks them.
std::vector<std::wstring> SettledPaths(const std::string& document, size_t wanted)
{
    std::vector<std::wstring> paths;
    ProcessLibData store;
    if (!store.LoadFromText(document.c_str(), document.size())) return paths;
    const FileFactReaders none = {[](const wchar_t*) { return std::wstring(); },
                                  [](const wchar_t*) { return std::wstring(); }};
    for (const auto& entry : store.ItemsByName()) {
        const auto text = store.Paths().find(entry.second.PathIndex);
        if (text == store.Paths().end()) continue;
        const std::wstring path = L"C:\\Program Files\\" + text->second + L"\\" + entry.second.Name;
        ProcessItem item;
        // Settled by the directory: the same answer whatever the file says.
        if (MatchProcessItem(store, path, item, none) && item.Id == entry.second.Id)
            paths.push_back(path);
        if (paths.size() == wanted) break;
    }
    return paths;
}

int RunRow(int items, double parsePeakKiB)
{
    const Memory start = MemoryNow();
    std::string document = GenerateLibrary(items);
    const double documentMiB = document.size() / 1048576.0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dat = std::wstring(temp) + L"appatlas-bench-" + std::to_wstring(GetCurrentProcessId()) + L".dat";
    if (!WriteWhole(dat, BuildLibraryFile(document, 0x5A, 0))) return 1;
    std::string().swap(document);

    const LoadedModule module(L"appatlas.dll");
    const auto create = module.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    const auto destroy = module.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
    if (create == nullptr || destroy == nullptr) return 1;

    // The first load is the one whose memory counts.
    IProcessLibQuery* query = create(1);
    const Memory before = MemoryNow();
    double initBest = Seconds();
    if (query->Init(dat.c_str()) != APPATLAS_LOADED) return 1;
    initBest = Seconds() - initBest;
    const Memory after = MemoryNow();
    destroy(query);

    for (int run = 1; run < kRuns; ++run) {
        query = create(1);
        const double begin = Seconds();
        const int loaded = query->Init(dat.c_str());
        initBest = std::min(initBest, Seconds() - begin);
        destroy(query);
        if (loaded != APPATLAS_LOADED) return 1;
    }

    const std::string generated = GenerateLibrary(items);
    const std::string text = Normalised(generated);
    double parseBest = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const double begin = Seconds();
        TiXmlDocument xml;
        xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        parseBest = std::min(parseBest, Seconds() - begin);
        if (xml.Error()) return 1;
    }

    // Directory-settled queries with a null record, on the loaded library.
    const std::vector<std::wstring> paths = SettledPaths(generated, 10000);
    query = create(1);
    if (query->Init(dat.c_str()) != APPATLAS_LOADED) return 1;
    const long rounds = std::max(1L, 1000000L / long(paths.size() + 1));
    long matched = 0;
    const double queryStart = Seconds();
    for (long r = 0; r < rounds; ++r)
        for (const std::wstring& path : paths) matched += query->QueryProcessInfo(path.c_str(), nullptr);
    const double rate = matched / (Seconds() - queryStart);
    destroy(query);
    DeleteFileW(dat.c_str());

    // The peak so far, from the start: generating and packing the document
    // come before Init and peak lower.
    const double peak = after.peak - start.workingSet;
    printf("%7d %7.2f | %8.1f %8.1f %5.2f | %7.1f %7.1f %5.2f | %8.1f %8.1f %5.2f | %9.0f\n", items, documentMiB,
           initBest * 1000, parseBest * 1000, initBest / parseBest, after.workingSet - before.workingSet,
           after.privateBytes - before.privateBytes, (after.privateBytes - before.privateBytes) / documentMiB, peak,
           parsePeakKiB / 1024, peak / (parsePeakKiB / 1024), rate);
    fflush(stdout);
    return 0;
}

DWORD RunChild(const std::wstring& arguments)
{
    std::wstring command = L"\"" + ThisExe() + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) return 0;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
}

int RunTable()
{
    printf("                | load time (best of %d)   | held after Init (MiB)  | peak during load (MiB)  | settled\n",
           kRuns);
    printf("  items   MiB   |  Init ms TinyXML ratio |   WS   private  /doc  | Init     TinyXML ratio  | queries/s\n");
    fflush(stdout);
    for (int items : {1000, 10000, 100000, 300000}) {
        const DWORD parsePeak = RunChild(L"--parse-peak " + std::to_wstring(items));
        if (parsePeak == 0 || RunChild(L"--size " + std::to_wstring(items) + L" " + std::to_wstring(parsePeak)) != 0) {
            fprintf(stderr, "the run with %d items failed\n", items);
            return 1;
        }
    }
    return 0;
}

}  // namespace

}  // namespace appatlas

int main(int argc, char** argv)
{
    using namespace appatlas;
    if (argc == 3 && std::string(argv[1]) == "--parse-peak") return ParsePeak(atoi(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "--size") return RunRow(atoi(argv[2]), atof(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "--write") {
        const std::string doc = GenerateLibrary(atoi(argv[2]));
        FILE* f = fopen(argv[3], "wb");
        if (!f) return 1;
        fwrite(doc.data(), 1, doc.size(), f);
        return fclose(f) == 0 ? 0 : 1;
    }
    if (argc == 1) return RunTable();
    fprintf(stderr, "usage: appatlas-bench-load [--size N PEAK_KIB | --parse-peak N | --write N FILE]\n");
    return 2;
}
