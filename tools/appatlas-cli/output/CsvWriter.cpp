/*
 * Formats rows as RFC 4180 CSV lines in UTF-8. The header is built from the column list, and each
 * record from the row's cells in column order.
 */
#include "output/CsvWriter.h"

#include "output/Console.h"

#include <cstring>

namespace appatlas {

std::string CsvField(const std::wstring& text)
{
    // Fields with no comma, quote, CR or LF pass through unquoted. For example, a,b becomes "a,b"
    // and say "hi" becomes "say ""hi""".
    if (text.find_first_of(L",\"\r\n") == std::wstring::npos) return ToUtf8(text);
    std::string quoted = "\"";
    // Scanning the UTF-8 bytes is sound because a quote byte never occurs inside a multi-byte
    // sequence.
    for (const char c : ToUtf8(text)) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvHeader(const ColumnList& columns)
{
    std::string line;
    for (size_t i = 0; i < columns.size(); ++i) {
        const char* name = columns[i];
        line += (i ? "," : "") + CsvField(std::wstring(name, name + std::strlen(name)));
    }
    return line + "\r\n";
}

std::string CsvRecord(const Row& row)
{
    std::string line;
    for (size_t i = 0; i < row.Columns().size(); ++i) {
        if (i) line += ',';
        const CellValue* cell = row.At(i);
        // An absent cell leaves an empty field but still gets its comma, so every record has as
        // many fields as the header.
        if (cell == nullptr) continue;
        switch (cell->Type) {
        case CellValue::Kind::Text: line += CsvField(cell->Text); break;
        case CellValue::Kind::Number: line += std::to_string(cell->Number); break;
        case CellValue::Kind::Boolean: line += cell->Boolean ? "true" : "false"; break;
        }
    }
    return line + "\r\n";
}

}  // namespace appatlas
