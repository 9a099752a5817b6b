/*
 * Builds the help texts from each command's CommandSyntax. UsageLine is shared by the help for
 * each command, the tool's list of commands and usage errors. CommandHelp adds the summary, an
 * aligned option table with --help at the end, and the exit codes. ToolHelp lists every command
 * with the first sentence of its summary.
 */
#include "commands/CommandHelp.h"

#include "commands/Command.h"

namespace appatlas {

namespace {

// Added after each command's own options, so no command's syntax has to declare it.
const OptionSpec kHelpOption = {L"help", L'h', nullptr, L"print this text and exit"};

std::wstring OptionLabel(const OptionSpec& option)
{
    // An option with no short form is indented four spaces, the width of "-h, ", so that the long
    // names line up.
    std::wstring label = option.Short != 0 ? std::wstring(L"-") + option.Short + L", " : std::wstring(L"    ");
    label += std::wstring(L"--") + option.Name;
    if (option.Value != nullptr) label += std::wstring(L" ") + option.Value;
    return label;
}

std::wstring Padded(std::wstring text, size_t width)
{
    // A label shorter than the width is padded to it; a longer one gets two spaces, so its help
    // text still follows on the same line.
    if (text.size() < width)
        text.append(width - text.size(), L' ');
    else
        text += L"  ";
    return text;
}

// The summary's first sentence on one line, for the list of commands.
std::wstring FirstSentence(const wchar_t* summary)
{
    std::wstring text = summary;
    for (wchar_t& c : text)
        if (c == L'\n') c = L' ';
    // The sentence ends at the first ". " once newlines have become spaces. For example, apply's
    // summary is cut after "beside this tool applies it.", and a summary with no ". " is returned
    // whole.
    const size_t end = text.find(L". ");
    return end == std::wstring::npos ? text : text.substr(0, end + 1);
}

}  // namespace

std::wstring UsageLine(const CommandSyntax& syntax)
{
    std::wstring line = std::wstring(L"usage: appatlas-cli ") + syntax.Name;
    if (!syntax.Options.empty()) line += L" [OPTIONS]";
    // A null or empty OperandUsage adds nothing, not even a space.
    if (syntax.OperandUsage != nullptr && syntax.OperandUsage[0] != 0) line += std::wstring(L" ") + syntax.OperandUsage;
    return line;
}

std::wstring CommandHelp(const CommandSyntax& syntax)
{
    std::wstring text = UsageLine(syntax) + L"\n\n" + syntax.Summary + L"\n\noptions:\n";
    for (const OptionSpec& option : syntax.Options)
        text += L"  " + Padded(OptionLabel(option), 24) + option.Help + L"\n";
    text += L"  " + Padded(OptionLabel(kHelpOption), 24) + kHelpOption.Help + L"\n";
    text += L"\nexit codes:\n  0  success\n";
    // Exit code 1 is listed only for a command that gives a Negative text.
    if (syntax.Negative != nullptr) text += std::wstring(L"  1  ") + syntax.Negative + L"\n";
    text += L"  2  usage error: the arguments were refused and nothing was done\n"
            L"  3  the library, appatlas.dll or an input file could not be used\n";
    return text;
}

std::wstring ToolHelp()
{
    std::wstring text = L"usage: appatlas-cli COMMAND [OPTIONS] [OPERANDS]\n"
                        L"       appatlas-cli help [COMMAND]\n"
                        L"       appatlas-cli --version [--json]\n\ncommands:\n";
    for (const Command* command : kCommands)
        text += L"  " + UsageLine(command->Syntax).substr(20) + L"\n      " + FirstSentence(command->Syntax.Summary) +
            L"\n";
    text += L"\nappatlas-cli COMMAND --help prints a command's options and exit codes.\n"
            L"exit codes: 0 success, 1 a negative answer, 2 usage error, 3 the library,\n"
            L"appatlas.dll or an input file could not be used.\n";
    return text;
}

}  // namespace appatlas
