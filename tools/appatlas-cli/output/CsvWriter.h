#pragma once
#include "output/Row.h"

#include <string>

namespace appatlas {

// CSV as RFC 4180 has it: a header row of the column names, then one record
// per row; a field is quoted when it holds a comma, a quote, CR or LF (a
// quote doubled inside); records end in CR LF. Absent values are empty
// fields, booleans "true"/"false". UTF-8 text.
std::string CsvHeader(const ColumnList& columns);
std::string CsvRecord(const Row& row);
std::string CsvField(const std::wstring& text);

}  // namespace appatlas
