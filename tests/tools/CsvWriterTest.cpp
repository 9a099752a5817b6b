// CSV as a spreadsheet reads it, and rows that only carry their own columns.

#include "output/CsvWriter.h"
#include "output/JsonWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace appatlas {

namespace {

// The path holds a comma and the display name holds quotes and a CR LF, so both fields are wrapped
// in quotes and inner quotes are doubled. The boolean and the integer go out bare.
TEST(CsvWriter, QuotesWhatRfc4180AsksAndEndsRecordsWithCrLf)
{
    const ColumnList columns = {"ExePath", "Found", "Id", "DisplayName"};
    EXPECT_EQ("ExePath,Found,Id,DisplayName\r\n", CsvHeader(columns));
    Row row(columns);
    row.Set("ExePath", L"C:\\a, b\\x.exe").Set("Found", true).Set("Id", 7).Set("DisplayName", L"Say \"hi\"\r\nthere");
    EXPECT_EQ("\"C:\\a, b\\x.exe\",true,7,\"Say \"\"hi\"\"\r\nthere\"\r\n", CsvRecord(row));

    Row sparse(columns);
    sparse.Set("ExePath", L"plain").Set("Found", false);
    // Columns that were never set still keep their place as empty fields, so every record has the
    // header's four columns.
    EXPECT_EQ("plain,false,,\r\n", CsvRecord(sparse));
    // Wide text is written as UTF-8, so é becomes the bytes C3 A9, and the comma still forces
    // quoting.
    EXPECT_EQ("\"\xC3\xA9,\"", CsvField(L"\u00e9,"));
}

TEST(CsvWriter, TheSameColumnsNameTheJsonMembersAndNoOthersAreAccepted)
{
    const ColumnList columns = {"ExePath", "Found", "Id"};
    Row row(columns);
    row.Set("Id", 3).Set("ExePath", L"x");
    JsonWriter json;
    json.BeginObject();
    WriteRowMembers(json, row);
    // Members follow the column order, not the order of the Set calls, and the unset Found column
    // is left out entirely.
    EXPECT_EQ("{\"ExePath\":\"x\",\"Id\":3}", json.EndObject().Text());
    // Column names match case-sensitively, and a name outside the row's columns throws instead of
    // being added.
    EXPECT_THROW(row.Set("exePath", L"y"), std::logic_error);
}

}  // namespace

}  // namespace appatlas
