/*
 * Reads one data file, or standard input spooled to a file, with CheckLibraryFile at Load depth.
 * It prints the header numbers and, when a store was built, counts of what the library holds. The
 * numbers are gathered into Field lists first, so JSON and text show the same values, and
 * hexadecimal fields also get a text form. Output is printed even for a file that does not load,
 * and then the reason is reported; the exit is kExitOk only for a Usable verdict.
 */
#include "commands/Command.h"
#include "diagnosis/LibraryFileCheck.h"
#include "output/Console.h"
#include "output/JsonWriter.h"
#include "system/AbsolutePath.h"
#include "system/SpooledInput.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace appatlas {

namespace {

// A named number of the inspection, with the hexadecimal text people read
// it as where there is one.
struct Field {
    const char* Name;
    long long Value;
    // When true, FieldText shows the value through Hex instead of in decimal.
    bool Hex;
};

std::vector<Field> HeaderFields(const LibraryFileHeader& header)
{
    // Only Magic and ScrambleKey are shown in hexadecimal.
    return {{"Magic", header.Magic, true},
            {"CompatLevel", header.CompatLevel, false},
            {"FileSize", header.FileSize, false},
            {"DataOffset", header.DataOffset, false},
            {"DataLength", header.DataLength, false},
            {"ScrambleMethod", header.ScrambleMethod, false},
            {"ScrambleKey", header.ScrambleKey, true}};
}

std::vector<Field> ContentFields(const ProcessLibData& store)
{
    // ItemsByName is sorted by name, so upper_bound skips all items that share the current name
    // and groups counts distinct names. For example, names a, a, b give 2 groups and 3 items.
    size_t groups = 0;
    for (auto it = store.ItemsByName().begin(); it != store.ItemsByName().end();
         it = store.ItemsByName().upper_bound(it->first))
        ++groups;
    return {{"Paths", (long long)store.Paths().size(), false},
            {"CompanyNames", (long long)store.CompanyNames().size(), false},
            {"SignNames", (long long)store.SignNames().size(), false},
            {"Groups", (long long)groups, false},
            {"Items", (long long)store.ItemsByName().size(), false},
            {"MaxPathId", store.MaxPathId(), false},
            {"MaxCompanyNameId", store.MaxCompanyNameId(), false},
            {"MaxSignNameId", store.MaxSignNameId(), false},
            {"MaxProcessItemId", store.MaxProcessItemId(), false}};
}

std::wstring Wide(const char* text)
{
    // Each char becomes one wchar_t, which suits the ASCII field names passed here.
    return std::wstring(text, text + strlen(text));
}

std::wstring FieldText(const Field& field)
{
    return field.Hex ? Hex((unsigned long)field.Value) : std::to_wstring(field.Value);
}

void WriteFields(JsonWriter& json, const char* key, const std::vector<Field>& fields)
{
    json.Key(key).BeginObject();
    for (const Field& field : fields) {
        json.Member(field.Name, field.Value);
        // A hexadecimal field gets a second member named with a "Text" suffix, for example Magic
        // and MagicText.
        if (field.Hex) json.Member((std::string(field.Name) + "Text").c_str(), FieldText(field));
    }
    json.EndObject();
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    // An operand that AbsolutePath cannot resolve is a usage error, not an unusable file.
    const std::wstring absolute = AbsolutePath(args.Operands[0]);
    if (absolute.empty()) return ReportUsageError(syntax, UsageProblem::BadValue, args.Operands[0], L"not a path");
    const SpooledInput spooled(absolute);
    const std::wstring& input = spooled.Name();
    // SpooledInput leaves Path empty when it could not provide the file; Name is what messages
    // show.
    if (spooled.Path().empty()) return ReportUnusable(input + L": " + spooled.Error());
    LibraryFileCheck check = CheckLibraryFile(spooled.Path(), CheckDepth::Load);
    std::vector<Field> header, contents;
    // The header is listed only when it was read and the verdict is not XmlNotDataFile.
    if (check.HeaderRead && check.Verdict != LibraryVerdict::XmlNotDataFile) header = HeaderFields(check.Fields);
    // The contents are listed whenever a store exists, whatever the verdict.
    if (check.Store) contents = ContentFields(*check.Store);
    const bool usable = check.Verdict == LibraryVerdict::Usable;

    if (args.Has(L"json")) {
        JsonWriter out;
        out.BeginObject().Member("Library", input).Member("Loads", usable);
        if (!header.empty()) WriteFields(out, "Header", header);
        if (!contents.empty()) WriteFields(out, "Contents", contents);
        // Error appears only when the file does not load, with the same text the final report
        // uses.
        if (!usable) out.Member("Error", DescribeLibraryVerdict(check));
        PrintJson(out.EndObject());
    } else {
        Out(L"Library: " + input + L"\n");
        for (const Field& field : header) Out(Wide(field.Name) + L": " + FieldText(field) + L"\n");
        for (const Field& field : contents) Out(Wide(field.Name) + L": " + FieldText(field) + L"\n");
    }
    // The failure report comes after the output, so a file that does not load still shows its
    // header and contents.
    if (usable) return kExitOk;
    return ReportUnusable(input + L": " + DescribeLibraryVerdict(check));
}

}  // namespace

// Takes exactly one operand.
const Command kInspectCommand = {
    {L"inspect",
     L"IN.dat",
     1,
     1,
     {kJsonOption},
     L"Print the header of a data file and what its library holds. Where the module does not load it,\n"
     L"the reason. The file is read with the module's own header tests, reader and store; - reads standard input.",
     nullptr},
    Run};

}  // namespace appatlas
