// The one option parser every command of appatlas-cli goes through.

#include "options/OptionParser.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

// Every case shares this syntax: the command takes one to two operands described as "IN OUT".
// --library takes a FILE, and --recurse takes a DIR with -r as its short form. --json takes no
// value, since its value name is null. The refusal texts below quote "IN OUT" and "FILE" from
// here.
const CommandSyntax kSyntax = {
    L"try",
    L"IN OUT",
    1,
    2,
    {{L"library", 0, L"FILE", L""}, {L"recurse", L'r', L"DIR", L""}, {L"json", 0, nullptr, L""}},
    L"",
    nullptr};

// Options may follow operands, and "--name=" gives an empty value. Only the first '=' splits name
// from value, so "D=E" stays whole. An option that takes a value consumes the next word even when
// that word looks like an option.
TEST(OptionParser, AcceptsBothValueFormsShortFormsAndTheEndOfOptions)
{
    struct Case {
        Arguments args;
        std::wstring library, recurse;
        bool json;
        Arguments operands;
    } cases[] = {
        {{L"--library", L"a.dat", L"x"}, L"a.dat", L"", false, {L"x"}},
        {{L"--library=a.dat", L"x"}, L"a.dat", L"", false, {L"x"}},
        {{L"--library=", L"x"}, L"", L"", false, {L"x"}},
        {{L"x", L"-r", L"D", L"--json"}, L"", L"D", true, {L"x"}},
        {{L"--recurse=D=E", L"x"}, L"", L"D=E", false, {L"x"}},
        // "-" is an operand; after "--" everything is.
        {{L"-", L"--", L"--json"}, L"", L"", false, {L"-", L"--json"}},
        {{L"--library", L"--json", L"x"}, L"--json", L"", false, {L"x"}},
    };
    for (const Case& c : cases) {
        ParsedArguments parsed;
        UsageError error;
        ASSERT_TRUE(ParseArguments(c.args, kSyntax, parsed, error)) << DescribeUsageError(error).c_str();
        // An option that was not given reads back as an empty string, the same as "--library=", so
        // these checks cannot tell the two apart.
        EXPECT_EQ(c.library, parsed.Value(L"library"));
        EXPECT_EQ(c.recurse, parsed.Value(L"recurse"));
        EXPECT_EQ(c.json, parsed.Has(L"json"));
        EXPECT_EQ(c.operands, parsed.Operands);
    }
}

// Names match whole and by case, and a short option takes no attached value ("-rD"). A repeat is
// refused even when its two forms differ, and the operand count is checked against the one-to-two
// range.
TEST(OptionParser, RefusesWhatItDoesNotKnowWithTheReason)
{
    struct Case {
        Arguments args;
        UsageProblem problem;
        const wchar_t* text;
    } cases[] = {
        {{L"--JSON", L"x"}, UsageProblem::UnknownOption, L"unknown option '--JSON'"},
        {{L"--libraryx=1", L"x"}, UsageProblem::UnknownOption, L"unknown option '--libraryx'"},
        {{L"-x", L"x"}, UsageProblem::UnknownOption, L"unknown option '-x'"},
        {{L"-rD", L"x"}, UsageProblem::UnknownOption, L"unknown option '-rD'"},
        {{L"x", L"--library"}, UsageProblem::MissingValue, L"--library needs a value (FILE)"},
        {{L"x", L"--json=yes"}, UsageProblem::UnexpectedValue, L"--json takes no value"},
        {{L"x", L"--library", L"a", L"--library=b"}, UsageProblem::RepeatedOption, L"--library is given twice"},
        {{L"--json"}, UsageProblem::TooFewOperands, L"missing operand (expected IN OUT)"},
        {{L"a", L"b", L"c"}, UsageProblem::TooManyOperands, L"unexpected operand 'c' (expected IN OUT)"},
    };
    for (const Case& c : cases) {
        ParsedArguments parsed;
        UsageError error;
        EXPECT_FALSE(ParseArguments(c.args, kSyntax, parsed, error)) << c.text;
        EXPECT_EQ(c.problem, error.Problem) << c.text;
        EXPECT_EQ(std::wstring(c.text), DescribeUsageError(error));
    }
}

TEST(OptionParser, HelpWinsBeforeTheEndOfOptionsOnly)
{
    // The third list has three operands, one over the maximum, yet help still wins and parsing
    // succeeds.
    for (const Arguments& args :
         {Arguments{L"--help"}, Arguments{L"--bogus", L"-h"}, Arguments{L"a", L"b", L"c", L"--help"}}) {
        ParsedArguments parsed;
        UsageError error;
        EXPECT_TRUE(ParseArguments(args, kSyntax, parsed, error));
        EXPECT_TRUE(parsed.HelpAsked);
    }
    ParsedArguments parsed;
    UsageError error;
    // After "--" the same word is the single operand, which meets the minimum of one.
    EXPECT_TRUE(ParseArguments({L"--", L"--help"}, kSyntax, parsed, error));
    EXPECT_FALSE(parsed.HelpAsked);
    EXPECT_EQ(Arguments{L"--help"}, parsed.Operands);
}

}  // namespace

}  // namespace appatlas
