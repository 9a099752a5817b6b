// A soak of the real appatlas.dll, as a long-running host and its updater
// use it: millions of queries on one object, thousands of create, load and
// destroy cycles, hundreds of updates each followed by a fresh load, four
// threads sharing one object, and updaters killed in the middle of an
// update. Prints what each phase did and what the process held before and
// after it; ends with "soak: all held" or the first broken promise.
//
//   appatlas-bench-soak.exe                 the whole run
//   appatlas-bench-soak.exe --update-loop DIR FORWARD BACK
//                                           (child) applies updates until killed
#include <appatlas.h>

#include "BenchSupport.h"
#include "library/LibraryFileBuilder.h"
#include "LibraryGenerator.h"
#include "platform/LoadedModule.h"
#include "platform/UniqueResource.h"
#include "vcdiff/DeltaEncoder.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace appatlas {

namespace {

// Key for the two library files built in Run; kUpdateKey on the next line is the key for the
// update containers made by Update.
const uint8_t kLibraryKey = 0x3A;
const uint8_t kUpdateKey = 0x5A;
// Count of failed checks; Run returns 1 and prints "soak: promises broken" when it is not zero.
int g_broken = 0;

// Only the first failure prints its promise, because the post-increment reads 0 just once; later
// failures are counted silently.
void Check(bool held, const char* promise)
{
    if (held) return;
    if (g_broken++ == 0) std::printf("BROKEN: %s\n", promise);
}

// A generated library with a marker group, so a load shows which of the
// two libraries it read, whole.
std::string Document(int items, const char* marker)
{
    std::string xml = GenerateLibrary(items);
    const std::string group = std::string("<Process Name=\"") + marker +
        "\"><Item id=\"999999999\" DisplayName=\"Soak\" Description=\"Marker\" PathIndex=\"-1\" PathLevel=\"1\" "
        "CompanyNameIndex=\"-1\" SignNameIndex=\"-1\" ProcessType=\"1\" CanClose=\"1\" SoftId=\"soak\"/></Process>";
    // The group goes in just before the last closing tag, so it joins the generated process list;
    // FreshLoad and the query phases look it up by the marker name.
    xml.insert(xml.rfind("</Processes>"), group);
    return xml;
}

// The delta is taken between whole built library files, not documents, so applying forward to a
// data file holding oldFile should give exactly newFile's bytes; its checksum is on, and its
// container uses kUpdateKey at level 0.
std::string Update(const std::string& from, const std::string& to)
{
    vcdiff::EncodeOptions options;
    options.checksum = true;
    return BuildLibraryFile(vcdiff::EncodeDelta(from.data(), from.size(), to.data(), to.size(), options), kUpdateKey, 0);
}

// Busy heap and open handles of this process: what a leak would grow.
struct Held {
    double HeapMb;
    int Handles;
};
// Counts handles by probing every value from 4 to 0x3FFC in steps of 4 (4,095 probes), so handles
// numbered 0x4000 or higher are not counted.
Held WhatIsHeld()
{
    int handles = 0;
    DWORD flags;
    for (uintptr_t h = 4; h < 0x4000; h += 4)
        if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++handles;
    return {BusyHeapMegabytes(), handles};
}

// Takes what is held and the start time on construction; Report prints one markdown table row with
// the elapsed seconds and the before and after figures.
struct Phase {
    const char* Name;
    Held Before;
    double Start;
    explicit Phase(const char* name) : Name(name), Before(WhatIsHeld()), Start(Seconds()) {}
    void Report(const std::string& what)
    {
        const Held after = WhatIsHeld();
        std::printf("| %s | %s | %.1f s | %.2f -> %.2f MB | %d -> %d |\n", Name, what.c_str(), Seconds() - Start,
                    Before.HeapMb, after.HeapMb, Before.Handles, after.Handles);
        std::fflush(stdout);
    }
};

class Dll {
public:
    explicit Dll(const std::wstring& path) : module_(path.c_str())
    {
        create = module_.Export<PFN_APPATLAS_CREATE_QUERY>("a");
        destroy = module_.Export<PFN_APPATLAS_DESTROY_QUERY>("b");
        createUpdate = module_.Export<PFN_APPATLAS_CREATE_UPDATE_HELPER>("CreateUpdateHelper");
    }
    // True only when all three exports resolved; Run and UpdateLoop stop with 3 otherwise.
    bool Loaded() const { return create && destroy && createUpdate; }
    // Which library a fresh load read: 'o' old, 'n' new, '?' neither or both.
    char FreshLoad(const wchar_t* path = nullptr) const
    {
        // A null path lets Init pick its own library, which the checks after updates rely on to
        // see the data file under work.
        IProcessLibQuery* query = create(APPATLAS_QUERY_VERSION);
        const bool loaded = query->Init(path) == APPATLAS_LOADED;
        const bool old = loaded && query->QueryProcessInfo(L"C:\\x\\soak-old.exe", nullptr) == APPATLAS_KNOWN;
        const bool fresh = loaded && query->QueryProcessInfo(L"C:\\x\\soak-new.exe", nullptr) == APPATLAS_KNOWN;
        destroy(query);
        // Both markers are asked with no record wanted; a failed Init makes both false and gives
        // '?', as does a library that knows both names.
        return old && !fresh ? 'o' : fresh && !old ? 'n' : '?';
    }
    HRESULT Apply(const std::wstring& update) const
    {
        IUpdateHelper* helper = nullptr;
        // No helper exists unless creation returns S_OK, so any other result becomes E_FAIL
        // without a Release.
        if (createUpdate(&IID_IUpdateHelper, reinterpret_cast<void**>(&helper)) != S_OK) return E_FAIL;
        const HRESULT result = helper->ApplyUpdate(update.c_str());
        helper->Release();
        return result;
    }

