#include "commands/Command.h"
#include "diagnosis/LibraryFileCheck.h"
#include "environment/TextUtils.h"
#include "lint/LibraryLinter.h"
#include "output/Console.h"
#include "output/JsonWriter.h"
#include "system/AbsolutePath.h"
#include "system/FileBytes.h"
#include "system/SpooledInput.h"

#include <cstring>

namespace appatlas {

namespace {

// The document of a data file, or the file itself when it is not one; false
// with the reason when a data file's document cannot be read.
bool ReadDocument(const std::wstring& path, std::string& document, std::wstring& error)
{
    if (!ReadFileBytes(path, document, error)) return false;
    uint32_t magic = 0;
    if (document.size() >= sizeof magic) std::memcpy(&magic, document.data(), sizeof magic);
    if (magic != kLibraryFileMagic) return true;
    LibraryFileCheck check = CheckLibraryFile(path, CheckDepth::Document);
    if (check.Verdict != LibraryVerdict::Usable) {
        error = DescribeLibraryVerdict(check);
        return false;
    }
    document = std::move(check.Document);
    return true;
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    const std::wstring absolute = AbsolutePath(args.Operands[0]);
    if (absolute.empty()) return ReportUsageError(syntax, UsageProblem::BadValue, args.Operands[0], L"not a path");
    const SpooledInput spooled(absolute);
    const std::wstring& input = spooled.Name();
    if (spooled.Path().empty()) return ReportUnusable(input + L": " + spooled.Error());

    std::string document;
    std::wstring error;
    if (!ReadDocument(spooled.Path(), document, error)) return ReportUnusable(input + L": " + error);
    const std::vector<LintFinding> findings = LintLibraryText(document.c_str(), document.size());
    size_t errors = 0;
    for (const LintFinding& finding : findings) errors += finding.Error ? 1 : 0;

    if (args.Has(L"json")) {
        JsonWriter out;
        out.BeginObject().Member("File", input).Key("Findings").BeginArray();
        for (const LintFinding& f : findings) {
            out.BeginObject()
                .Member("Line", f.Line)
                .Member("Column", f.Column)
                .Member("Rule", Utf8ToWideOrEmpty(f.Rule))
                .Member("Severity", f.Error ? L"error" : L"warning")
                .Member("Message", f.Message)
                .EndObject();
        }
        out.EndArray().Member("Errors", (long long)errors).Member("Warnings", (long long)(findings.size() - errors));
        PrintJson(out.EndObject());
    } else {
        for (const LintFinding& f : findings) {
            Out(input + L":" + std::to_wstring(f.Line) + L":" + std::to_wstring(f.Column) + L": " +
                (f.Error ? L"error" : L"warning") + L": [" + Utf8ToWideOrEmpty(f.Rule) + L"] " + f.Message + L"\n");
        }
        Out(std::to_wstring(errors) + L" errors, " + std::to_wstring(findings.size() - errors) + L" warnings\n");
    }
    if (errors > 0) return kExitUnusable;
    return findings.empty() ? kExitOk : kExitNegative;
}

}  // namespace

const Command kLintCommand = {
    {L"lint",
     L"LIBRARY.xml|DATA.dat",
     1,
     1,
     {kJsonOption},
     L"Check a library document with the module's own reader. It reads a .xml, or the document inside a\n"
     L".dat (- reads standard input), and reports each place where the module does something other than\n"
     L"what the author most likely meant: line, column, severity and rule. An error means the library\n"
     L"does not load (exit 3); a warning that an entry is lost or unreachable (exit 1).",
     L"warnings only: every entry loads, some are lost or unreachable"},
    Run};

}  // namespace appatlas
