/*
 * Reports what a data file holds, stopping at the first problem: header fields, then the compat
 * level, the payload and finally the loaded library's counts. Inspect gathers whatever it got
 * before the failure into an Inspection, and Report prints that partial result before giving the
 * error. The error goes to stderr with exit code kExitFailure; in JSON it is also a member of the
 * object.
 */
#include "CommandOptions.h"
#include "Commands.h"
#include "Console.h"
#include "JsonWriter.h"

#include "environment/TextUtils.h"
#include "library/LibraryFile.h"
#include "library/ProcessLibData.h"

#include <cstdio>
#include <vector>

namespace appatlas {

namespace {

const CommandSyntax kSyntax = {L"inspect", false, CommandSyntax::kOneOperand, L"IN.dat"};

// What inspect found, in the order it found it; error is empty on success.
struct Inspection {
    std::vector<std::pair<const char*, std::wstring>> header;
    std::vector<std::pair<const char*, long long>> library;
    std::wstring error;
};

// In JSON only non-empty sections are written. In text the header lines come before the library
// lines.
int Report(const std::wstring& input, const Inspection& result, bool json)
{
    if (json) {
        JsonWriter out;
        out.BeginObject().Member("file", input);
        if (!result.header.empty()) {
            out.Key("header").BeginObject();
            for (const auto& field : result.header) out.Member(field.first, field.second);
            out.EndObject();
        }
        if (!result.library.empty()) {
            out.Key("library").BeginObject();
            for (const auto& field : result.library) out.Member(field.first, field.second);
            out.EndObject();
        }
        if (!result.error.empty()) out.Member("error", result.error);
        PrintJson(out.EndObject());
    } else {
        for (const auto& field : result.header) Out(Utf8ToWideOrEmpty(field.first) + L": " + field.second + L"\n");
        for (const auto& field : result.library)
            Out(Utf8ToWideOrEmpty(field.first) + L": " + std::to_wstring(field.second) + L"\n");
    }
    if (result.error.empty()) return kExitOk;
    Err(L"appatlas-cli: " + input + L": " + result.error + L"\n");
    return kExitFailure;
}

Inspection Inspect(const std::wstring& input)
{
    Inspection result;
    LibraryFileHeader header;
    const HeaderVerdict verdict = InspectLibraryFileHeader(input, header);
    // These three verdicts stop before any header fields were read, so only the error is reported.
    if (verdict == HeaderVerdict::CannotOpen || verdict == HeaderVerdict::TooSmall ||
        verdict == HeaderVerdict::ShortHeaderRead) {
        result.error = DescribeHeaderVerdict(verdict);
        return result;
    }
    result.header = {
        {"Magic", Hex(header.Magic)},
        {"CompatLevel", std::to_wstring(header.CompatLevel)},
        {"FileSize", std::to_wstring(header.FileSize)},
        {"DataOffset", std::to_wstring(header.DataOffset)},
        {"DataLength", std::to_wstring(header.DataLength)},
        {"ScrambleMethod", std::to_wstring(header.ScrambleMethod)},
        {"ScrambleKey", Hex(header.ScrambleKey)},
    };
    // Other invalid verdicts still show the header fields that were read.
    if (verdict != HeaderVerdict::Valid) {
        result.error = DescribeHeaderVerdict(verdict);
        return result;
    }
    if (header.CompatLevel > kMaxCompatLevel) {
        result.error = L"CompatLevel " + std::to_wstring(header.CompatLevel) +
            L" is newer than this module loads (at most " + std::to_wstring(kMaxCompatLevel) + L")";
        return result;
    }
    VqDatLibContent content;
    if (ReadLibraryFile(input, content) != kLibraryFileAccepted) {
        result.error =
            L"payload cannot be read (ScrambleMethod " + std::to_wstring(header.ScrambleMethod) + L" is not 1)";
        return result;
    }
    ProcessLibData store;
    if (store.LoadFromText(content.Text.get(), content.TextLength) != ProcessLibData::kLoaded) {
        result.error = L"library does not load: " + store.LoadFailure();
        return result;
    }

    // upper_bound jumps past every item with the current name, so names a, a, b give 2 groups and
    // 3 items.
    size_t groups = 0;
    for (auto it = store.ItemsByName.begin(); it != store.ItemsByName.end();
         it = store.ItemsByName.upper_bound(it->first))
        ++groups;
    result.library = {
        {"Paths", (long long)store.Paths.size()},         {"CompanyNames", (long long)store.CompanyNames.size()},
        {"SignNames", (long long)store.SignNames.size()}, {"Groups", (long long)groups},
        {"Items", (long long)store.ItemsByName.size()},   {"MaxPathId", store.MaxPathId},
        {"MaxCompanyNameId", store.MaxCompanyNameId},     {"MaxSignNameId", store.MaxSignNameId},
        {"MaxProcessItemId", store.MaxProcessItemId},
    };
    return result;
}

}  // namespace

int RunInspect(const Arguments& args)
{
    CommandOptions options;
    if (!ParseCommandOptions(args, kSyntax, options)) return kExitUsage;
    return Report(options.Operands[0], Inspect(options.Operands[0]), options.Json);
}

}  // namespace appatlas
