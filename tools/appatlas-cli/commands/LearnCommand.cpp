/*
 * Adds executables to a library document. A LibraryLearner starts from an empty document or from
 * the --library input, and each operand's ExecutableFacts pass through Learn, with one outcome
 * line per path. Before anything is written, the resulting text is loaded into a fresh
 * ProcessLibData. When a starting library was given, it is also compared to that library, so
 * nothing is written unless the old contents read back with only additions. The document goes to
 * --out or standard output, and the report goes to the other stream. Any refused or missing path
 * makes the exit kExitNegative.
 */
#include "authoring/ExecutableFacts.h"
#include "authoring/LibraryChanges.h"
#include "authoring/LibraryInput.h"
#include "authoring/LibraryLearner.h"
#include "commands/Command.h"
#include "commands/OutputFile.h"
#include "output/Console.h"
#include "output/QuotedText.h"
#include "output/RowPrinter.h"
#include "system/AbsolutePath.h"
#include "system/FileBytes.h"

namespace appatlas {

namespace {

const wchar_t* DecidingTable(MatchStage stage)
{
    // Signer has no return of its own: it falls through to SignNames, which also covers any value
    // not listed.
    switch (stage) {
    case MatchStage::Directory: return L"Paths";
    case MatchStage::Company: return L"CompanyNames";
    case MatchStage::Signer: break;
    }
    return L"SignNames";
}

std::wstring DescribeOutcome(const LearnOutcome& outcome)
{
    // Refused and any result not listed here end in "refused: " plus the outcome's Reason.
    switch (outcome.Result) {
    case LearnResult::Learned:
        return L"item " + std::to_wstring(outcome.Item.Id) + L" " + Quoted(outcome.Item.Description) +
            L", decided by the " + DescribeLearnStage(outcome.Stage) + L" stage (" + DecidingTable(outcome.Stage) +
            L" " + std::to_wstring(outcome.DecidingId) + L" " + Quoted(outcome.DecidingText) + L")";
    case LearnResult::AlreadyKnown:
        return L"already identified as item " + std::to_wstring(outcome.KnownId) + L": nothing added";
    case LearnResult::NoSuchFile: return L"refused: no such file";
    case LearnResult::Refused: break;
    }
    return L"refused: " + outcome.Reason;
}

// Whether the written library holds the given one unchanged.
bool OnlyAdds(const LibraryChanges& changes)
{
    // Any program or entry change whose Kind is not Added makes this false; an empty set of
    // changes gives true.
    for (const ProgramChange& program : changes.Programs)
        if (program.Kind != ChangeKind::Added) return false;
    for (const auto& entries : changes.Entries)
        for (const EntryChange& entry : entries)
            if (entry.Kind != ChangeKind::Added) return false;
    return true;
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    // Without --out the document is text on standard output, a console too.
    std::wstring output = L"-";
    // Without --out, output stays "-", which IsStandardStream treats as standard output.
    if (args.Has(L"out") && !ChooseOutputFile(syntax, args.Value(L"out"), output)) return kExitUsage;
    std::vector<std::wstring> paths;
    for (const std::wstring& operand : args.Operands) {
        const std::wstring path = AbsolutePath(operand);
        // "-" is refused because an executable must be read from a real file, not from standard
        // input.
        if (path.empty() || path == L"-")
            return ReportUsageError(syntax, UsageProblem::BadValue, operand, L"not a path to an executable");
        paths.push_back(path);
    }

    LibraryDocumentEditor start;
    LibraryInput input;
    // Without --library the editor stays default-constructed, which the help text calls an empty
    // library.
    if (args.Has(L"library")) {
        std::wstring library;
        if (!ChooseInputFile(syntax, args.Value(L"library"), library)) return kExitUsage;
        std::wstring error;
        if (!ReadLibraryInput(library, input, error)) return ReportUnusable(FileName(library, false) + L": " + error);
        start = LibraryDocumentEditor(input.Document);
    }

    // The report goes where the document does not.
    void (*report)(const std::wstring&) = IsStandardStream(output) ? Err : Out;
    // Items learned for earlier paths are in the learner's document when later paths are tried.
    LibraryLearner learner(start);
    size_t refused = 0;
    for (const std::wstring& path : paths) {
        const LearnOutcome outcome = learner.Learn(ReadExecutableFacts(path));
        // A missing file counts as refused; AlreadyKnown does not, since nothing is wrong with the
        // path.
        refused += outcome.Result == LearnResult::Refused || outcome.Result == LearnResult::NoSuchFile ? 1 : 0;
        report(path + L": " + DescribeOutcome(outcome) + L"\n");
    }
    const std::string document = learner.Document().Text();
    // Every learned item was loaded while it was tried, but an empty
    // library that learned nothing still has its empty sections.
    ProcessLibData check;
    // The text is loaded again because an empty library that learned nothing has not been loaded
    // yet.
    if (!check.LoadFromText(document.c_str(), document.size()))
        return ReportUnusable(L"the library would not load (" + check.LoadFailure() + L"): nothing written");
    // The comparison needs the starting library's store; ReadLibraryInput provides it in
    // input.Store.
    if (input.Store != nullptr && !OnlyAdds(CompareLibraries(*input.Store, check)))
        return ReportUnusable(L"the given library would not read back as it was: nothing written");
    // Without --out the document is printed unchanged, and the report went to the error stream.
    if (!args.Has(L"out")) {
        PrintRaw(document);
    } else {
        const int written = WriteOutputFile(args, output, document);
        if (written != kExitOk) return written;
    }
    // The document is written even when some paths were refused; only the exit code tells.
    return refused > 0 ? kExitNegative : kExitOk;
}

}  // namespace

// Takes at least one operand.
const Command kLearnCommand = {
    {L"learn",
     L"PATH...",
     1,
     CommandSyntax::kAnyCount,
     {{L"library", 0, L"FILE", L"the library to add to: a document or a data file (default: an empty library)"},
      {L"out", 0, L"FILE.xml", L"where to write the library document (default: standard output)"}},
     L"Add executables to a library. For each path it reads what the matcher reads (the file name, the\n"
     L"directory keys, the version resource's CompanyName, the trusted signer), reuses the Paths,\n"
     L"CompanyNames and SignNames entries whose texts the matcher would find and adds the others, and\n"
     L"adds an item named after the version resource's FileDescription and ProductName. The item carries\n"
     L"only the fact of the cheapest stage (directory, then company, then signer) at which the module\n"
     L"answers the path with it without a new lint finding; a path no stage tells apart is refused,\n"
     L"with the reason. Writes the whole library: the given one's entries and items, then the new ones.",
     L"at least one path was refused"},
    Run};

}  // namespace appatlas
