#pragma once
#include "Commands.h"

namespace appatlas {

// The options that commands share, taken out of their arguments: --json,
// and --library FILE where the command reads a library.
struct CommandOptions {
    bool Json = false;
    std::wstring Library;  // empty: the installed library
    Arguments Operands;    // everything else, in order
};

// What a command accepts besides --json.
struct CommandSyntax {
    enum OperandCount { kNoOperand, kOneOperand, kSomeOperands };
    const wchar_t* Name;
    bool TakesLibrary;
    OperandCount Operands;
    const wchar_t* OperandText;  // what the operand is, for the usage error
};

// False, after UsageError has told what is wrong, when --library has no
// value or is given to a command that takes none, or when the operands do
// not fit the syntax.
bool ParseCommandOptions(const Arguments& args, const CommandSyntax& syntax, CommandOptions& options);

}  // namespace appatlas
