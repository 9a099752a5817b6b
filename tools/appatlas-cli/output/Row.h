#pragma once
#include <map>
#include <string>
#include <vector>

namespace appatlas {

// The columns of one kind of result row, in order. The same list names the
// members of its JSON objects and the header of its CSV, so the two forms
// cannot drift apart.
using ColumnList = std::vector<const char*>;

// One value of a row: text, a number or a boolean.
struct CellValue {
    enum class Kind { Text, Number, Boolean } Type = Kind::Text;
    std::wstring Text;
    long long Number = 0;
    bool Boolean = false;
};

// One result row: values by column, any of them absent. Setting a column
// that the list does not name throws std::logic_error, so a row cannot
// carry a key its table does not have.
class Row {
public:
    // columns must outlive the row.
    explicit Row(const ColumnList& columns) : columns_(&columns) {}

    Row& Set(const char* column, const std::wstring& text);
    Row& Set(const char* column, const wchar_t* text) { return Set(column, std::wstring(text)); }
    Row& Set(const char* column, long long number);
    Row& Set(const char* column, int number) { return Set(column, (long long)number); }
    Row& Set(const char* column, unsigned long number) { return Set(column, (long long)number); }
    Row& Set(const char* column, bool boolean);

    const ColumnList& Columns() const { return *columns_; }
    // The value of column i of the list, or null when it is absent.
    const CellValue* At(size_t i) const;

private:
    CellValue& Cell(const char* column);

    const ColumnList* columns_;
    std::map<size_t, CellValue> cells_;
};

class JsonWriter;
// The row's present values as members of the enclosing JSON object, in
// column order.
void WriteRowMembers(JsonWriter& json, const Row& row);

}  // namespace appatlas
