/*
 * Fills result rows from a ProcessLibInfo by walking kRecordFields. Each entry gives a column name
 * and a member pointer to either a text or an integer field.
 */
#include "output/RecordFields.h"

#include "query/RecordFields.h"

namespace appatlas {

ColumnList WithRecordColumns(ColumnList names)
{
    for (const RecordField& field : kRecordFields) names.push_back(field.Name);
    return names;
}

void SetRecordCells(Row& row, const ProcessLibInfo& info)
{
    for (const RecordField& field : kRecordFields) {
        // A null text member becomes an empty string, so every record field is set in the row.
        if (field.IsText())
            row.Set(field.Name, std::wstring(info.*field.InfoText != nullptr ? info.*field.InfoText : L""));
        else
            row.Set(field.Name, info.*field.InfoInteger);
    }
}

}  // namespace appatlas
