// Query throughput on the 100,000-item synthetic library, per deciding stage:
// directory (in the matcher and through appatlas.dll), company (the version
// resource of this executable and of a copy of it that no process has
// loaded, read on every query), signer answered from the
// cache, and the first, uncached signer lookup of a signed file.
//
// usage: appatlas-bench-query [SIGNED.exe]   (without it the signer rows are
// skipped; scripts pass the signed fixture the tests tree builds)
#include "LibraryGenerator.h"

#include "BenchSupport.h"
#include "platform/LoadedModule.h"

#include <appatlas.h>

#include "identify/FileSignerName.h"
#include "identify/ProcessMatcher.h"
#include "library/LibraryFileBuilder.h"
#include "platform/AsciiFold.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace appatlas {

namespace {

const int kItems = 100000;

// CPU seconds this thread has run, user and kernel: on a shared machine
// the wall clock also counts the time other processes held the core.
double ThreadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    const auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 1e7;
}

class Stopwatch {
public:
    double Seconds() const { return appatlas::Seconds() - start_; }
    double CpuSeconds() const { return ThreadSeconds() - cpuStart_; }

private:
    double start_ = appatlas::Seconds();
    double cpuStart_ = ThreadSeconds();
};

// The thread times tick in steps of about this much: a rate from less time
// than that says nothing, and the row shows 0 for it.
const double kCpuResolution = 0.02;

void Row(const char* what, long queries, double seconds, double cpuSeconds)
{
    printf("| %-52s | %9ld | %8.3f | %12.0f | %8.3f | %12.0f |\n", what, queries, seconds, double(queries) / seconds,
           cpuSeconds, cpuSeconds >= kCpuResolution ? double(queries) / cpuSeconds : 0.0);
}

void Row(const char* what, long queries, const Stopwatch& clock)
{
    Row(what, queries, clock.Seconds(), clock.CpuSeconds());
}

// The machine is shared: each throughput row is the best of several runs,
// by wall clock and by CPU time apart.
const int kRuns = 5;
template <typename Run> void BestOf(const char* what, Run run)
{
    long queries = 0;
    double best = 1e9, bestCpu = 1e9;
    for (int r = 0; r < kRuns; ++r) {
        const Stopwatch clock;
        queries = run();
        best = std::min(best, clock.Seconds());
        bestCpu = std::min(bestCpu, clock.CpuSeconds());
    }
    Row(what, queries, best, bestCpu);
}

