/*
 * Turns command operands into absolute paths, refusing with a usage error any that cannot become
 * one, and writes a command's output bytes, then reports the write. ChooseOutputFile applies
 * ChooseInputFile's rule first and adds the console check, so a caller can choose both operands
 * before reading anything.
 */
#include "commands/OutputFile.h"

#include "output/Console.h"
#include "output/JsonWriter.h"
#include "system/AbsolutePath.h"
#include "system/FileBytes.h"

namespace appatlas {

std::wstring FileName(const std::wstring& path, bool output)
{
    if (!IsStandardStream(path)) return path;
    return output ? L"standard output" : L"standard input";
}

bool ChooseInputFile(const CommandSyntax& syntax, const std::wstring& given, std::wstring& path)
{
    path = AbsolutePath(given);
    if (!path.empty()) return true;
    ReportUsageError(syntax, UsageProblem::BadValue, given, L"not a path");
    return false;
}

bool ChooseOutputFile(const CommandSyntax& syntax, const std::wstring& given, std::wstring& path)
{
    if (!ChooseInputFile(syntax, given, path)) return false;
    // A console standard output is refused when the operand is chosen, so a command that chooses
    // its operands first stops before doing any work.
    if (IsStandardStream(path) && IsConsole(StandardStream::Output)) {
        ReportUsageError(syntax, UsageProblem::BadValue, given,
                         L"standard output is a console; redirect it to a file or a pipe");
        return false;
    }
    return true;
}

int WriteOutputFile(const ParsedArguments& args, const std::wstring& path, const std::string& bytes)
{
    std::wstring error;
    if (!WriteFileBytes(path, bytes, error)) return ReportUnusable(FileName(path, true) + L": " + error);
    // Standard output gets no report, since the report would be mixed into the bytes just written.
    if (IsStandardStream(path)) return kExitOk;
    if (args.Has(L"json")) {
        JsonWriter out;
        PrintJson(out.BeginObject().Member("Output", path).Member("Bytes", (long long)bytes.size()).EndObject());
    } else {
        Out(path + L": " + std::to_wstring(bytes.size()) + L" bytes written\n");
    }
    return kExitOk;
}

}  // namespace appatlas
