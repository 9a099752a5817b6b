/*
 * Implements scan: loads the chosen library into the module, takes a snapshot of the running
 * processes and asks the module about each executable path. It prints one row per process, as a
 * table line or through the row printer for JSON and CSV. A process whose path could not be read
 * is not queried and carries its Windows error instead. Each record is freed once its row is
 * printed, and the run exits with success even when some processes are not in the library.
 */
#include "commands/Command.h"
#include "commands/LibraryChoice.h"
#include "output/Console.h"
#include "output/RecordFields.h"
#include "system/QueryObject.h"
#include "system/RunningProcesses.h"
#include "system/SystemErrorText.h"

namespace appatlas {

namespace {

const ColumnList kColumns = WithRecordColumns({"ProcessId", "ParentProcessId", "Architecture", "ExeName", "ExePath",
                                               "PathError", "PathErrorText", "Found", "Library"});

// Pads on the left only; a number wider than width is kept whole, so 1234567 at width 6 stays
// seven characters.
std::wstring RightAligned(unsigned long number, size_t width)
{
    std::wstring text = std::to_wstring(number);
    text.insert(0, text.size() < width ? width - text.size() : 0, L' ');
    return text;
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    OutputFormat format;
    if (!ChooseFormat(syntax, args, format)) return kExitUsage;
    const QueryObject query;
    LibraryChoice library;
    if (!ChooseLibrary(syntax, args, &query.Module(), library)) return kExitUsage;
    const int loaded = LoadChosenLibrary(query, library);
    if (loaded != kExitOk) return loaded;
    std::vector<RunningProcess> processes;
    unsigned long snapshotError = 0;
    if (!ListRunningProcesses(processes, snapshotError))
        return ReportUnusable(L"cannot list the running processes: " + SystemErrorText(snapshotError));

    RowPrinter printer(format, kColumns);
    if (format == OutputFormat::Text) Out(L"Library: " + library.Path + L"\n   PID  PARENT  ARCH  PATH\n");
    for (const RunningProcess& process : processes) {
        ProcessLibInfo* info = nullptr;
        // An empty path is never passed to the module, and any answer other than known is treated
        // as no record.
        if (!process.Path.empty() && query->QueryProcessInfo(process.Path.c_str(), &info) != APPATLAS_KNOWN)
            info = nullptr;
        Row row(kColumns);
        row.Set("ProcessId", process.Id).Set("ParentProcessId", process.ParentId);
        if (!process.Architecture.empty()) row.Set("Architecture", process.Architecture);
        row.Set("ExeName", process.ExeName);
        // A row carries either the path error cells or the path and Found, never both.
        if (process.Path.empty())
            row.Set("PathError", process.Error).Set("PathErrorText", SystemErrorText(process.Error));
        else
            row.Set("ExePath", process.Path).Set("Found", info != nullptr);
        row.Set("Library", library.Path);
        if (info != nullptr) SetRecordCells(row, *info);

        if (format != OutputFormat::Text) {
            printer.Print(row);
        } else {
            std::wstring line = RightAligned(process.Id, 6) + L"  " + RightAligned(process.ParentId, 6) + L"  " +
                (process.Architecture.empty() ? std::wstring(L"?  ") : process.Architecture) + L"   ";
            if (process.Path.empty())
                line += process.ExeName + L": path unreadable (" + SystemErrorText(process.Error) + L")";
            else if (info == nullptr)
                line += process.Path + L": not in library";
            else
                line += process.Path + L": " + info->DisplayName + L" (id " + std::to_wstring(info->Id) + L")";
            Out(line + L"\n");
        }
        // The record is freed only after the text line has read DisplayName and Id from it.
        if (info != nullptr) query->FreeProcessInfo(info);
    }
    return kExitOk;
}

}  // namespace

const Command kScanCommand = {
    {L"scan",
     L"",
     0,
     0,
     {kLibraryOption, kJsonOption, kCsvOption},
     L"Identify every running process through appatlas.dll beside this tool. Each row gives the process\n"
     L"id, parent process id, architecture (x86 or x64), executable path and the record, \"not in\n"
     L"library\", or \"path unreadable\" with the Windows error. --json prints one object a line (JSON\n"
     L"Lines).",
     nullptr},
    Run};

}  // namespace appatlas
