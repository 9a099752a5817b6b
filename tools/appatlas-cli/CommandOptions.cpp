#include "CommandOptions.h"

bool ParseCommandOptions(const Arguments& args, bool takesLibrary, CommandOptions& options, std::wstring& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == L"--json") {
            options.Json = true;
        } else if (takesLibrary && args[i] == L"--library") {
            if (i + 1 == args.size()) {
                error = L"--library needs FILE.dat";
                return false;
            }
            options.Library = args[++i];
        } else {
            options.Operands.push_back(args[i]);
        }
    }
    return true;
}
