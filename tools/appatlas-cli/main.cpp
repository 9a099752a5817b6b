// appatlas-cli: the host and publisher tool for process libraries.

#include "commands/Command.h"
#include "commands/CommandHelp.h"
#include "commands/VersionReport.h"
#include "output/Console.h"

#include <cstring>
#include <exception>

namespace appatlas {

namespace {

const wchar_t kToolUsage[] = L"usage: appatlas-cli COMMAND [OPTIONS] [OPERANDS] (appatlas-cli help lists them)\n";

// Prints the reason and the one-line usage on stderr and returns the usage exit code, for any
// argument the tool itself refuses.
int ToolUsageError(const std::wstring& reason)
{
    Err(L"appatlas-cli: " + reason + L"\n" + kToolUsage);
    return kExitUsage;
}

// With no argument, prints the whole tool's help; with one known command name, prints that
// command's help from its syntax; anything else is a usage error.
int Help(const Arguments& args)
{
    if (args.empty()) {
        Out(ToolHelp());
        return kExitOk;
    }
    if (args.size() > 1) return ToolUsageError(L"help takes one command name");
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) return ToolUsageError(L"unknown command '" + args[0] + L"'");
    Out(CommandHelp(command->Syntax));
    return kExitOk;
}

int Version(const Arguments& args)
{
    bool json = false;
    for (const std::wstring& arg : args) {
        if (arg != L"--json") return ToolUsageError(L"--version takes only --json, not '" + arg + L"'");
        json = true;
    }
    return PrintVersion(json);
}

// help, --help, -h, version and --version are matched here before the command table is searched;
// every other first argument must name a command, which receives the remaining arguments unparsed.
int Main(const Arguments& all)
{
    if (all.empty()) return ToolUsageError(L"no command given");
    const std::wstring& name = all[0];
    // For 'appatlas-cli help list', name is 'help' and args holds just 'list'.
    const Arguments args(all.begin() + 1, all.end());
    if (name == L"help" || name == L"--help" || name == L"-h") return Help(args);
    if (name == L"--version" || name == L"version") return Version(args);
    const Command* command = FindCommand(name);
    if (command == nullptr) return ToolUsageError(L"unknown command '" + name + L"'");
    return RunCommand(*command, args);
}

}  // namespace

}  // namespace appatlas

// argv[0] is the program path and is dropped. Any std::exception that escapes a command is
// reported on stderr, and the tool exits with the unusable exit code.
int wmain(int argc, wchar_t** argv)
{
    using namespace appatlas;
    try {
        return Main(Arguments(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        // what() is narrow text and each byte is widened on its own, so only ASCII messages come
        // out as written.
        Err(L"appatlas-cli: " + std::wstring(e.what(), e.what() + strlen(e.what())) + L"\n");
        return kExitUnusable;
    }
}
