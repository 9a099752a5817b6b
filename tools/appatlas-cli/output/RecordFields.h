#pragma once
#include "output/Row.h"

#include <appatlas.h>

namespace appatlas {

// The record's fields are the module's own list (query/RecordFields.h),
// named as the public header names them and in its order: the one list
// behind every form in which the tool prints a record (text lines, JSON
// members, CSV columns).

// names followed by the record's field names.
ColumnList WithRecordColumns(ColumnList names);

// Sets the record's fields in row.
void SetRecordCells(Row& row, const ProcessLibInfo& info);

}  // namespace appatlas
