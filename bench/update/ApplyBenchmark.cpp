// Apply benchmark: times ApplyDeltaToFile, the update face's decoder path
// (container read, source load, VCDIFF decode, file sink, flush), in
// process.
//
//   appatlas-bench-apply.exe SOURCE DELTA.upd OUT [RUNS [check]]
//       prints the best of RUNS (5): wall seconds, CPU seconds of this
//       process, and with "check" the seconds of the new file's load check
//       that an update runs before its move, timed apart
//   appatlas-bench-apply.exe --phases SOURCE DELTA.upd OUT [RUNS]
//       the same steps one by one, each timed on its own (best of RUNS):
//       where the wall time of an apply goes
//   appatlas-bench-apply.exe --wrap DELTA UPDATE.upd       wrap a raw delta in the container

#include "library/LibraryFile.h"
#include "library/LibraryFileBuilder.h"
#include "platform/UniqueResource.h"
#include "update/ApplyDeltaToFile.h"
#include "update/DeltaChunks.h"
#include "update/DictionaryBuffer.h"
#include "update/NewLibraryCheck.h"
#include "update/Output2File2.h"
#include "vcdiff/VCDiffStreamingDecoder.h"

#include "BenchSupport.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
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

// The file sink with the time spent in its writes added up.
class TimedSink : public Output2File2 {
public:
    using Output2File2::Output2File2;
    TimedSink& append(const char* s, size_t n) override
    {
        const double start = Seconds();
        Output2File2::append(s, n);
        seconds += Seconds() - start;
        ++writes;
        return *this;
    }
    double seconds = 0;
    unsigned writes = 0;
};

const int kPhases = 8;
const char* const kPhaseNames[kPhases] = {"delta read", "source read", "create", "decode",
                                          "writes",     "flush",       "close",  "release"};

// One apply, step by step as ApplyDeltaToFile takes them, with the time of
// each (the decode's own share without its writes); false on a failure.
bool TimedPhases(const wchar_t* sourcePath, const wchar_t* deltaPath, const wchar_t* outputPath,
                 double (&phase)[kPhases], unsigned* writes)
{
    double t = Seconds();
    auto lap = [&](int i) {
        const double now = Seconds();
        phase[i] = now - t;
        t = now;
    };
    std::unique_ptr<VqDatLibContent> delta(new VqDatLibContent);
    if (!ReadLibraryFile(deltaPath, *delta)) return false;
    lap(0);
    std::unique_ptr<DictionaryBuffer> dictionary(new DictionaryBuffer);
    {
        UniqueHandle source(CreateFileW(sourcePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!source.Valid()) return false;
        dictionary->Allocate(GetFileSize(source.Get(), nullptr));
        if (dictionary->Size() == 0 || dictionary->ReadFrom(source.Get()) != S_OK) return false;
    }
    lap(1);
    UniqueHandle output(CreateFileW(outputPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output.Valid()) return false;
    lap(2);
    const HANDLE handle = output.Get();
    TimedSink sink(handle);
    std::unique_ptr<open_vcdiff::VCDiffStreamingDecoder> decoder(new open_vcdiff::VCDiffStreamingDecoder);
    decoder->StartDecoding(dictionary->Data(), dictionary->Size());
    const bool fed = FeedDeltaChunks(delta->Text.get(), delta->TextLength, [&](const char* chunk, uint32_t length) {
        return decoder->DecodeChunkToInterface(chunk, length, &sink);
    });
    if (!fed || !decoder->FinishDecoding() || sink.WriteResult() != S_OK) return false;
    lap(3);
    phase[3] -= sink.seconds;
    phase[4] = sink.seconds;
    *writes = sink.writes;
    if (!FlushFileBuffers(handle)) return false;
    lap(5);
    output.Reset();
    lap(6);
    decoder.reset();
    dictionary.reset();
    delta.reset();
    lap(7);
    return true;
}

int Phases(const wchar_t* sourcePath, const wchar_t* deltaPath, const wchar_t* outputPath, int runs)
{
    double best[kPhases], total = 1e30;
    for (double& b : best) b = 1e30;
    unsigned writes = 0;
    for (int i = 0; i < runs; ++i) {
        double phase[kPhases] = {};
        if (!TimedPhases(sourcePath, deltaPath, outputPath, phase, &writes)) {
            fwprintf(stderr, L"a step of the apply failed\n");
            return 1;
        }
        double sum = 0;
        for (int k = 0; k < kPhases; ++k) {
            if (phase[k] < best[k]) best[k] = phase[k];
            sum += phase[k];
        }
        if (sum < total) total = sum;
    }
    for (int k = 0; k < kPhases; ++k) printf("%s=%.4f ", kPhaseNames[k], best[k]);
    printf("total=%.4f writes=%u\n", total, writes);
    return 0;
}

}  // namespace

}  // namespace appatlas

int wmain(int argc, wchar_t** argv)
{
    using namespace appatlas;
    if (argc == 4 && std::wstring(argv[1]) == L"--wrap") return Wrap(argv[2], argv[3]);
    if ((argc == 5 || argc == 6) && std::wstring(argv[1]) == L"--phases")
        return Phases(argv[2], argv[3], argv[4], argc == 6 ? _wtoi(argv[5]) : 5);
    const bool check = argc == 6 && std::wstring(argv[5]) == L"check";
    if (argc < 4 || argc > 6 || (argc == 6 && !check)) {
        fwprintf(stderr, L"usage: appatlas-bench-apply SOURCE DELTA.upd OUT [RUNS [check]] | --wrap DELTA OUT.upd\n");
        return 2;
    }
    const int runs = argc >= 5 ? _wtoi(argv[4]) : 5;
    double best = 1e30, bestCpu = 1e30, bestCheck = 1e30;
    for (int i = 0; i < runs; ++i) {
        // Each run writes a new file, as an update does: truncating the
        // previous run's output would be timed too.
        DeleteFileW(argv[3]);
        const double cpu = CpuSeconds();
        const double start = Seconds();
        DeltaApplication with;
        with.CheckOutput = check ? TimedCheck : nullptr;
        const HRESULT hr = ApplyDeltaToFile(argv[3], argv[1], argv[2], with);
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
