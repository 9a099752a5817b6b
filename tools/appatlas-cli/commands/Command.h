#pragma once
#include "commands/ExitCode.h"
#include "options/CommandSyntax.h"
#include "options/ParsedArguments.h"
#include "options/UsageError.h"
#include "output/RowPrinter.h"

namespace appatlas {

// One command of the tool: its syntax and what runs it once the arguments
// have been parsed by that syntax.
struct Command {
    CommandSyntax Syntax;
    int (*Run)(const CommandSyntax& syntax, const ParsedArguments& args);
};

// Every command, in the order the tool's help lists them.
extern const Command kPackCommand, kUnpackCommand, kInspectCommand, kLintCommand, kQueryCommand, kExplainCommand,
    kScanCommand, kWhereCommand, kDiffCommand, kChangesCommand, kApplyCommand, kLearnCommand;
const Command* const kCommands[] = {&kPackCommand,  &kUnpackCommand,  &kInspectCommand, &kLintCommand,
                                    &kQueryCommand, &kExplainCommand, &kScanCommand,    &kWhereCommand,
                                    &kDiffCommand,  &kChangesCommand, &kApplyCommand,   &kLearnCommand};

// The command named name, or null.
const Command* FindCommand(const std::wstring& name);

// Parses args by the command's syntax and runs it: help on stdout (exit
// 0), a usage error on stderr (exit 2), or the command's own exit code.
int RunCommand(const Command& command, const Arguments& args);

// The usage error of a command: the reason and the command's usage line on
// stderr. Returns kExitUsage.
int ReportUsageError(const CommandSyntax& syntax, const UsageError& error);
int ReportUsageError(const CommandSyntax& syntax, UsageProblem problem, const std::wstring& subject,
                     const std::wstring& detail = {});

// The output form --json and --csv ask for; false after a usage error when
// both are given.
bool ChooseFormat(const CommandSyntax& syntax, const ParsedArguments& args, OutputFormat& format);

// "appatlas-cli: " + text on stderr; returns kExitUnusable.
int ReportUnusable(const std::wstring& text);

}  // namespace appatlas