std::wstring Directory(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

// Groups whose answers come from the file itself: this executable by its
// company, a signed copy by its signer. Both put two items with different
// descriptions and -1 paths under one name, so the directory stage never
// settles them.
std::string WithFileDecidedGroups(std::string doc)
{
    doc.insert(doc.find("  </CompanyNames>"), "    <Company id=\"900001\" Value=\"AppAtlas Bench Co\"/>\r\n");
    doc.insert(doc.find("  </SignNames>"), "    <Signer id=\"900001\" Value=\"AppAtlas Test Signer\"/>\r\n");
    doc.insert(doc.find("  </Processes>"),
               "    <Process Name=\"appatlas-bench-query.exe\">\r\n"
               "      <Item id=\"900001\" Description=\"Bench A\" PathIndex=\"-1\" CompanyNameIndex=\"900001\" "
               "SignNameIndex=\"-1\"/>\r\n"
               "      <Item id=\"900002\" Description=\"Bench B\" PathIndex=\"-1\" CompanyNameIndex=\"2\" "
               "SignNameIndex=\"-1\"/>\r\n"
               "    </Process>\r\n"
               "    <Process Name=\"signed-bench.exe\">\r\n"
               "      <Item id=\"900003\" Description=\"Signed C\" PathIndex=\"-1\" CompanyNameIndex=\"-1\" "
               "SignNameIndex=\"900001\"/>\r\n"
               "      <Item id=\"900004\" Description=\"Signed D\" PathIndex=\"-1\" CompanyNameIndex=\"-1\" "
               "SignNameIndex=\"1\"/>\r\n"
               "    </Process>\r\n");
    return doc;
}

int g_factReads = 0;
volatile size_t g_sink;  // keeps a measured loop's reads from being dropped
std::wstring CountedRead(const wchar_t*)
{
    ++g_factReads;
    return std::wstring();
}

// Paths that the directory stage settles: an install directory of the item
// and its file name, kept when the matcher reads no file fact for them. One
// path in ten carries a name that hundreds of items share (setup.exe and
// the like), as real libraries do.
std::vector<std::wstring> DirectorySettledPaths(const ProcessLibData& store, size_t wanted, size_t& sharedItems)
{
    const FileFactReaders counting = {CountedRead, CountedRead};
    std::vector<std::wstring> plain, shared;
    sharedItems = 0;
    for (auto it = store.ItemsByName().begin(); it != store.ItemsByName().end();) {
        const auto range = store.ItemsByName().equal_range(it->first);
        const size_t items = size_t(std::distance(range.first, range.second));
        const bool isShared = items >= 100;
        if (isShared) sharedItems = std::max(sharedItems, items);
        std::vector<std::wstring>& into = isShared ? shared : plain;
        const size_t limit = isShared ? wanted / 10 : wanted - wanted / 10;
        for (auto item = range.first; item != range.second && into.size() < limit; ++item) {
            const auto text = store.Paths().find(item->second.PathIndex);
            if (text == store.Paths().end()) continue;
            const std::wstring path = L"C:\\Program Files\\" + text->second + L"\\" + item->first;
            ProcessItem found;
            g_factReads = 0;
            if (MatchProcessItem(store, path, found, counting) && g_factReads == 0)
                into.push_back(path);
        }
        it = range.second;
    }
    std::vector<std::wstring> paths;
    for (size_t p = 0, s = 0; p < plain.size(); ++p) {
        paths.push_back(plain[p]);
        if (p % 9 == 8 && s < shared.size()) paths.push_back(shared[s++]);
    }
    return paths;
}

// appatlas.dll beside this program, as a host loads it.
class Module {
public:
    bool Ready() const { return create != nullptr && destroy != nullptr; }

private:
    LoadedModule module_{(Directory(ThisExe()) + L"\\appatlas.dll").c_str()};

public:
    const PFN_APPATLAS_CREATE_QUERY create = module_.Export<PFN_APPATLAS_CREATE_QUERY>("a");
    const PFN_APPATLAS_DESTROY_QUERY destroy = module_.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
};

}  // namespace

}  // namespace appatlas

