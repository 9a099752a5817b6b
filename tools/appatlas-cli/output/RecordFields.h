#pragma once
#include "output/Row.h"

#include <appatlas.h>

namespace appatlas {

// The fields of ProcessLibInfo, named as the public header names them and in
// its order: the one list behind every form in which the tool prints a
// record (text lines, JSON members, CSV columns).
struct RecordField {
    const char* Name;
    int ProcessLibInfo::*Number;           // set for the integer fields
    const wchar_t* ProcessLibInfo::*Text;  // set for the text fields
};
extern const RecordField kRecordFields[11];

// names followed by the record's field names.
ColumnList WithRecordColumns(ColumnList names);

// Sets the record's fields in row.
void SetRecordCells(Row& row, const ProcessLibInfo& info);

// The field's value as text ("7", "Notepad").
std::wstring RecordFieldText(const RecordField& field, const ProcessLibInfo& info);

}  // namespace appatlas
