#include "commands/Command.h"
#include "commands/OutputFile.h"
#include "library/LibraryFileBuilder.h"
#include "system/FileBytes.h"

#include <cerrno>
#include <cwchar>

namespace appatlas {

namespace {

// Default scramble key of files we produce; any byte works.
const unsigned kDefaultKey = 0x5A;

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
    return WriteOutputFile(args, output, BuildLibraryFile(document, uint8_t(key), uint32_t(compat)));
}

}  // namespace

const Command kPackCommand = {
    {L"pack",
     L"LIBRARY.xml OUT.dat",
     2,
     2,
     {{L"key", 0, L"N", L"the scramble key, 0 to 255 (default 0x5A)"},
      {L"compat", 0, L"N", L"the header's CompatLevel (default 0)"},
      kJsonOption},
     L"Wrap a library document in a data file. The file holds the 80-byte header, then the document\n"
     L"scrambled with the key. - as LIBRARY.xml reads standard input, as OUT.dat writes standard output (not a "
     L"console).",
     nullptr},
    Run};

}  // namespace appatlas