int wmain(int argc, wchar_t** argv)
{
    using namespace appatlas;
    const std::wstring signedFile = argc > 1 ? argv[1] : L"";
    const std::string doc = WithFileDecidedGroups(GenerateLibrary(kItems));
    ProcessLibData store;
    if (!store.LoadFromText(doc.c_str(), doc.size())) {
        fprintf(stderr, "the synthetic library does not load\n");
        return 1;
    }

    wchar_t tempRoot[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tempRoot);
    const std::wstring work =
        std::wstring(tempRoot) + L"appatlas-bench-query-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(work.c_str(), nullptr);
    const std::wstring dat = work + L"\\appatlas.dat";
    if (!WriteWhole(dat, BuildLibraryFile(doc, 0x5A, 1))) {
        fprintf(stderr, "cannot write the packed library\n");
        return 1;
    }

    size_t sharedItems = 0;
    const std::vector<std::wstring> settled = DirectorySettledPaths(store, 10000, sharedItems);
    const std::wstring self = ThisExe();
    printf("library: %d items, %u directory-settled paths sampled, one in ten under a name shared by up to %u "
           "items; best of %d runs per row\n\n",
           kItems, unsigned(settled.size()), unsigned(sharedItems), kRuns);
    printf("| %-52s | %9s | %8s | %12s | %8s | %12s |\n", "case", "queries", "seconds", "queries/s", "cpu s",
           "per cpu s");
    printf("|%s|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(11, '-').c_str(),
           std::string(10, '-').c_str(), std::string(14, '-').c_str(), std::string(10, '-').c_str(),
           std::string(14, '-').c_str());

    // The two kinds of names apart: a shared name's query should cost about
    // what any other does.
    std::vector<std::wstring> sharedPaths, plainPaths;
    for (size_t p = 0; p < settled.size(); ++p) (p % 10 == 9 ? sharedPaths : plainPaths).push_back(settled[p]);
    BestOf("directory stage, MatchProcessItem, names of 1-3 items", [&] {
        ProcessItem item;
        long matched = 0;
        for (long r = 0; r < 100; ++r)
            for (const std::wstring& path : plainPaths) matched += MatchProcessItem(store, path, item);
        return matched;
    });
    // The floor the store sets: the same paths' reads of the store alone,
    // without keys, folding or comparisons.
    std::vector<std::wstring> plainNames;
    for (const std::wstring& path : plainPaths) {
        std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        for (wchar_t& c : name) c = FoldAscii(c);
        plainNames.push_back(name);
    }
    BestOf("store reads alone (ItemsNamed, PathText), names of 1-3", [&] {
        long lookups = 0;
        size_t characters = 0;
        for (long r = 0; r < 100; ++r)
            for (const std::wstring& name : plainNames) {
                const ProcessLibData::ItemRange range = store.ItemsNamed(name);
                for (auto it = range.first; it != range.second; ++it)
                    characters += store.PathText(it->second.PathIndex).size();
                ++lookups;
            }
        g_sink = characters;
        return lookups;
    });
    BestOf("directory stage, MatchProcessItem, shared names", [&] {
        ProcessItem item;
        long matched = 0;
        for (long r = 0; r < 100; ++r)
            for (const std::wstring& path : sharedPaths) matched += MatchProcessItem(store, path, item);
        return matched;
    });
    BestOf("directory stage, MatchProcessItem", [&] {
        ProcessItem item;
        long matched = 0;
        for (long r = 0; r < 100; ++r)
            for (const std::wstring& path : settled) matched += MatchProcessItem(store, path, item);
        return matched;
    });
    // The paths above come in the order of their names, as the store files
    // its items; a host asks in no such order, so the same paths again
    // shuffled: every lookup then reads memory far from the last one's.
    std::vector<std::wstring> shuffled = settled;
    uint32_t seed = 12345;
    for (size_t i = shuffled.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(shuffled[i - 1], shuffled[(seed >> 8) % i]);
    }
    BestOf("directory stage, MatchProcessItem, shuffled paths", [&] {
        ProcessItem item;
        long matched = 0;
        for (long r = 0; r < 100; ++r)
            for (const std::wstring& path : shuffled) matched += MatchProcessItem(store, path, item);
        return matched;
    });
    // The same choice without the copy of the item MatchProcessItem hands
    // back: what the copy costs.
    BestOf("directory stage, FindProcessItem (no item copy)", [&] {
        long matched = 0;
        for (long r = 0; r < 100; ++r)
            for (const std::wstring& path : settled) matched += FindProcessItem(store, path.c_str()) != nullptr;
        return matched;
    });

    Module module;
    IProcessLibQuery* query = module.Ready() ? module.create(APPATLAS_QUERY_VERSION) : nullptr;
    if (query == nullptr || query->Init(dat.c_str()) != APPATLAS_LOADED) {
        fprintf(stderr, "appatlas.dll beside the benchmark does not load the library\n");
        return 1;
    }
    BestOf("directory stage, QueryProcessInfo (no record)", [&] {
        long matched = 0;
        for (long r = 0; r < 100; ++r)
            for (const std::wstring& path : settled) matched += query->QueryProcessInfo(path.c_str(), nullptr);
        return matched;
    });
    BestOf("directory stage, QueryProcessInfo + FreeProcessInfo", [&] {
        long matched = 0;
        for (long r = 0; r < 50; ++r)
            for (const std::wstring& path : settled) {
                ProcessLibInfo* info = nullptr;
                matched += query->QueryProcessInfo(path.c_str(), &info);
                query->FreeProcessInfo(info);
            }
        return matched;
    });
    {
        const long queries = 2000;
        long matched = 0;
        const Stopwatch clock;
        for (long q = 0; q < queries; ++q) matched += query->QueryProcessInfo(self.c_str(), nullptr);
        Row("company stage, this executable, QueryProcessInfo", matched, clock);
    }
    // A module the process was loaded from has its resources read from
    // memory; a copy of it is what a host meets in the field: a file no
    // process of its own has loaded.
    {
        // Same name, another folder: the name is what the library lists.
        const std::wstring folder = work + L"\\company";
        const std::wstring copy = folder + L"\\appatlas-bench-query.exe";
        CreateDirectoryW(folder.c_str(), nullptr);
        CopyFileW(self.c_str(), copy.c_str(), FALSE);
        const long queries = 200;
        long matched = 0;
        const Stopwatch clock;
        for (long q = 0; q < queries; ++q) matched += query->QueryProcessInfo(copy.c_str(), nullptr);
        Row("company stage, a file no process has loaded", matched, clock);
        DeleteFileW(copy.c_str());
        RemoveDirectoryW(folder.c_str());
    }

    if (!signedFile.empty()) {
        const int copies = 20;
        std::vector<std::wstring> paths;
        for (int c = 0; c < copies; ++c) {
            const std::wstring dir = work + L"\\s" + std::to_wstring(c);
            CreateDirectoryW(dir.c_str(), nullptr);
            paths.push_back(dir + L"\\signed-bench.exe");
            CopyFileW(signedFile.c_str(), paths.back().c_str(), FALSE);
        }
        long matched = 0;
        const Stopwatch first;
        for (const std::wstring& path : paths) matched += query->QueryProcessInfo(path.c_str(), nullptr);
        Row("signer stage, first query of a signed file", matched, first);

        const long rounds = 100;
        matched = 0;
        const Stopwatch cached;
        for (long r = 0; r < rounds; ++r)
            for (const std::wstring& path : paths) matched += query->QueryProcessInfo(path.c_str(), nullptr);
        Row("signer stage, answered by the signer cache", matched, cached);

        // Each signer lookup binds wintrust.dll for its own call, also when
        // the cache answers; in a host that holds the module already that
        // bind is a reference count, here it maps the module every time.
        {
            const LoadedModule held(L"wintrust.dll");
            matched = 0;
            const Stopwatch warm;
            for (long r = 0; r < rounds; ++r)
                for (const std::wstring& path : paths) matched += query->QueryProcessInfo(path.c_str(), nullptr);
            Row("signer stage, cached, wintrust.dll held by the host", matched, warm);
        }

        const std::wstring lookupPath = work + L"\\lookup-signed.exe";
        CopyFileW(signedFile.c_str(), lookupPath.c_str(), FALSE);
        const Stopwatch lookup;
        const std::wstring name = GetFileSignerName(lookupPath.c_str());
        Row(name.empty() ? "GetFileSignerName, uncached (NO SIGNER FOUND)" : "GetFileSignerName, uncached", 1, lookup);
        for (const std::wstring& path : paths) DeleteFileW(path.c_str());
        for (int c = 0; c < copies; ++c) RemoveDirectoryW((work + L"\\s" + std::to_wstring(c)).c_str());
        DeleteFileW(lookupPath.c_str());
    }

    module.destroy(query);
    DeleteFileW(dat.c_str());
    RemoveDirectoryW(work.c_str());
    return 0;
}
