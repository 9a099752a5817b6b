// Apply benchmark: times ApplyDeltaToFile, the update face's decoder path
// (container read, source load, VCDIFF decode, file sink, flush), in
// process.
//
//   appatlas-bench-apply.exe SOURCE DELTA.upd OUT [RUNS [check]]
//       prints the best of RUNS (5): wall seconds, CPU seconds of this
//       process, and with "check" the seconds of the new file's load check
//       that an update runs before its move, timed apart
//   appatlas-bench-apply.exe --wrap DELTA UPDATE.upd       wrap a raw delta in the container

#include "library/LibraryFileBuilder.h"
#include "update/ApplyDeltaToFile.h"
#include "update/NewLibraryCheck.h"

#include "BenchSupport.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace appatlas {

namespace {

// The same as the CLI's: update files are never loaded as libraries.
const uint8_t kUpdateKey = 0x5A;
const uint32_t kUpdateCompatLevel = 0;

int Wrap(const wchar_t* deltaPath, const wchar_t* updatePath)
{
    FILE* in = _wfopen(deltaPath, L"rb");
    if (!in) return 1;
    std::string delta;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;) delta.append(buffer, n);
    fclose(in);
    const std::string update = BuildLibraryFile(delta, kUpdateKey, kUpdateCompatLevel);
    FILE* out = _wfopen(updatePath, L"wb");
    if (!out) return 1;
    const bool ok = fwrite(update.data(), 1, update.size(), out) == update.size();
    return fclose(out) == 0 && ok ? 0 : 1;
}

// User and kernel time of this process: on a shared machine, less at the
// mercy of the others than the wall clock.
double CpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

double checkSeconds = 0;

HRESULT TimedCheck(HANDLE file)
{
    const double start = Seconds();
    const HRESULT result = CheckNewLibrary(file);
    checkSeconds = Seconds() - start;
    return result;
}

}  // namespace

}  // namespace appatlas

int wmain(int argc, wchar_t** argv)
{
    using namespace appatlas;
    if (argc == 4 && std::wstring(argv[1]) == L"--wrap") return Wrap(argv[2], argv[3]);
    const bool check = argc == 6 && std::wstring(argv[5]) == L"check";
    if (argc < 4 || argc > 6 || (argc == 6 && !check)) {
        fwprintf(stderr, L"usage: appatlas-bench-apply SOURCE DELTA.upd OUT [RUNS [check]] | --wrap DELTA OUT.upd\n");
        return 2;
    }
    const int runs = argc >= 5 ? _wtoi(argv[4]) : 5;
    double best = 1e30, bestCpu = 1e30, bestCheck = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double cpu = CpuSeconds();
        const double start = Seconds();
        const HRESULT hr = ApplyDeltaToFile(argv[3], argv[1], argv[2], check ? TimedCheck : nullptr);
        const double elapsed = Seconds() - start;
        const double cpuElapsed = CpuSeconds() - cpu;
        if (hr != S_OK) {
            fwprintf(stderr, L"ApplyDeltaToFile failed: 0x%08lX\n", (unsigned long)hr);
            return 1;
        }
        if (elapsed < best) best = elapsed;
        if (cpuElapsed < bestCpu) bestCpu = cpuElapsed;
        if (checkSeconds < bestCheck) bestCheck = checkSeconds;
    }
    if (check)
        printf("%.6f %.6f %.6f\n", best, bestCpu, bestCheck);
    else
        printf("%.6f %.6f\n", best, bestCpu);
    return 0;
}
