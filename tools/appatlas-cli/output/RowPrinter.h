#pragma once
#include "output/Row.h"

namespace appatlas {

// How a command that prints rows prints them.
enum class OutputFormat { Text, Json, Csv };

// Prints rows as JSON Lines (one object a line) or CSV (the header before
// the first row); the text form is each command's own.
class RowPrinter {
public:
    RowPrinter(OutputFormat format, const ColumnList& columns) : format_(format), columns_(columns) {}
    void Print(const Row& row);

private:
    OutputFormat format_;
    const ColumnList& columns_;
    bool headerDone_ = false;
};

// Writes bytes to stdout unchanged: CSV carries its own CR LF, which the
// text mode of stdout would double.
void PrintRaw(const std::string& bytes);

}  // namespace appatlas
