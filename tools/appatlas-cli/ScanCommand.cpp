/*
 * Implements the scan command. It opens the library through a QueryObject, takes a snapshot of the
 * running processes, and looks up each executable path that could be read. Output is one
 * right-aligned text line per process, or a single JSON document whose processes array is closed
 * after the loop. A process whose path is unreadable is reported with its system error and is not
 * queried. Each record is freed right after it is printed. The exit code is a failure only when
 * the library cannot be opened or the process list cannot be taken; unknown processes leave it at
 * success.
 */
#include "CommandOptions.h"
#include "Commands.h"
#include "Console.h"
#include "FileBytes.h"
#include "JsonWriter.h"
#include "QueryObject.h"
#include "RunningProcesses.h"

namespace appatlas {

namespace {

const CommandSyntax kSyntax = {L"scan", true, CommandSyntax::kNoOperand, nullptr};

}  // namespace

int RunScan(const Arguments& args)
{
    CommandOptions options;
    if (!ParseCommandOptions(args, kSyntax, options)) return kExitUsage;
    const std::wstring& library = options.Library;
    const bool json = options.Json;
    const QueryObject query;
    if (!query.Open(library)) return kExitFailure;
    std::vector<RunningProcess> processes;
    unsigned long snapshotError = 0;
    if (!ListRunningProcesses(processes, snapshotError)) {
        Err(L"appatlas-cli: cannot list the running processes: " + SystemErrorText(snapshotError) + L"\n");
        return kExitFailure;
    }

    JsonWriter out;
    if (json) out.BeginObject().Member("library", library).Key("processes").BeginArray();
    for (const RunningProcess& process : processes) {
        ProcessLibInfo* info = nullptr;
        // Only readable paths are queried. Any result other than APPATLAS_KNOWN leaves info null,
        // which prints as "not in library" or as found false.
        if (!process.Path.empty() && query->QueryProcessInfo(process.Path.c_str(), &info) != APPATLAS_KNOWN)
            info = nullptr;
        if (json) {
            out.BeginObject().Member("pid", (long long)process.Id).Member("exeName", process.ExeName);
            if (process.Path.empty()) {
                out.Member("pathReadable", false)
                    .Member("error", (long long)process.Error)
                    .Member("errorText", SystemErrorText(process.Error));
            } else {
                out.Member("pathReadable", true).Member("path", process.Path);
                WriteRecordMembers(out, info);
            }
            out.EndObject();
        } else {
            std::wstring line = std::to_wstring(process.Id);
            // Pads the pid to six columns: pid 412 becomes "   412", and a pid of six or more
            // digits gets no padding.
            line.insert(0, line.size() < 6 ? 6 - line.size() : 0, L' ');
            if (process.Path.empty())
                line += L"  " + process.ExeName + L": path unreadable (" + SystemErrorText(process.Error) + L")";
            else if (info == nullptr)
                line += L"  " + process.Path + L": not in library";
            else
                line += L"  " + process.Path + L": " + info->DisplayName + L" (id " + std::to_wstring(info->Id) + L")";
            Out(line + L"\n");
        }
        if (info != nullptr) query->FreeProcessInfo(info);
    }
    // Closes the array and the object opened before the loop, so the JSON is printed in one piece
    // after every process is written.
    if (json) PrintJson(out.EndArray().EndObject());
    return kExitOk;
}

}  // namespace appatlas
