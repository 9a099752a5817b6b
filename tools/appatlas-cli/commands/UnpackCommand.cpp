/*
 * Implements unpack: spools the input, which may be standard input, to a readable file, checks
 * that data file down to its document and writes the descrambled document out. Both operands are
 * chosen first, so usage errors come before any reading.
 */
#include "commands/Command.h"
#include "commands/OutputFile.h"
#include "diagnosis/LibraryFileCheck.h"
#include "system/SpooledInput.h"

namespace appatlas {

namespace {

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    std::wstring input, output;
    if (!ChooseInputFile(syntax, args.Operands[0], input) || !ChooseOutputFile(syntax, args.Operands[1], output))
        return kExitUsage;
    const SpooledInput spooled(input);
    // An empty spooled path means the input could not be spooled; Error says why.
    if (spooled.Path().empty()) return ReportUnusable(spooled.Name() + L": " + spooled.Error());
    LibraryFileCheck check = CheckLibraryFile(spooled.Path(), CheckDepth::Document);
    // The document of a CompatLevel the module refuses can still be read.
    if (check.Verdict != LibraryVerdict::Usable && check.Verdict != LibraryVerdict::CompatTooNew)
        return ReportUnusable(spooled.Name() + L": " + DescribeLibraryVerdict(check));
    return WriteOutputFile(args, output, check.Document);
}

}  // namespace

const Command kUnpackCommand = {
    {L"unpack",
     L"IN.dat OUT.xml",
     2,
     2,
     {kJsonOption},
     L"Write the descrambled document of a data file. - as IN.dat reads standard input, as OUT.xml\n"
     L"writes standard output (not a console).",
     nullptr},
    Run};

}  // namespace appatlas
