#pragma once
#include "commands/Command.h"

#include <string>

namespace appatlas {

// What an update from the library OLD to NEW changes for hosts, in the form
// --json and --csv choose: the programs (items, by id) added, removed and
// changed, field by field, and the table entries. Each operand is a library
// document or a data file, "-" for standard input. Returns the exit code,
// after the reason of any failure.
int ReportChanges(const CommandSyntax& syntax, const ParsedArguments& args, const std::wstring& oldOperand,
                  const std::wstring& newOperand);

}  // namespace appatlas
