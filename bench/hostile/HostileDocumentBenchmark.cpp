// What hostile documents cost and what the guards against them cost:
//   - the stack the XML parser takes per nesting level, and a whole load at
//     the deepest nesting the reader accepts (stack painted on a thread of
//     its own, then searched for the lowest byte written);
//   - the time to load 5 MB documents of the worst shapes;
//   - the check an update makes of its new file, on the 100,000-item
//     library: one more read, descrambling and parse.
// Timings are the best of several runs.
//
//   appatlas-bench-hostile.exe

#include "LibraryGenerator.h"

#include "library/DocumentShape.h"
#include "library/LibraryFileBuilder.h"
#include "library/ProcessLibData.h"
#include "update/NewLibraryCheck.h"

#include "BenchSupport.h"

#include <tinyxml.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace appatlas {

namespace {

const int kRuns = 5;

template <class F> double Best(F work)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        const double start = Seconds();
        work();
        const double took = Seconds() - start;
        if (took < best) best = took;
    }
    return best;
}

// Stack measurement: the thread paints its stack below its own frame, runs
// the work, and finds how far down the paint was overwritten.
const unsigned char kPaint = 0xA5;
const size_t kPainted = 768 * 1024;

struct StackJob {
    void (*work)(const std::string&);
    const std::string* text;
    size_t used;
};

__attribute__((noinline)) void Paint(uintptr_t top)
{
    for (size_t i = 4096; i <= kPainted; ++i) *reinterpret_cast<volatile unsigned char*>(top - i) = kPaint;
}

DWORD WINAPI MeasureStack(void* argument)
{
    StackJob& job = *static_cast<StackJob*>(argument);
    volatile unsigned char marker = 0;
    const uintptr_t top = reinterpret_cast<uintptr_t>(&marker);
    Paint(top);
    job.work(*job.text);
    size_t untouched = 0;
    while (untouched < kPainted - 4096 &&
           *reinterpret_cast<volatile unsigned char*>(top - kPainted + untouched) == kPaint)
        ++untouched;
    job.used = kPainted - untouched;
    return 0;
}

size_t StackUse(void (*work)(const std::string&), const std::string& text)
{
    StackJob job = {work, &text, 0};
    HANDLE thread = CreateThread(nullptr, 1024 * 1024, MeasureStack, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return 0;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return job.used;
}

void ParseOnly(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
}

void LoadStore(const std::string& text)
{
    ProcessLibData store;
    store.LoadFromText(text.c_str(), text.size());
}

std::string Nest(size_t levels)
{
    std::string text;
    for (size_t i = 0; i < levels; ++i) text += "<e>";
    for (size_t i = 0; i < levels; ++i) text += "</e>";
    return text;
}

// A library whose first Paths entry holds filler (three levels around it).
std::string Library(const std::string& filler)
{
    return "<ProcessLib><Paths><p id='1' value='a'>" + filler +
        "</p></Paths><CompanyNames><c id='1' Value='V'/></CompanyNames><SignNames><s id='1' Value='S'/>"
        "</SignNames><Processes><g Name='app.exe'><i id='1' PathIndex='1'/></g></Processes></ProcessLib>";
}

const size_t kFiveMegabytes = 5 * 1024 * 1024;

// Elements of as many attributes as the reader accepts, to fill 5 MB.
std::string ManyAttributedElements()
{
    std::string element = "<e";
    for (unsigned i = 0; i < kMaxElementAttributes; ++i) element += " a" + std::to_string(i) + "=''";
    element += "/>";
    std::string filler;
    while (filler.size() < kFiveMegabytes) filler += element;
    return Library(filler);
}

std::string OneElementOfAttributes()
{
    std::string filler = "<e";
    for (unsigned i = 0; filler.size() < kFiveMegabytes; ++i) filler += " a" + std::to_string(i) + "=''";
    return Library(filler + "/>");
}

void PrintStack()
{
    std::printf("Stack per nesting level (bytes)\n");
    const size_t low = 256, high = 1024;
    const size_t parseLow = StackUse(ParseOnly, Nest(low)), parseHigh = StackUse(ParseOnly, Nest(high));
    std::printf("  XML parser alone, %lu levels: %lu, %lu levels: %lu, per level: %.0f\n", (unsigned long)low,
                (unsigned long)parseLow, (unsigned long)high, (unsigned long)parseHigh,
                double(parseHigh - parseLow) / double(high - low));
    const size_t atLimit = StackUse(LoadStore, Library(Nest(kMaxDocumentDepth - 3)));
    const size_t refused = StackUse(LoadStore, Library(Nest(300000)));
    std::printf("  whole load at the limit of %u levels: %lu\n", kMaxDocumentDepth, (unsigned long)atLimit);
    std::printf("  whole load refused at 300,000 levels: %lu\n", (unsigned long)refused);
}

void PrintWorstCases()
{
    std::printf("Loading 5 MB documents (seconds, best of %d)\n", kRuns);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"elements of the most attributes accepted", ManyAttributedElements()},
        {"one element of attributes (refused)", OneElementOfAttributes()},
        {"one attribute of 5 MB", Library("<e a='" + std::string(kFiveMegabytes, 'x') + "'/>")},
        {"nesting 5 MB deep (refused)", Library(Nest(kFiveMegabytes / 7))},
    };
    for (const auto& c : cases) {
        int result = -1;
        const double took = Best([&] {
            ProcessLibData store;
            result = store.LoadFromText(c.text.c_str(), c.text.size());
        });
        std::printf("  %-42s %7.3f  (%s, %.1f MB)\n", c.name, took, result ? "loads" : "refused",
                    double(c.text.size()) / 1048576.0);
    }
}

void PrintUpdateCheck()
{
    const int items = 100000;
    const std::string file = BuildLibraryFile(GenerateLibrary(items), 0x5A, 0);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"appatlas-bench-check-" + std::to_wstring(GetCurrentProcessId());
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    DWORD written = 0;
    if (handle == INVALID_HANDLE_VALUE || !WriteFile(handle, file.data(), DWORD(file.size()), &written, nullptr)) {
        std::printf("cannot write %ls\n", path.c_str());
        return;
    }
    FlushFileBuffers(handle);
    HRESULT result = E_FAIL;
    const double took = Best([&] { result = CheckNewLibrary(handle); });
    CloseHandle(handle);
    std::printf("Update check of the new file, %d items (%.1f MB): %.3f s, best of %d (result 0x%08lx)\n", items,
                double(file.size()) / 1048576.0, took, kRuns, (unsigned long)result);
}

}  // namespace

}  // namespace appatlas

int main()
{
    using namespace appatlas;
    std::printf("%u-bit build\n", unsigned(sizeof(void*) * 8));
    PrintStack();
    PrintWorstCases();
    PrintUpdateCheck();
    return 0;
}
