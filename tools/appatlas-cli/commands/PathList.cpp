/*
 * Gathers the paths a command works on: its operands first, then the lines of a --from file, then
 * the files a --recurse walk finds, each made absolute. Option combinations are checked before any
 * path is added, and the first bad path stops gathering with a usage error. Folders the walk
 * cannot read do not stop it; they are collected as messages for the caller to print and judge.
 */
#include "commands/PathList.h"

#include "environment/TextUtils.h"
#include "system/AbsolutePath.h"
#include "system/FileBytes.h"
#include "system/FolderWalk.h"
#include "system/SystemErrorText.h"

namespace appatlas {

const OptionSpec kFromOption = {L"from", 0, L"FILE", L"also every path listed in FILE, one a line (-: standard input)"};
const OptionSpec kRecurseOption = {L"recurse", L'r', L"DIR", L"also every executable file under the folder DIR"};
const OptionSpec kExtOption = {L"ext", 0, L"LIST", L"the extensions --recurse takes (default: .exe,.dll,.sys,.scr)"};

namespace {

const wchar_t kDefaultExtensions[] = L".exe,.dll,.sys,.scr";

// Skips a leading UTF-8 byte-order mark and drops the \r of CRLF endings. Lines of only spaces and
// tabs are dropped, and a last line with no newline is kept; for example "a\r\n \r\nb" gives a and
// b.
std::vector<std::wstring> Lines(const std::string& bytes)
{
    std::vector<std::wstring> lines;
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(Utf8ToWideOrEmpty(line.c_str()));
        start = end + 1;
    }
    return lines;
}

bool AddPath(const CommandSyntax& syntax, const std::wstring& given, PathList& list)
{
    const std::wstring path = AbsolutePath(given);
    // Unlike ChooseInputFile, "-" is refused here, since each entry must name a file rather than
    // standard input.
    if (path.empty() || path == L"-") {
        ReportUsageError(syntax, UsageProblem::BadValue, given, L"not a path");
        return false;
    }
    list.Paths.push_back(path);
    return true;
}

// Options are matched by Name, so the missing-input message offers --recurse only to commands
// whose syntax lists it.
bool Accepts(const CommandSyntax& syntax, const OptionSpec& option)
{
    for (const OptionSpec& accepted : syntax.Options)
        if (accepted.Name == option.Name) return true;
    return false;
}

}  // namespace

int GatherPaths(const CommandSyntax& syntax, const ParsedArguments& args, PathList& list)
{
    const bool recurse = args.Has(L"recurse");
    if (args.Has(L"ext") && !recurse) return ReportUsageError(syntax, UsageProblem::NeedsOther, L"--ext", L"--recurse");
    std::vector<std::wstring> extensions;
    // The list is parsed on every run, the default included, before any path is gathered.
    const std::wstring extList = args.Has(L"ext") ? args.Value(L"ext") : kDefaultExtensions;
    if (!ParseExtensionList(extList, extensions))
        return ReportUsageError(syntax, UsageProblem::BadValue, extList, L"--ext takes a list such as .exe,.dll");
    if (args.Operands.empty() && !args.Has(L"from") && !recurse)
        return ReportUsageError(syntax, UsageProblem::NoInput, std::wstring(),
                                Accepts(syntax, kRecurseOption) ? L"give PATH, --from FILE or --recurse DIR"
                                                                : L"give PATH or --from FILE");

    for (const std::wstring& operand : args.Operands)
        if (!AddPath(syntax, operand, list)) return kExitUsage;
    if (args.Has(L"from")) {
        const std::wstring from = AbsolutePath(args.Value(L"from"));
        std::string bytes;
        std::wstring error;
        // Here "-" is kept, because it is read as standard input; only an empty result is refused.
        if (from.empty()) return ReportUsageError(syntax, UsageProblem::BadValue, args.Value(L"from"), L"not a path");
        if (!ReadFileBytes(from, bytes, error))
            return ReportUnusable((from == L"-" ? std::wstring(L"standard input") : from) + L": " + error);
        for (const std::wstring& line : Lines(bytes))
            if (!AddPath(syntax, line, list)) return kExitUsage;
    }
    if (recurse) {
        const std::wstring folder = AbsolutePath(args.Value(L"recurse"));
        if (folder.empty() || folder == L"-")
            return ReportUsageError(syntax, UsageProblem::BadValue, args.Value(L"recurse"), L"not a folder");
        FolderWalkResult walk = WalkFolder(folder, extensions);
        // Walked files follow the operands and the --from lines, which keeps the documented order.
        list.Paths.insert(list.Paths.end(), walk.Files.begin(), walk.Files.end());
        for (const UnreadableFolder& unreadable : walk.Unreadable)
            list.UnreadableFolders.push_back(unreadable.Path + L": cannot be read: " +
                                             SystemErrorText(unreadable.Error));
    }
    return kExitOk;
}

}  // namespace appatlas
