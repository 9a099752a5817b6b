/*
 * Turns a command's raw arguments into a ParsedArguments by checking them against its
 * CommandSyntax. A first pass looks only for a help request. A second pass walks the arguments in
 * order: it splits options from operands, looks options up by long or short name, and takes their
 * values inline or from the next argument. Operand counts are checked last. The first problem
 * found fills the UsageError and returns false, leaving parsed partly filled.
 */
#include "options/OptionParser.h"

namespace appatlas {

namespace {

// Exact, case-sensitive match of the text after '--', up to any '='.
const OptionSpec* FindLong(const CommandSyntax& syntax, const std::wstring& name)
{
    for (const OptionSpec& option : syntax.Options)
        if (name == option.Name) return &option;
    return nullptr;
}

// A Short of 0 means no one-letter form, so such options are never matched here.
const OptionSpec* FindShort(const CommandSyntax& syntax, wchar_t letter)
{
    for (const OptionSpec& option : syntax.Options)
        if (option.Short != 0 && option.Short == letter) return &option;
    return nullptr;
}

bool IsHelp(const std::wstring& arg)
{
    return arg == L"--help" || arg == L"-h";
}

// Records the problem and returns false, so callers can write return Fail(...).
bool Fail(UsageError& error, UsageProblem problem, const std::wstring& subject, const std::wstring& detail = {})
{
    error.Problem = problem;
    error.Subject = subject;
    error.Detail = detail;
    return false;
}

}  // namespace

std::wstring ParsedArguments::Value(const std::wstring& name) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? std::wstring() : it->second;
}

bool ParseArguments(const Arguments& args, const CommandSyntax& syntax, ParsedArguments& parsed, UsageError& error)
{
    // Help wins over any other problem, so that a user who asks for it gets it.
    for (const std::wstring& arg : args) {
        // Arguments after '--' are operands, so in '-- -h' the -h is an operand, not a help
        // request.
        if (arg == L"--") break;
        if (IsHelp(arg)) {
            parsed.HelpAsked = true;
            return true;
        }
    }
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // A lone '-' (size 1) and anything not starting with '-' is an operand; after '--', every
        // argument is one.
        if (optionsEnded || arg.size() < 2 || arg[0] != L'-') {
            parsed.Operands.push_back(arg);
            continue;
        }
        if (arg == L"--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* option = nullptr;
        std::wstring shown;
        bool inlineValue = false;
        std::wstring value;
        if (arg[1] == L'-') {
            const size_t equals = arg.find(L'=');
            // For '--library=x.dat', equals is 9, so name is 'library' and value is 'x.dat';
            // without '=', the whole rest is the name.
            const std::wstring name = arg.substr(2, equals == std::wstring::npos ? std::wstring::npos : equals - 2);
            option = FindLong(syntax, name);
            // Reported without the value part, so '--bogus=1' is shown as '--bogus'.
            if (option == nullptr) return Fail(error, UsageProblem::UnknownOption, arg.substr(0, equals));
            shown = L"--" + name;
            if (equals != std::wstring::npos) {
                inlineValue = true;
                value = arg.substr(equals + 1);
            }
        } else {
            // Only single letters are accepted: '-cx' or '-cvalue' is an unknown option, not a
            // cluster or an inline value.
            option = arg.size() == 2 ? FindShort(syntax, arg[1]) : nullptr;
            if (option == nullptr) return Fail(error, UsageProblem::UnknownOption, arg);
            shown = arg;
        }
        const std::wstring name = option->Name;
        if (option->Value == nullptr) {
            // A flag given as '--json=1' is refused rather than ignored.
            if (inlineValue) return Fail(error, UsageProblem::UnexpectedValue, shown);
            // Flags are not checked for repeats; setting one again only overwrites its empty
            // value.
            parsed.Set(name, std::wstring());
            continue;
        }
        if (!inlineValue) {
            // The next argument is taken as the value as it is, even when it starts with '-'.
            if (i + 1 == args.size()) return Fail(error, UsageProblem::MissingValue, shown, option->Value);
            value = args[++i];
        }
        // Only valued options are checked here, so '--library a --library b' fails while '--json
        // --json' passes.
        if (parsed.Has(name)) return Fail(error, UsageProblem::RepeatedOption, shown);
        parsed.Set(name, value);
    }
    const size_t count = parsed.Operands.size();
    if (count < syntax.MinOperands)
        return Fail(error, UsageProblem::TooFewOperands, std::wstring(),
                    std::wstring(L"expected ") + syntax.OperandUsage);
    if (count > syntax.MaxOperands) {
        const std::wstring expected =
            syntax.MaxOperands == 0 ? std::wstring(L"it takes none") : std::wstring(L"expected ") + syntax.OperandUsage;
        // The subject is the first extra operand: with MaxOperands 1 and operands a b, it is b.
        return Fail(error, UsageProblem::TooManyOperands, parsed.Operands[syntax.MaxOperands], expected);
    }
    return true;
}

}  // namespace appatlas
