/*
 * Compares two libraries and prints what changed, either as text or as rows for JSON and CSV.
 * ReportChanges picks the format, resolves both operands, refuses standard input for both, loads
 * each one through ReadLibraryInput and passes the two stores to CompareLibraries. PrintText
 * builds the text form with counts for each section; the JSON and CSV forms share ChangeRows,
 * which flattens the program and table changes into rows of kChangeColumns.
 */
#include "commands/ChangesReport.h"

#include "authoring/LibraryChanges.h"
#include "authoring/LibraryInput.h"
#include "commands/OutputFile.h"
#include "output/Console.h"
#include "output/JsonWriter.h"
#include "output/QuotedText.h"
#include "system/FileBytes.h"

namespace appatlas {

namespace {

// The columns of --json's Changes and of --csv: one row per program added
// or removed, per field of a program changed, and per table entry.
const ColumnList kChangeColumns = {"Section", "Change", "Id",  "Name",    "DisplayName", "Description",
                                   "Field",   "Old",    "OldText", "New", "NewText"};

// A number field that names a table entry also shows that entry's quoted text, and -1 shows as
// "(none)". For example, a path id of 12 prints as 12 followed by the quoted path text.
std::wstring ValueText(const FieldChange& field, const FieldValue& value)
{
    if (!value.IsNumber) return Quoted(value.Text);
    std::wstring text = std::to_wstring(value.Number);
    if (field.NamesTable) text += L" " + (value.Number == -1 ? std::wstring(L"(none)") : Quoted(value.Text));
    return text;
}

// Rows split the same way: the number or the text goes in the value column, and the named entry's
// text goes in its own column only when the field names a table.
void SetValue(Row& row, const char* column, const char* textColumn, const FieldChange& field, const FieldValue& value)
{
    if (value.IsNumber)
        row.Set(column, (long long)value.Number);
    else
        row.Set(column, value.Text);
    if (field.NamesTable) row.Set(textColumn, value.Text);
}

std::vector<Row> ChangeRows(const LibraryChanges& changes)
{
    std::vector<Row> rows;
    for (const ProgramChange& program : changes.Programs) {
        const ProcessItem& item = *program.Item;
        // Builds the program's identifying columns afresh for each of its rows, so every row
        // carries Id, Name, DisplayName and Description.
        auto base = [&]() {
            Row row(kChangeColumns);
            row.Set("Section", L"Programs")
                .Set("Change", DescribeChangeKind(program.Kind))
                .Set("Id", program.Id)
                .Set("Name", std::wstring(item.Name))
                .Set("DisplayName", std::wstring(item.DisplayName))
                .Set("Description", std::wstring(item.Description));
            return row;
        };
        // An added or removed program gets one row of its own plus one row for each listed field.
        // A changed program gets only field rows, so a changed program with no fields listed gives
        // no rows.
        if (program.Kind != ChangeKind::Changed) rows.push_back(base());
        for (const FieldChange& field : program.Fields) {
            Row row = base();
            row.Set("Field", field.Field);
            SetValue(row, "Old", "OldText", field, field.Old);
            SetValue(row, "New", "NewText", field, field.New);
            rows.push_back(row);
        }
    }
    for (const LibraryTable table : kLibraryTables) {
        for (const EntryChange& entry : changes.Entries[size_t(table)]) {
            Row row(kChangeColumns);
            row.Set("Section", LibraryTableName(table)).Set("Change", DescribeChangeKind(entry.Kind)).Set("Id", entry.Id);
            // An added entry has no old text and a removed entry has no new text, so that column
            // stays unset.
            if (entry.Kind != ChangeKind::Added) row.Set("Old", entry.Old);
            if (entry.Kind != ChangeKind::Removed) row.Set("New", entry.New);
            rows.push_back(row);
        }
    }
    return rows;
}

template <typename Change>
std::wstring Counts(const std::vector<Change>& changes)
{
    size_t count[3] = {0, 0, 0};
    // Counts by the numeric value of each kind, and the three slots are read back as added,
    // removed and changed in that order.
    for (const Change& change : changes) ++count[size_t(change.Kind)];
    // An empty list prints "no changes" instead of three zero counts.
    if (changes.empty()) return L"no changes";
    return std::to_wstring(count[0]) + L" added, " + std::to_wstring(count[1]) + L" removed, " +
        std::to_wstring(count[2]) + L" changed";
}

void PrintText(const std::wstring& older, const std::wstring& newer, const LibraryChanges& changes)
{
    std::wstring text = L"Old: " + older + L"\nNew: " + newer + L"\nPrograms: " + Counts(changes.Programs) + L"\n";
    for (const ProgramChange& program : changes.Programs) {
        const ProcessItem& item = *program.Item;
        text += std::wstring(L"  ") + DescribeChangeKind(program.Kind) + L" " + std::to_wstring(program.Id) + L" " +
            std::wstring(item.Name) + L" " + Quoted(item.DisplayName) + L": " + std::wstring(item.Description) + L"\n";
        for (const FieldChange& field : program.Fields)
            text += std::wstring(L"    ") + field.Field + L": " + ValueText(field, field.Old) + L" -> " +
                ValueText(field, field.New) + L"\n";
    }
    for (const LibraryTable table : kLibraryTables) {
        const std::vector<EntryChange>& entries = changes.Entries[size_t(table)];
        text += std::wstring(LibraryTableName(table)) + L": " + Counts(entries) + L"\n";
        for (const EntryChange& entry : entries) {
            text += std::wstring(L"  ") + DescribeChangeKind(entry.Kind) + L" " + std::to_wstring(entry.Id) + L": " +
                (entry.Kind == ChangeKind::Added     ? Quoted(entry.New)
                 : entry.Kind == ChangeKind::Removed ? Quoted(entry.Old)
                                                     : Quoted(entry.Old) + L" -> " + Quoted(entry.New)) +
                L"\n";
        }
    }
    Out(text);
}

}  // namespace

int ReportChanges(const CommandSyntax& syntax, const ParsedArguments& args, const std::wstring& oldOperand,
                  const std::wstring& newOperand)
{
    OutputFormat format;
    if (!ChooseFormat(syntax, args, format)) return kExitUsage;
    std::wstring paths[2];
    if (!ChooseInputFile(syntax, oldOperand, paths[0]) || !ChooseInputFile(syntax, newOperand, paths[1]))
        return kExitUsage;
    // Standard input can be read only once, so at most one operand may be "-".
    if (IsStandardStream(paths[0]) && IsStandardStream(paths[1]))
        return ReportUsageError(syntax, UsageProblem::Conflict, L"- as OLD and - as NEW");

    LibraryInput libraries[2];
    for (size_t i = 0; i < 2; ++i) {
        std::wstring error;
        // The first operand that does not load stops the command with exit 3, before anything is
        // compared or printed.
        if (!ReadLibraryInput(paths[i], libraries[i], error))
            return ReportUnusable(FileName(paths[i], false) + L": " + error);
    }
    const LibraryChanges changes = CompareLibraries(*libraries[0].Store, *libraries[1].Store);
    const std::wstring older = FileName(paths[0], false), newer = FileName(paths[1], false);
    if (format == OutputFormat::Text) {
        PrintText(older, newer, changes);
    } else if (format == OutputFormat::Json) {
        JsonWriter out;
        // JSON puts the same rows that CSV prints into a Changes array, beside the Old and New
        // file names.
        out.BeginObject().Member("Old", older).Member("New", newer).Key("Changes").BeginArray();
        for (const Row& row : ChangeRows(changes)) {
            out.BeginObject();
            WriteRowMembers(out, row);
            out.EndObject();
        }
        PrintJson(out.EndArray().EndObject());
    } else {
        // Only Csv reaches this branch, since ChooseFormat gives one of three forms and the other
        // two are handled above.
        RowPrinter printer(format, kChangeColumns);
        for (const Row& row : ChangeRows(changes)) printer.Print(row);
    }
    return kExitOk;
}

}  // namespace appatlas
