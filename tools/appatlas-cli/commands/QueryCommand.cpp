#include "commands/Command.h"
#include "commands/LibraryChoice.h"
#include "commands/MatchTrace.h"
#include "commands/PathList.h"
#include "commands/Progress.h"
#include "diagnosis/LibraryFileCheck.h"
#include "identify/FileCompanyName.h"
#include "identify/FileSignerName.h"
#include "output/Console.h"
#include "output/RecordFields.h"
#include "system/FileBytes.h"
#include "system/ParallelWork.h"
#include "system/QueryObject.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace appatlas {

namespace {

int Run(const CommandSyntax& syntax, const ParsedArguments& args);

const ColumnList kColumns =
    WithRecordColumns({"ExePath", "Exists", "Found", "Stage", "FileCompanyName", "FileSignName", "Library"});

void PrintText(const Row& row)
{
    const ColumnList& columns = row.Columns();
    Out(row.At(0)->Text + L"\n");
    for (size_t i = 1; i < columns.size(); ++i) {
        const CellValue* cell = row.At(i);
        if (cell == nullptr || std::string(columns[i]) == "Library") continue;
        std::wstring value = cell->Type == CellValue::Kind::Text ? cell->Text
            : cell->Type == CellValue::Kind::Number              ? std::to_wstring(cell->Number)
            : cell->Boolean                                      ? L"yes"
                                                                 : L"no";
        const char* name = columns[i];
        Out(L"  " + std::wstring(name, name + strlen(name)) + L": " + value + L"\n");
    }
}

// The trace reads the file as the module does, but with one copy of its
// version resource where the module makes two: the module's answer has read
// the file already, and the walk should cost little more than that answer.
const FileFactReaders kTraceReaders = {ReadFileCompanyNameOnce, GetFileSignerName};

// The row of one path: the module's answer, and from the matcher's own code
// the stage that decided it and the file's texts it read. Safe to run on
// several threads at once: the module's queries are, once loaded, and the
// trace only reads the store. True when the module knows the path.
bool AnswerPath(const QueryObject& query, const ProcessLibData& store, const std::wstring& path,
                const std::wstring& libraryPath, Row& row)
{
    ProcessLibInfo* info = nullptr;
    if (query->QueryProcessInfo(path.c_str(), &info) != APPATLAS_KNOWN) info = nullptr;
    const auto freeRecord = [&query](ProcessLibInfo* record) { query->FreeProcessInfo(record); };
    const std::unique_ptr<ProcessLibInfo, decltype(freeRecord)> record(info, freeRecord);
    const MatchTrace trace(store, path, kTraceReaders);
    row.Set("ExePath", path).Set("Exists", IsExistingFile(path)).Set("Found", info != nullptr);
    row.Set("Stage", trace.DecidingStage());
    if (const std::wstring* company = trace.FileTextOf(MatchStage::Company)) row.Set("FileCompanyName", *company);
    if (const std::wstring* signer = trace.FileTextOf(MatchStage::Signer)) row.Set("FileSignName", *signer);
    row.Set("Library", libraryPath);
    if (info == nullptr) return false;
    SetRecordCells(row, *info);
    return true;
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    OutputFormat format;
    if (!ChooseFormat(syntax, args, format)) return kExitUsage;
    PathList list;
    const int gathered = GatherPaths(syntax, args, list);
    if (gathered != kExitOk) return gathered;

    const QueryObject query;
    LibraryChoice library;
    if (!ChooseLibrary(syntax, args, &query.Module(), library)) return kExitUsage;
    const int loaded = LoadChosenLibrary(query, library);
    if (loaded != kExitOk) return loaded;
    // The same library read by the matcher's own code, to tell what each
    // answer of the module rests on.
    const LibraryFileCheck witness = CheckLibraryFile(library.Path, CheckDepth::Load);
    if (witness.Verdict != LibraryVerdict::Usable)
        return ReportUnusable(library.Path + L": " + DescribeLibraryVerdict(witness));

    for (const std::wstring& unreadable : list.UnreadableFolders) Err(L"appatlas-cli: " + unreadable + L"\n");
    RowPrinter printer(format, kColumns);
    if (format == OutputFormat::Text) Out(L"Library: " + library.Path + L"\n");
    Progress progress(list.Paths.size());
    bool allKnown = true;
    // Each path's answer reads its file twice, once in the module and once
    // in the trace: batches of paths are answered on every processor, so
    // that the walk keeps the pace of the module's own reads, and printed
    // in their order.
    const unsigned threads = WorkerThreads();
    const size_t batchSize = 64 * size_t(threads);
    std::vector<Row> rows;
    std::vector<char> known;
    for (size_t first = 0; first < list.Paths.size(); first += batchSize) {
        const size_t count = std::min(batchSize, list.Paths.size() - first);
        rows.assign(count, Row(kColumns));
        known.assign(count, 0);
        RunInParallel(count, threads, [&](size_t i) {
            known[i] = AnswerPath(query, *witness.Store, list.Paths[first + i], library.Path, rows[i]);
        });
        for (size_t i = 0; i < count; ++i) {
            progress.Clear();
            if (format == OutputFormat::Text)
                PrintText(rows[i]);
            else
                printer.Print(rows[i]);
            progress.Step();
            allKnown = allKnown && known[i] != 0;
        }
    }
    progress.Clear();
    if (!list.UnreadableFolders.empty()) return kExitUnusable;
    return allKnown ? kExitOk : kExitNegative;
}

}  // namespace

const Command kQueryCommand = {
    {L"query",
     L"[PATH...]",
     0,
     CommandSyntax::kAnyCount,
     {kLibraryOption, kFromOption, kRecurseOption, kExtOption, kJsonOption, kCsvOption},
     L"Identify executables through appatlas.dll beside this tool, as a host does. For each path: whether\n"
     L"the file exists, whether the library knows it, the stage that decided (Directory, Company, Signer\n"
     L"or None), the file's own company and signer texts where the matcher read them, and the record.\n"
     L"--json prints one object a line (JSON Lines).",
     L"at least one path is not in the library"},
    Run};

}  // namespace appatlas
