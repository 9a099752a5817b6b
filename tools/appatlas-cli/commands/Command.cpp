/*
 * Finds commands by name, runs them and reports their usage errors. RunCommand parses the
 * arguments by the command's syntax, answers --help, and passes only a parsed argument set to Run.
 * The ReportUsageError overloads and ReportUnusable print to stderr and return the exit code for
 * the caller to pass on.
 */
#include "commands/Command.h"

#include "commands/CommandHelp.h"
#include "options/OptionParser.h"
#include "output/Console.h"

namespace appatlas {

const Command* FindCommand(const std::wstring& name)
{
    // A linear search for an exact, case-sensitive match on the name.
    for (const Command* command : kCommands)
        if (name == command->Syntax.Name) return command;
    return nullptr;
}

int ReportUsageError(const CommandSyntax& syntax, const UsageError& error)
{
    Err(std::wstring(L"appatlas-cli ") + syntax.Name + L": " + DescribeUsageError(error) + L"\n" + UsageLine(syntax) +
        L"\n(appatlas-cli help " + syntax.Name + L" lists the options)\n");
    return kExitUsage;
}

int ReportUsageError(const CommandSyntax& syntax, UsageProblem problem, const std::wstring& subject,
                     const std::wstring& detail)
{
    UsageError error;
    error.Problem = problem;
    error.Subject = subject;
    error.Detail = detail;
    return ReportUsageError(syntax, error);
}

bool ChooseFormat(const CommandSyntax& syntax, const ParsedArguments& args, OutputFormat& format)
{
    // Giving both forms together is a usage error; neither one silently wins.
    if (args.Has(L"json") && args.Has(L"csv")) {
        ReportUsageError(syntax, UsageProblem::Conflict, L"--json and --csv");
        return false;
    }
    format = args.Has(L"json") ? OutputFormat::Json : args.Has(L"csv") ? OutputFormat::Csv : OutputFormat::Text;
    return true;
}

int ReportUnusable(const std::wstring& text)
{
    Err(L"appatlas-cli: " + text + L"\n");
    return kExitUnusable;
}

int RunCommand(const Command& command, const Arguments& args)
{
    ParsedArguments parsed;
    UsageError error;
    if (!ParseArguments(args, command.Syntax, parsed, error)) return ReportUsageError(command.Syntax, error);
    // Help is answered only after a successful parse, so a bad option still gives a usage error
    // even when --help is present.
    if (parsed.HelpAsked) {
        Out(CommandHelp(command.Syntax));
        return kExitOk;
    }
    return command.Run(command.Syntax, parsed);
}

}  // namespace appatlas
