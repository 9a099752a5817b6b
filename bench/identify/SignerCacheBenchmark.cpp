// The signer stage's answers for many distinct paths: the heap the process
// holds after 10,000 and 1,000,000 paths that reach the stage, and what an
// answer for a path asked before costs.
// Usage: appatlas-bench-signer SIGNED.EXE
#include "BenchSupport.h"
#include "identify/FileSignerName.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Microseconds per answer for the same path asked again and again.
double RepeatedLookupMicroseconds(const std::wstring& path, int rounds)
{
    appatlas::GetFileSignerName(path.c_str());
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const double start = appatlas::Seconds();
        for (int i = 0; i < rounds; ++i) appatlas::GetFileSignerName(path.c_str());
        const double each = (appatlas::Seconds() - start) * 1e6 / rounds;
        if (each < best) best = each;
    }
    return best;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: appatlas-bench-signer SIGNED.EXE\n");
        return 2;
    }
    const std::wstring signedExe = argv[1];
    const std::wstring signer = appatlas::GetFileSignerName(signedExe.c_str());
    std::printf("signer of the fixture: %ls\n\n", signer.empty() ? L"(none)" : signer.c_str());

    std::printf("| answers for | signed file, us each | missing file, us each |\n|---|---|---|\n");
    const std::wstring missing = appatlas::ThisExe() + L".missing\\tool.exe";
    std::printf("| the same path again | %.1f | %.1f |\n\n", RepeatedLookupMicroseconds(signedExe, 2000),
                RepeatedLookupMicroseconds(missing, 2000));

    // Paths to no file: each reaches the stage and fails fast, so the
    // figures are the cache's own.
    std::printf("| distinct paths asked | busy heap, MB | us per path |\n|---|---|---|\n");
    std::printf("| 0 | %.2f | |\n", appatlas::BusyHeapMegabytes());
    const std::wstring stem = appatlas::ThisExe() + L".absent\\folder\\program-";
    int asked = 0;
    for (int target : {10000, 1000000}) {
        const double start = appatlas::Seconds();
        const int from = asked;
        for (; asked < target; ++asked) appatlas::GetFileSignerName((stem + std::to_wstring(asked) + L".exe").c_str());
        const double each = (appatlas::Seconds() - start) * 1e6 / (target - from);
        std::printf("| %d | %.2f | %.1f |\n", target, appatlas::BusyHeapMegabytes(), each);
        std::fflush(stdout);
    }
    return 0;
}
