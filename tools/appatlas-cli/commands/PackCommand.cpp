/*
 * Implements pack: reads a library document and refuses it when the module would not load it, or
 * when --compat names a CompatLevel above what the module reads; otherwise it builds and writes
 * the data file. Options are parsed and both operands chosen before the input is read, so usage
 * errors come first. Every refusal is printed. With --force they become warnings and the file is
 * written anyway; without it, any refusal ends with the unusable exit and no output.
 */
#include "commands/Command.h"
#include "commands/OutputFile.h"
#include "environment/TextUtils.h"
#include "library/LibraryFileBuilder.h"
#include "library/LibraryFileHeader.h"
#include "lint/DocumentLoadCheck.h"
#include "output/Console.h"
#include "system/FileBytes.h"

#include <cerrno>
#include <cwchar>
#include <vector>

namespace appatlas {

namespace {

// Default scramble key of files we produce; any byte works.
const unsigned kDefaultKey = 0x5A;

// Base 0 lets wcstoull take decimal, 0x hex or leading-zero octal, so --key 0x10 and --key 16
// agree. Signs and a leading space are refused first, because wcstoull would skip spaces and wrap
// a minus sign around. errno catches overflow, *end rejects trailing text such as 12x, and max
// bounds the value, so 255 passes for --key and 256 fails.
bool ParseUnsigned(const std::wstring& text, unsigned long long max, unsigned long long& value)
{
    if (text.empty() || text[0] == L'-' || text[0] == L'+' || text[0] == L' ') return false;
    wchar_t* end = nullptr;
    errno = 0;
    value = wcstoull(text.c_str(), &end, 0);
    return errno == 0 && end != nullptr && *end == L'\0' && value <= max;
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    unsigned long long key = kDefaultKey, compat = 0;
    if (args.Has(L"key") && !ParseUnsigned(args.Value(L"key"), 0xFF, key))
        return ReportUsageError(syntax, UsageProblem::BadValue, args.Value(L"key"), L"--key takes 0 to 255");
    if (args.Has(L"compat") && !ParseUnsigned(args.Value(L"compat"), 0xFFFFFFFF, compat))
        return ReportUsageError(syntax, UsageProblem::BadValue, args.Value(L"compat"),
                                L"--compat takes 0 to 4294967295");
    std::wstring input, output;
    if (!ChooseInputFile(syntax, args.Operands[0], input) || !ChooseOutputFile(syntax, args.Operands[1], output))
        return kExitUsage;

    std::string document;
    std::wstring error;
    if (!ReadFileBytes(input, document, error)) return ReportUnusable(FileName(input, false) + L": " + error);
    // What no host loads is refused, or with --force written with a
    // warning.
    std::vector<std::wstring> refusals;
    if (compat > kMaxCompatLevel)
        refusals.push_back(L"--compat " + std::to_wstring(compat) + L": CompatLevel " + std::to_wstring(compat) + L" is newer than this module reads (" +
                           std::to_wstring(kMaxCompatLevel) + L"): every host refuses the data file");
    const DocumentLoad load = CheckDocumentLoads(document);
    if (!load.Loads)
        refusals.push_back(FileName(input, false) + L":" + std::to_wstring(load.Refusal.Line) + L":" +
                           std::to_wstring(load.Refusal.Column) + L": the module does not load this document: [" +
                           Utf8ToWideOrEmpty(load.Refusal.Rule) + L"] " + load.Refusal.Message);
    for (const std::wstring& refusal : refusals) {
        if (args.Has(L"force"))
            Err(L"appatlas-cli: warning: " + refusal + L" (packed anyway: --force)\n");
        else
            Err(L"appatlas-cli: " + refusal + L"\n");
    }
    // Every refusal has been printed by this point, so a run without --force lists them all, not
    // just the first.
    if (!refusals.empty() && !args.Has(L"force"))
        return ReportUnusable(FileName(output, true) + L": not written (--force packs it anyway)");
    // The narrowing casts keep every value, since ParseUnsigned capped key at 0xFF and compat at
    // 0xFFFFFFFF.
    return WriteOutputFile(args, output, BuildLibraryFile(document, uint8_t(key), uint32_t(compat)));
}

}  // namespace

const Command kPackCommand = {
    {L"pack",
     L"LIBRARY.xml OUT.dat",
     2,
     2,
     {{L"key", 0, L"N", L"the scramble key, 0 to 255 (default 0x5A)"},
      {L"compat", 0, L"N", L"the header's CompatLevel (default 0; above 1 no host loads it)"},
      {L"force", 0, nullptr, L"pack a document the module does not load, or a --compat it does not read"},
      kJsonOption},
     L"Wrap a library document in a data file. The file holds the 80-byte header, then the document\n"
     L"scrambled with the key. - as LIBRARY.xml reads standard input, as OUT.dat writes standard output (not a "
     L"console).\nA document the module does not load, or a --compat above what it reads, is refused with the\n"
     L"reason and the line unless --force.",
     nullptr},
    Run};

}  // namespace appatlas
