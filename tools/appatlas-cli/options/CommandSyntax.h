#pragma once
#include <string>
#include <vector>

namespace appatlas {

using Arguments = std::vector<std::wstring>;

// One option a command accepts: --Name, or -Short where there is one.
struct OptionSpec {
    const wchar_t* Name;
    wchar_t Short;         // 0: no one-letter form
    const wchar_t* Value;  // what the value is, as usage shows it; null for a flag
    const wchar_t* Help;
};

// What a command accepts, and what its help says about it.
struct CommandSyntax {
    static const size_t kAnyCount = size_t(-1);

    const wchar_t* Name;
    const wchar_t* OperandUsage;  // the operands as usage shows them, e.g. L"IN.dat OUT.xml"
    size_t MinOperands;
    size_t MaxOperands;
    std::vector<OptionSpec> Options;
    const wchar_t* Summary;   // what the command does, for help
    const wchar_t* Negative;  // what exit code 1 means for it; null when it never exits with 1
};

// The options every command that prints results takes.
extern const OptionSpec kJsonOption;
extern const OptionSpec kCsvOption;
extern const OptionSpec kLibraryOption;

}  // namespace appatlas
