/*
 * Holds one result row as cells keyed by column index into a shared ColumnList, and writes the
 * present cells as JSON members. Set finds the column by comparing name contents with strcmp, then
 * replaces any earlier value and its kind. Absent columns are simply missing from the map; At
 * returns null for them.
 */
#include "output/Row.h"

#include "output/JsonWriter.h"

#include <cstring>
#include <stdexcept>

namespace appatlas {

CellValue& Row::Cell(const char* column)
{
    // Linear search; if the list holds a name twice, the first match wins.
    for (size_t i = 0; i < columns_->size(); ++i)
        if (std::strcmp((*columns_)[i], column) == 0) return cells_[i];
    // Naming a column that is not in the list is a programming error rather than bad data, hence
    // logic_error.
    throw std::logic_error(std::string("no column ") + column);
}

Row& Row::Set(const char* column, const std::wstring& text)
{
    CellValue& cell = Cell(column);
    // Only the field for the new kind is written. Other fields keep stale values, but they are
    // ignored because Type decides which one is read.
    cell.Type = CellValue::Kind::Text;
    cell.Text = text;
    return *this;
}

Row& Row::Set(const char* column, long long number)
{
    CellValue& cell = Cell(column);
    cell.Type = CellValue::Kind::Number;
    cell.Number = number;
    return *this;
}

Row& Row::Set(const char* column, bool boolean)
{
    CellValue& cell = Cell(column);
    cell.Type = CellValue::Kind::Boolean;
    cell.Boolean = boolean;
    return *this;
}

const CellValue* Row::At(size_t i) const
{
    const auto it = cells_.find(i);
    return it == cells_.end() ? nullptr : &it->second;
}

void WriteRowMembers(JsonWriter& json, const Row& row)
{
    for (size_t i = 0; i < row.Columns().size(); ++i) {
        const CellValue* cell = row.At(i);
        // Absent cells are left out of the object entirely rather than written as null.
        if (cell == nullptr) continue;
        json.Key(row.Columns()[i]);
        switch (cell->Type) {
        case CellValue::Kind::Text: json.String(cell->Text); break;
        case CellValue::Kind::Number: json.Number(cell->Number); break;
        case CellValue::Kind::Boolean: json.Bool(cell->Boolean); break;
        }
    }
}

}  // namespace appatlas
