/*
 * Splits a command's arguments into --json, an optional --library value and operands kept in
 * order. It then checks the operand count against the command's syntax and reports a usage error
 * if it does not fit.
 */
#include "CommandOptions.h"

namespace appatlas {

namespace {

// The usage error for operands that do not fit, or empty when they do.
std::wstring OperandError(const CommandSyntax& syntax, const Arguments& operands)
{
    const std::wstring name = syntax.Name;
    switch (syntax.Operands) {
    case CommandSyntax::kNoOperand:
        if (!operands.empty()) return name + L": unexpected argument '" + operands[0] + L"'";
        break;
    case CommandSyntax::kOneOperand:
        if (operands.size() != 1) return name + L" needs one " + syntax.OperandText;
        break;
    case CommandSyntax::kSomeOperands:
        if (operands.empty()) return name + L" needs at least one " + syntax.OperandText;
        break;
    }
    return std::wstring();
}

}  // namespace

bool ParseCommandOptions(const Arguments& args, const CommandSyntax& syntax, CommandOptions& options)
{
    for (size_t i = 0; i < args.size(); ++i) {
        // --json may appear anywhere and any number of times.
        if (args[i] == L"--json") {
            options.Json = true;
        } else if (syntax.TakesLibrary && args[i] == L"--library") {
            if (i + 1 == args.size()) {
                UsageError(L"--library needs FILE.dat");
                return false;
            }
            // The next argument is taken as given, so "--library --json" sets Library to "--json".
            // A later --library replaces an earlier one.
            options.Library = args[++i];
        } else {
            options.Operands.push_back(args[i]);
        }
    }
    const std::wstring error = OperandError(syntax, options.Operands);
    if (error.empty()) return true;
    UsageError(error);
    return false;
}

}  // namespace appatlas