    PFN_APPATLAS_CREATE_QUERY create = nullptr;
    PFN_APPATLAS_DESTROY_QUERY destroy = nullptr;
    PFN_APPATLAS_CREATE_UPDATE_HELPER createUpdate = nullptr;

private:
    LoadedModule module_;
};

std::wstring Directory(const std::wstring& path)
{
    // With no backslash, find_last_of gives npos and the whole path comes back.
    return path.substr(0, path.find_last_of(L'\\'));
}

// One query object used by four threads at once; Wrong is changed only through
// InterlockedIncrement.
struct SharedQuery {
    IProcessLibQuery* Query;
    LONG Wrong;
};
DWORD WINAPI QueryShared(void* context)
{
    SharedQuery& shared = *static_cast<SharedQuery*>(context);
    for (int i = 0; i < 250000; ++i) {
        ProcessLibInfo* info = nullptr;
        // A right answer must be known and carry 999999999, the id that Document gives the marker
        // item.
        if (shared.Query->QueryProcessInfo(L"C:\\x\\soak-old.exe", &info) != APPATLAS_KNOWN || info->Id != 999999999)
            InterlockedIncrement(&shared.Wrong);
        shared.Query->FreeProcessInfo(info);
    }
    return 0;
}

int UpdateLoop(const std::wstring& dir, const std::wstring& forward, const std::wstring& back)
{
    const Dll dll(dir + L"\\appatlas.dll");
    if (!dll.Loaded()) return 3;
    // Results are ignored and the loop never ends; the parent kills this child and judges only
    // what is left on disk.
    for (int i = 0;; ++i) dll.Apply(i % 2 == 0 ? forward : back);
}

int Run()
{
    wchar_t tempRoot[MAX_PATH];
    GetTempPathW(MAX_PATH, tempRoot);
    // The process id keeps the working directory apart from other runs.
    const std::wstring work = std::wstring(tempRoot) + L"appatlas-soak-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(work.c_str(), nullptr);
    CreateDirectoryW((work + L"\\Data").c_str(), nullptr);
    const std::wstring binaries = Directory(ThisExe());
    // Run loads this copy rather than the one next to the executable, so the loads without a path
    // and the updates act on the library under work.
    if (!CopyFileW((binaries + L"\\appatlas.dll").c_str(), (work + L"\\appatlas.dll").c_str(), FALSE)) {
        std::printf("cannot copy appatlas.dll from %ls\n", binaries.c_str());
        return 3;
    }
    const std::wstring dataFile = work + L"\\Data\\appatlas.dat";

    // Two libraries of 5,000 items that differ by their marker and a tail
    // of items, and the updates between them.
    const std::string oldDoc = Document(5000, "soak-old.exe"), newDoc = Document(5200, "soak-new.exe");
    // Library files use level 1, update containers level 0.
    const std::string oldFile = BuildLibraryFile(oldDoc, kLibraryKey, 1);
    const std::string newFile = BuildLibraryFile(newDoc, kLibraryKey, 1);
    const std::wstring forward = work + L"\\appatlas_forward.upd", back = work + L"\\appatlas_back.upd";
    WriteWhole(forward, Update(oldFile, newFile));
    WriteWhole(back, Update(newFile, oldFile));
    // The data file starts as the old library, so forward is the first update that applies.
    WriteWhole(dataFile, oldFile);

    const Dll dll(work + L"\\appatlas.dll");
    if (!dll.Loaded()) return 3;
    // The forward update is encoded a second time, only to print its size.
    std::printf("library: %zu bytes, 5,000 items; update files %zu bytes\n\n", oldFile.size(),
                Update(oldFile, newFile).size());
    std::printf("| phase | what | time | busy heap | handles |\n|---|---|---|---|---|\n");
    // Warm: the first load builds what the module keeps for the process.
    dll.FreshLoad();

    {
        Phase phase("queries");
        IProcessLibQuery* query = dll.create(APPATLAS_QUERY_VERSION);
        // paths[i & 3] cycles the four names; only indices 0 and 2 are the old marker, since the
        // data file holds the old library, so 2,000,000 queries should give 1,000,000 known.
        // Records are freed only for known answers.
        Check(query->Init(nullptr) == APPATLAS_LOADED, "the object loads");
        // Known, unknown, and a name the other library knows.
        const wchar_t* paths[] = {L"C:\\x\\soak-old.exe", L"C:\\Program Files\\Nobody\\unknown.exe",
                                  L"C:\\x\\soak-old.exe", L"C:\\x\\soak-new.exe"};
        long known = 0;
        const long total = 2000000;
        for (long i = 0; i < total; ++i) {
            ProcessLibInfo* info = nullptr;
            if (query->QueryProcessInfo(paths[i & 3], &info) == APPATLAS_KNOWN) {
                ++known;
                query->FreeProcessInfo(info);
            }
        }
        dll.destroy(query);
        Check(known == total / 2, "the marker is known on every query, nothing else");
        phase.Report("2,000,000 queries on one object, each record freed");
    }
    {
        Phase phase("cycles");
        int loads = 0;
        // Each load names the data file explicitly and must see the old library, which has not
        // been updated yet.
        for (int i = 0; i < 2000; ++i) loads += dll.FreshLoad(dataFile.c_str()) == 'o';
        Check(loads == 2000, "every cycle loads the library");
        phase.Report("2,000 create, load, query, destroy");
    }
    {
        Phase phase("updates");
        int applied = 0, right = 0;
        for (int i = 0; i < 500; ++i) {
            // Even i applies forward and expects 'n', odd i applies back and expects 'o'; with 500
            // rounds the last is i = 499, back, so the kills phase starts from the old library.
            applied += dll.Apply(i % 2 == 0 ? forward : back) == S_OK;
            right += dll.FreshLoad() == (i % 2 == 0 ? 'n' : 'o');
        }
        Check(applied == 500 && right == 500, "every update applies and the next load sees it");
        phase.Report("500 alternating updates, each followed by a fresh load: " + std::to_string(applied) +
                     " applied, " + std::to_string(right) + " loads right");
    }
    {
        Phase phase("threads");
        IProcessLibQuery* query = dll.create(APPATLAS_QUERY_VERSION);
        Check(query->Init(nullptr) == APPATLAS_LOADED, "the shared object loads");
        // The shipped runtime has no std::thread: plain system threads.
        SharedQuery shared = {query, 0};
        std::vector<UniqueHandle> threads;
        for (int t = 0; t < 4; ++t) threads.emplace_back(CreateThread(nullptr, 0, QueryShared, &shared, 0, nullptr));
        for (const UniqueHandle& t : threads) WaitForSingleObject(t.Get(), INFINITE);
        // Closing the thread handles before Report keeps them out of the after count; Wrong is
        // read only after every thread has ended.
        threads.clear();
        const LONG wrong = shared.Wrong;
        dll.destroy(query);
        Check(wrong == 0, "every shared answer is right");
        phase.Report("4 threads, 250,000 queries each on one object");
    }
    {
        Phase phase("kills");
        const int kills = 60;
        int afterwards = 0, whole = 0;
        // A fixed seed gives the same kill delays on every run.
        srand(1);
        for (int k = 0; k < kills; ++k) {
            std::wstring command = L"\"" + ThisExe() + L"\" --update-loop \"" + work + L"\" \"" + forward + L"\" \"" +
                back + L"\"";
            STARTUPINFOW startup = {};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION child = {};
            // A child that cannot start ends the loop early, so whole and afterwards fall short of
            // kills and the checks report it.
            if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
                break;
            UniqueHandle process(child.hProcess), thread(child.hThread);
            // The child lives 50 to 449 ms before being killed, somewhere inside one of its
            // updates.
            Sleep(DWORD(50 + rand() % 400));
            TerminateProcess(process.Get(), 9);
            WaitForSingleObject(process.Get(), INFINITE);
            const char seen = dll.FreshLoad();
            whole += seen != '?';
            // Whatever the killed updater left, the next update applies.
            const HRESULT next = dll.Apply(seen == 'n' ? back : forward);
            afterwards += next == S_OK;
        }
        Check(whole == kills, "after every kill the library loads, whole");
        Check(afterwards == kills, "after every kill the next update applies");
        phase.Report(std::to_string(kills) + " updaters killed mid-update: " + std::to_string(whole) +
                     " loads whole after, " + std::to_string(afterwards) + " next updates applied");
    }

    std::printf("\n%s\n", g_broken == 0 ? "soak: all held" : "soak: promises broken");
    return g_broken == 0 ? 0 : 1;
}

}  // namespace

}  // namespace appatlas

int wmain(int argc, wchar_t** argv)
{
    // Child mode needs exactly the flag and three paths; any other arguments run the whole soak.
    if (argc == 5 && std::wstring(argv[1]) == L"--update-loop") return appatlas::UpdateLoop(argv[2], argv[3], argv[4]);
    return appatlas::Run();
}
