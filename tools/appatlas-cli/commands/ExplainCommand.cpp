/*
 * For each path, runs the matcher on the chosen library through a MatchTrace and prints what it
 * recorded: text lines, CSV rows, or one JSON document for all paths. Run checks the format,
 * gathers the paths, picks the library and loads it with CheckLibraryFile at Load depth. Only a
 * Usable verdict goes on, and every trace reads that check's Store. SummaryRow is the per-path row
 * that CSV prints and that opens each JSON object. PrintText and WriteJson add the candidates, the
 * directory keys and the stages that ran. Run returns kExitOk whether or not any path was found.
 */
#include "commands/Command.h"
#include "commands/LibraryChoice.h"
#include "commands/MatchTrace.h"
#include "commands/PathList.h"
#include "diagnosis/LibraryFileCheck.h"
#include "environment/TextUtils.h"
#include "output/Console.h"
#include "output/JsonWriter.h"
#include "output/QuotedText.h"
#include "system/FileBytes.h"

#include <vector>

namespace appatlas {

namespace {

// One row a path in CSV: its answer and what decided it.
const ColumnList kColumns = {"ExePath",      "Exists", "FileName", "Candidates",  "Stage",  "FileCompanyName",
                             "FileSignName", "Found",  "Id",       "DisplayName", "Library"};

// The separator goes before every id but the first, so {3, 7} gives "[3, 7]" and an empty list
// gives "[]".
std::wstring IdList(const std::vector<int>& ids)
{
    std::wstring out = L"[";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? L", " : L"") + std::to_wstring(ids[i]);
    return out + L"]";
}

// Some columns are set only when there is something to put in them: the two file-text columns when
// their stage read text from the file, and Id and DisplayName only when the matcher answered.
Row SummaryRow(const std::wstring& path, const MatchTrace& trace, const std::wstring& library)
{
    Row row(kColumns);
    row.Set("ExePath", path).Set("Exists", IsExistingFile(path)).Set("FileName", trace.FileName);
    row.Set("Candidates", (long long)trace.Candidates.size()).Set("Stage", trace.DecidingStage());
    // FileTextOf returns null when the stage read no text, so the column stays unset instead of
    // holding an empty string.
    if (const std::wstring* company = trace.FileTextOf(MatchStage::Company)) row.Set("FileCompanyName", *company);
    if (const std::wstring* signer = trace.FileTextOf(MatchStage::Signer)) row.Set("FileSignName", *signer);
    row.Set("Found", trace.Answer != nullptr);
    if (trace.Answer != nullptr)
        row.Set("Id", trace.Answer->Id).Set("DisplayName", std::wstring(trace.Answer->DisplayName));
    return row.Set("Library", library);
}

// The summary columns come first, then each candidate with its path text looked up in store, then
// the directory keys, then the stages that ran.
void WriteJson(JsonWriter& json, const ProcessLibData& store, const std::wstring& path, const MatchTrace& trace,
               const std::wstring& library)
{
    json.BeginObject();
    WriteRowMembers(json, SummaryRow(path, trace, library));
    json.Key("CandidateItems").BeginArray();
    for (const ProcessItem* c : trace.Candidates) {
        json.BeginObject()
            .Member("Id", c->Id)
            .Member("Description", std::wstring(c->Description))
            .Member("PathIndex", c->PathIndex)
            .Member("PathText", store.GetPathByIndex(c->PathIndex))
            .Member("CompanyNameIndex", c->CompanyNameIndex)
            .Member("SignNameIndex", c->SignNameIndex)
            .EndObject();
    }
    json.EndArray();
    // The key members appear only when the matcher built the keys; otherwise they are absent from
    // the object.
    if (trace.KeysBuilt) json.Member("OneLevelDirKey", trace.OneLevelKey).Member("TwoLevelDirKey", trace.TwoLevelKey);
    json.Key("Stages").BeginArray();
    for (const StageTrace& s : trace.Stages) {
        // Stages that did not run are skipped, so the array can be shorter than the number of
        // stages.
        if (!s.Ran) continue;
        json.BeginObject().Member("Stage", StageName(s.Stage));
        if (s.HasFileText) json.Member("FileText", s.FileText).Member("FileTextId", s.FileId);
        json.Key("Selected").BeginArray();
        for (int id : s.Selected) json.Number(id);
        json.EndArray().Member("Settled", s.Settled).EndObject();
    }
    json.EndArray().EndObject();
}

void PrintText(const ProcessLibData& store, const std::wstring& path, const MatchTrace& trace)
{
    Out(path + L"\n  file exists: " + (IsExistingFile(path) ? L"yes" : L"no") + L"\n  file name: " + trace.FileName +
        L"\n  candidates: " + std::to_wstring(trace.Candidates.size()) + L"\n");
    // A PathIndex of -1 is printed as "(any directory)" and is never looked up in store.
    for (const ProcessItem* c : trace.Candidates) {
        Out(L"    id " + std::to_wstring(c->Id) + L" " + Quoted(c->Description) + L", PathIndex " +
            std::to_wstring(c->PathIndex) + L" " +
            (c->PathIndex == -1 ? std::wstring(L"(any directory)") : Quoted(store.GetPathByIndex(c->PathIndex))) +
            L", CompanyNameIndex " + std::to_wstring(c->CompanyNameIndex) + L", SignNameIndex " +
            std::to_wstring(c->SignNameIndex) + L"\n");
    }
    if (trace.KeysBuilt)
        Out(L"  directory keys: one level " + Quoted(trace.OneLevelKey) + L", two levels " + Quoted(trace.TwoLevelKey) +
            L"\n");
    for (const StageTrace& s : trace.Stages) {
        if (!s.Ran) continue;
        std::wstring line = L"  " + ToLowerCopy(StageName(s.Stage)) + L" stage:";
        if (s.HasFileText) line += L" file text " + Quoted(s.FileText) + L" is id " + std::to_wstring(s.FileId) + L";";
        // A file text that maps to id -1 replaces both the selection list and the settled flag
        // with "no entry has it".
        if (s.HasFileText && s.FileId == -1)
            line += L" no entry has it";
        else
            line += L" selected " + IdList(s.Selected) + (s.Settled ? L", settled" : L", not settled");
        Out(line + L"\n");
    }
    Out(trace.Answer == nullptr ? std::wstring(L"  answer: not in library\n")
                                : L"  answer: id " + std::to_wstring(trace.Answer->Id) + L" " +
                Quoted(trace.Answer->DisplayName) + L", decided by the " +
                ToLowerCopy(trace.DecidingStage()) + L" stage\n");
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    OutputFormat format;
    // Format and paths are checked before the library is opened, so a usage error costs no file
    // read.
    if (!ChooseFormat(syntax, args, format)) return kExitUsage;
    PathList list;
    const int gathered = GatherPaths(syntax, args, list);
    if (gathered != kExitOk) return gathered;
    LibraryChoice library;
    // No module is passed, so for the installed library ChooseLibrary locates the data file
    // itself.
    if (!ChooseLibrary(syntax, args, nullptr, library)) return kExitUsage;
    // The tool's own reader loads the file at Load depth; any verdict other than Usable is
    // reported and ends the command.
    const LibraryFileCheck check = CheckLibraryFile(library.Path, CheckDepth::Load);
    if (check.Verdict != LibraryVerdict::Usable)
        return ReportUnusable(library.Path + L": " + DescribeLibraryVerdict(check));
    // store points into check, which lives until Run returns, so every trace below can use it.
    const ProcessLibData& store = *check.Store;

    if (format == OutputFormat::Json) {
        JsonWriter out;
        out.BeginObject().Member("Library", library.Path).Key("Paths").BeginArray();
        // Each trace is a temporary that is written out at once; the whole document is printed
        // only after the last path.
        for (const std::wstring& path : list.Paths) WriteJson(out, store, path, MatchTrace(store, path), library.Path);
        PrintJson(out.EndArray().EndObject());
        return kExitOk;
    }
    // The printer is built for both text and CSV but is used only for CSV.
    RowPrinter printer(format, kColumns);
    if (format == OutputFormat::Text) Out(L"Library: " + library.Path + L"\n");
    for (const std::wstring& path : list.Paths) {
        const MatchTrace trace(store, path);
        if (format == OutputFormat::Csv)
            printer.Print(SummaryRow(path, trace, library.Path));
        else
            PrintText(store, path, trace);
    }
    return kExitOk;
}

}  // namespace

// Takes zero or more operands; GatherPaths decides where the paths come from.
const Command kExplainCommand = {
    {L"explain",
     L"[PATH...]",
     0,
     CommandSyntax::kAnyCount,
     {kLibraryOption, kFromOption, kJsonOption, kCsvOption},
     L"Show how the matcher decides for each path. It runs the matcher's own code on the library and\n"
     L"shows the candidates, the directory keys, what each stage read from the file and selected, and the\n"
     L"answer with the stage that decided it. --csv prints one row a path: its answer and the deciding\n"
     L"stage.",
     nullptr},
    Run};

}  // namespace appatlas
