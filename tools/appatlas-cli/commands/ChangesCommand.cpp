/*
 * Defines the changes command. It takes exactly OLD and NEW and passes both to ReportChanges, the
 * same function the diff command's --summary calls, so both print the same report.
 */
#include "commands/ChangesReport.h"
#include "commands/Command.h"

namespace appatlas {

namespace {

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    return ReportChanges(syntax, args, args.Operands[0], args.Operands[1]);
}

}  // namespace

const Command kChangesCommand = {
    {L"changes",
     L"OLD NEW",
     2,
     2,
     {kJsonOption, kCsvOption},
     L"Show what an update changes for hosts: the programs (items, by id) added, removed and changed, each\n"
     L"changed field with its old and new value and the texts its ids name, and the entries added,\n"
     L"removed and changed in Paths, CompanyNames and SignNames. OLD and NEW are library documents or\n"
     L"data files (- reads standard input for one of them); both must load.",
     nullptr},
    Run};

}  // namespace appatlas
