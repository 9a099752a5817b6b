// Changes benchmark: the time appatlas-cli changes takes to compare two
// libraries of the load benchmark's kind: both loads and the comparison.
//
//   appatlas-bench-changes.exe    one row each for 10,000 and 100,000 items,
//                                 the new library with every 50th item's
//                                 description changed

#include "LibraryGenerator.h"

#include "BenchSupport.h"

#include "authoring/LibraryChanges.h"

#include <cstdio>
#include <string>

namespace appatlas {

namespace {

// The library with every everyth description changed.
std::string Changed(std::string text, int every)
{
    const std::string key = "Description=\"";
    int seen = 0;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size()))
        if (++seen % every == 0) text.insert(at + key.size(), "Renamed ");
    return text;
}

void Row(int items)
{
    const std::string older = GenerateLibrary(items);
    const std::string newer = Changed(older, 50);
    ProcessLibData a, b;
    double start = Seconds();
    if (!a.LoadFromText(older.c_str(), older.size()) ||
        !b.LoadFromText(newer.c_str(), newer.size())) {
        std::printf("%8d items: does not load\n", items);
        return;
    }
    const double load = Seconds() - start;
    start = Seconds();
    const LibraryChanges changes = CompareLibraries(a, b);
    const double compare = Seconds() - start;
    std::printf("%8d items %8.2f s %8.2f s %8zu programs changed\n", items, load, compare, changes.Programs.size());
}

}  // namespace

}  // namespace appatlas

int main()
{
    std::printf("   items    loads (both)  compare  changes\n");
    for (const int items : {10000, 100000}) appatlas::Row(items);
    return 0;
}
