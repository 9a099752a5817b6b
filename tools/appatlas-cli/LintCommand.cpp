/*
 * Lints a library document and prints each finding with line, column, rule and severity, plus
 * error and warning totals. A file whose first four bytes equal kLibraryFileMagic is taken as a
 * data file and its payload text is linted; any other file is linted as it is. The exit code is
 * kExitFailure whenever there is any finding, warnings included.
 */
#include "CommandOptions.h"
#include "Commands.h"
#include "Console.h"
#include "FileBytes.h"
#include "JsonWriter.h"
#include "LibraryLinter.h"

#include "environment/TextUtils.h"
#include "library/LibraryFile.h"

#include <cstring>

namespace appatlas {

namespace {

const CommandSyntax kSyntax = {L"lint", false, CommandSyntax::kOneOperand, L"LIBRARY.xml or DATA.dat"};

// The document of a data file, or the file itself when it is not one.
bool ReadDocument(const std::wstring& input, std::string& document, std::wstring& error)
{
    if (!ReadFileBytes(input, document, error)) return false;
    uint32_t magic = 0;
    // Files shorter than four bytes keep magic 0. The bytes are read in host byte order.
    if (document.size() >= sizeof magic) std::memcpy(&magic, document.data(), sizeof magic);
    if (magic != kLibraryFileMagic) return true;

    LibraryFileHeader header;
    // The header is read again from the path, because the bytes already in memory are not used for
    // it.
    const HeaderVerdict verdict = InspectLibraryFileHeader(input, header);
    VqDatLibContent content;
    if (verdict != HeaderVerdict::Valid) {
        error = DescribeHeaderVerdict(verdict);
        return false;
    }
    if (ReadLibraryFile(input, content) != kLibraryFileAccepted) {
        error = L"payload cannot be read";
        return false;
    }
    // The data file's bytes are replaced by its payload text.
    document.assign(content.Text.get(), content.TextLength);
    return true;
}

}  // namespace

int RunLint(const Arguments& args)
{
    CommandOptions options;
    if (!ParseCommandOptions(args, kSyntax, options)) return kExitUsage;
    const std::wstring& input = options.Operands[0];

    std::string document;
    std::wstring error;
    if (!ReadDocument(input, document, error)) {
        Err(L"appatlas-cli: " + input + L": " + error + L"\n");
        return kExitFailure;
    }
    // The size is passed, so any NUL bytes inside the document are kept.
    const std::vector<LintFinding> findings = LintLibraryText(document.c_str(), document.size());
    size_t errors = 0;
    for (const LintFinding& finding : findings) errors += finding.Error ? 1 : 0;

    if (options.Json) {
        JsonWriter out;
        out.BeginObject().Member("file", input).Key("findings").BeginArray();
        for (const LintFinding& f : findings) {
            out.BeginObject()
                .Member("line", f.Line)
                .Member("column", f.Column)
                .Member("rule", Utf8ToWideOrEmpty(f.Rule))
                .Member("severity", f.Error ? L"error" : L"warning")
                .Member("message", f.Message)
                .EndObject();
        }
        out.EndArray().Member("errors", (long long)errors).Member("warnings", (long long)(findings.size() - errors));
        PrintJson(out.EndObject());
    } else {
        for (const LintFinding& f : findings) {
            Out(input + L":" + std::to_wstring(f.Line) + L":" + std::to_wstring(f.Column) + L": " +
                (f.Error ? L"error" : L"warning") + L": [" + Utf8ToWideOrEmpty(f.Rule) + L"] " + f.Message + L"\n");
        }
        Out(std::to_wstring(errors) + L" errors, " + std::to_wstring(findings.size() - errors) + L" warnings\n");
    }
    // Warnings alone also make the exit code kExitFailure.
    return findings.empty() ? kExitOk : kExitFailure;
}

}  // namespace appatlas
