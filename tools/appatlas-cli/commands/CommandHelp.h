#pragma once
#include "options/CommandSyntax.h"

#include <string>

namespace appatlas {

// "usage: appatlas-cli NAME [OPTIONS] OPERANDS", one line.
std::wstring UsageLine(const CommandSyntax& syntax);

// The command's help: usage, what it does, its options and its exit codes.
std::wstring CommandHelp(const CommandSyntax& syntax);

// The tool's help: how it is called and every command's usage.
std::wstring ToolHelp();

}  // namespace appatlas
