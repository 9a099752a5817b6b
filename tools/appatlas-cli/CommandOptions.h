#pragma once
#include "Commands.h"

// The options that commands share, taken out of their arguments: --json,
// and --library FILE where the command reads a library.
struct CommandOptions {
    bool Json = false;
    std::wstring Library;  // empty: the installed library
    Arguments Operands;    // everything else, in order
};

// False, with the message for UsageError in error, when --library has no
// value or is given to a command that takes none.
bool ParseCommandOptions(const Arguments& args, bool takesLibrary, CommandOptions& options, std::wstring& error);
