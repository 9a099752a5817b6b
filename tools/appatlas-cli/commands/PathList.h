#pragma once
#include "commands/Command.h"

#include <string>
#include <vector>

namespace appatlas {

// The executable paths a command works on, in order: its operands, the
// lines of --from FILE ("-": standard input; blank lines skipped) and, where
// the command takes it, the files under --recurse DIR with the extensions of
// --ext. Every path is made absolute.
struct PathList {
    std::vector<std::wstring> Paths;
    std::vector<std::wstring> UnreadableFolders;  // "FOLDER: reason", for the walk's report
};

// The options behind it, for the commands' syntax.
extern const OptionSpec kFromOption, kRecurseOption, kExtOption;

// Returns kExitOk with list filled, or the exit code of the failure, already
// reported (a usage error, or an unreadable --from file).
int GatherPaths(const CommandSyntax& syntax, const ParsedArguments& args, PathList& list);

}  // namespace appatlas
