/*
 * Words a UsageError as one line for the user, combining its subject and detail according to the
 * kind of problem.
 */
#include "options/UsageError.h"

namespace appatlas {

std::wstring DescribeUsageError(const UsageError& error)
{
    // The detail is appended in parentheses only where the wording uses it. For example,
    // MissingValue with subject '--library' and detail 'FILE.dat' gives '--library needs a value
    // (FILE.dat)'.
    const std::wstring detail = error.Detail.empty() ? std::wstring() : L" (" + error.Detail + L")";
    switch (error.Problem) {
    case UsageProblem::None: return L"no problem";
    case UsageProblem::UnknownOption: return L"unknown option '" + error.Subject + L"'";
    case UsageProblem::MissingValue: return error.Subject + L" needs a value" + detail;
    case UsageProblem::UnexpectedValue: return error.Subject + L" takes no value";
    case UsageProblem::RepeatedOption: return error.Subject + L" is given twice";
    case UsageProblem::TooFewOperands: return L"missing operand" + detail;
    case UsageProblem::TooManyOperands: return L"unexpected operand '" + error.Subject + L"'" + detail;
    case UsageProblem::BadValue: return L"bad value '" + error.Subject + L"'" + detail;
    case UsageProblem::Conflict: return error.Subject + L" exclude each other";
    case UsageProblem::NoInput: return L"nothing to do" + detail;
    // NeedsOther uses the detail bare, not in parentheses.
    case UsageProblem::NeedsOther: return error.Subject + L" needs " + error.Detail;
    }
    // Reached only for a Problem value outside the listed enumerators.
    return L"usage error";
}

}  // namespace appatlas
