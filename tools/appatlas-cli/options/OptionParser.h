#pragma once
#include "options/CommandSyntax.h"
#include "options/ParsedArguments.h"
#include "options/UsageError.h"

namespace appatlas {

// Parses a command's arguments by its syntax, the same way for every
// command: --name VALUE and --name=VALUE, -x VALUE for a one-letter form,
// "--" ends the options, a lone "-" is an operand (standard input or
// output). --help or -h before "--" asks for help, whatever else is given.
// False with error set when an option is unknown, lacks its value, has a
// value it does not take or is repeated, or the operands do not fit.
bool ParseArguments(const Arguments& args, const CommandSyntax& syntax, ParsedArguments& parsed, UsageError& error);

}  // namespace appatlas
