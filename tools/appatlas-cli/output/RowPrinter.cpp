/*
 * Prints result rows as JSON Lines or CSV; for the Text format, Print writes nothing. PrintRaw
 * switches stdout to binary mode only for the duration of the write.
 */
#include "output/RowPrinter.h"

#include "output/CsvWriter.h"
#include "output/JsonWriter.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace appatlas {

void PrintRaw(const std::string& bytes)
{
    // Flushes text already buffered, so it is still written in text mode before the switch.
    fflush(stdout);
    const int mode = _setmode(_fileno(stdout), _O_BINARY);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
    // _setmode returns the previous mode, which is restored unless the switch failed.
    if (mode != -1) _setmode(_fileno(stdout), mode);
}

void RowPrinter::Print(const Row& row)
{
    if (format_ == OutputFormat::Json) {
        JsonWriter line;
        line.BeginObject();
        WriteRowMembers(line, row);
        PrintJson(line.EndObject());
    } else if (format_ == OutputFormat::Csv) {
        // The header goes out together with the first row, so a command that prints no rows prints
        // no header either.
        std::string text = headerDone_ ? std::string() : CsvHeader(columns_);
        headerDone_ = true;
        PrintRaw(text + CsvRecord(row));
    }
}

}  // namespace appatlas
