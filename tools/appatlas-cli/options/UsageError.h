#pragma once
#include <string>

namespace appatlas {

// Why a command's arguments were refused.
enum class UsageProblem {
    None,
    UnknownOption,
    MissingValue,
    UnexpectedValue,
    RepeatedOption,
    TooFewOperands,
    TooManyOperands,
    BadValue,    // the command refused an option's value or an operand
    Conflict,    // two options that exclude each other
    NoInput,     // a command that needs something to work on got nothing
    NeedsOther,  // an option that means something only beside another
};

struct UsageError {
    UsageProblem Problem = UsageProblem::None;
    std::wstring Subject;  // the option or operand concerned
    std::wstring Detail;   // what was expected, where the problem has one
};

// One line: the problem, the argument it concerns and what was expected.
std::wstring DescribeUsageError(const UsageError& error);

}  // namespace appatlas
