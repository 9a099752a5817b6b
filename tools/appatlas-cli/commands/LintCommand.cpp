/*
 * Lints one library document: a .xml, the document inside a .dat, or standard input spooled to a
 * file. ReadInput treats a file as a data file when its first four bytes equal kLibraryFileMagic.
 * It then takes the document from CheckLibraryFile and records an unsupported CompatLevel as a
 * finding of its own. LintLibraryText's findings follow these header findings. The findings are
 * printed as text lines, CSV or JSON. The exit is kExitUnusable for any error or, with --strict,
 * for any finding, kExitNegative for warnings only, and kExitOk for none.
 */
#include "commands/Command.h"
#include "diagnosis/LibraryFileCheck.h"
#include "environment/TextUtils.h"
#include "library/LibraryFile.h"
#include "lint/LibraryLinter.h"
#include "output/Console.h"
#include "output/CsvWriter.h"
#include "output/JsonWriter.h"
#include "system/AbsolutePath.h"
#include "system/FileBytes.h"
#include "system/SpooledInput.h"

#include <cstring>

namespace appatlas {

namespace {

const ColumnList kColumns = {"File", "Line", "Column", "Rule", "Severity", "Message"};

// What lint reads from its input: the document, and what the data file's
// header alone decides.
struct LintInput {
    std::string Document;
    std::vector<LintFinding> HeaderFindings;
};

// The document of a data file, or the file itself when it is not one; false
// with the reason when a data file's document cannot be read. A CompatLevel
// this module does not read is an error of its own, and the document is
// still linted.
bool ReadInput(const std::wstring& path, LintInput& input, std::wstring& error)
{
    if (!ReadFileBytes(path, input.Document, error)) return false;
    uint32_t magic = 0;
    // A file shorter than four bytes keeps magic 0 and is linted as a document. memcpy reads the
    // bytes without an aligned load.
    if (input.Document.size() >= sizeof magic) std::memcpy(&magic, input.Document.data(), sizeof magic);
    // When the magic does not match, the file's own bytes are the document.
    if (magic != kLibraryFileMagic) return true;
    LibraryFileCheck check = CheckLibraryFile(path, CheckDepth::Document);
    // CompatTooNew adds an error finding but does not stop; the document from the check is still
    // linted.
    if (check.Verdict == LibraryVerdict::CompatTooNew) {
        LintFinding finding;
        finding.Rule = "compat-level-unsupported";
        finding.Error = true;
        finding.Message = DescribeLibraryVerdict(check) + L": every host refuses this data file";
        input.HeaderFindings.push_back(finding);
    } else if (check.Verdict != LibraryVerdict::Usable) {
        error = DescribeLibraryVerdict(check);
        return false;
    }
    // The raw file bytes are replaced by the document taken out of the data file.
    input.Document = std::move(check.Document);
    return true;
}

// One finding; without a file name (JSON, whose object names it once) the
// row has no File.
Row FindingRow(const std::wstring& file, const LintFinding& finding)
{
    Row row(kColumns);
    // An empty file name leaves File unset; JSON passes one because its outer object names the
    // file.
    if (!file.empty()) row.Set("File", file);
    row.Set("Line", finding.Line)
        .Set("Column", finding.Column)
        .Set("Rule", Utf8ToWideOrEmpty(finding.Rule))
        .Set("Severity", finding.Error ? L"error" : L"warning")
        .Set("Message", finding.Message);
    return row;
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    OutputFormat format;
    if (!ChooseFormat(syntax, args, format)) return kExitUsage;
    const std::wstring absolute = AbsolutePath(args.Operands[0]);
    if (absolute.empty()) return ReportUsageError(syntax, UsageProblem::BadValue, args.Operands[0], L"not a path");
    const SpooledInput spooled(absolute);
    const std::wstring& input = spooled.Name();
    if (spooled.Path().empty()) return ReportUnusable(input + L": " + spooled.Error());

    LintInput read;
    std::wstring error;
    if (!ReadInput(spooled.Path(), read, error)) return ReportUnusable(input + L": " + error);
    // Header findings come first, so a CompatLevel error leads the list.
    std::vector<LintFinding> findings = read.HeaderFindings;
    for (LintFinding& finding : LintLibraryText(read.Document.c_str(), read.Document.size()))
        findings.push_back(std::move(finding));
    size_t errors = 0;
    // Every finding is either an error or a warning, so warnings are the total minus errors.
    for (const LintFinding& finding : findings) errors += finding.Error ? 1 : 0;

    if (format == OutputFormat::Json) {
        JsonWriter out;
        out.BeginObject().Member("File", input).Key("Findings").BeginArray();
        for (const LintFinding& f : findings) {
            out.BeginObject();
            WriteRowMembers(out, FindingRow(std::wstring(), f));
            out.EndObject();
        }
        // The counts come after the findings so that a reader gets both totals.
        out.EndArray().Member("Errors", (long long)errors).Member("Warnings", (long long)(findings.size() - errors));
        PrintJson(out.EndObject());
    } else if (format == OutputFormat::Csv) {
        // The header row even without findings, so that a reader sees the
        // columns.
        std::string text = CsvHeader(kColumns);
        // Every record names the file, because CSV has no outer object to carry it.
        for (const LintFinding& f : findings) text += CsvRecord(FindingRow(input, f));
        PrintRaw(text);
    } else {
        for (const LintFinding& f : findings) {
            Out(input + L":" + std::to_wstring(f.Line) + L":" + std::to_wstring(f.Column) + L": " +
                (f.Error ? L"error" : L"warning") + L": [" + Utf8ToWideOrEmpty(f.Rule) + L"] " + f.Message + L"\n");
        }
        // The totals line is printed even when there are no findings, for example "0 errors, 0
        // warnings".
        Out(std::to_wstring(errors) + L" errors, " + std::to_wstring(findings.size() - errors) + L" warnings\n");
    }
    // --strict raises only the exit code; the printed severities stay the same.
    if (errors > 0 || (args.Has(L"strict") && !findings.empty())) return kExitUnusable;
    return findings.empty() ? kExitOk : kExitNegative;
}

}  // namespace

// Takes exactly one operand.
const Command kLintCommand = {
    {L"lint",
     L"LIBRARY.xml|DATA.dat",
     1,
     1,
     {{L"strict", 0, nullptr, L"count warnings as errors: any finding exits with 3"}, kJsonOption, kCsvOption},
     L"Check a library document with the module's own reader. It reads a .xml, or the document inside a\n"
     L".dat (- reads standard input), and reports each place where the module does something other than\n"
     L"what the author most likely meant: line, column, severity and rule, and what the matcher's own\n"
     L"rules make of the loaded items (items no path can reach, directories that never settle). An error\n"
     L"means the library does not load (exit 3); a warning that an entry is lost or unreachable (exit 1).",
     L"warnings only: every entry loads, some are lost or unreachable"},
    Run};

}  // namespace appatlas
