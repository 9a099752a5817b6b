#include "output/RecordFields.h"

namespace appatlas {

const RecordField kRecordFields[11] = {
    {"Id", &ProcessLibInfo::Id, nullptr},
    {"Name", nullptr, &ProcessLibInfo::Name},
    {"DisplayName", nullptr, &ProcessLibInfo::DisplayName},
    {"Description", nullptr, &ProcessLibInfo::Description},
    {"Path", nullptr, &ProcessLibInfo::Path},
    {"Reserved", &ProcessLibInfo::Reserved, nullptr},
    {"CompanyName", nullptr, &ProcessLibInfo::CompanyName},
    {"SignName", nullptr, &ProcessLibInfo::SignName},
    {"SoftId", nullptr, &ProcessLibInfo::SoftId},
    {"ProcessType", &ProcessLibInfo::ProcessType, nullptr},
    {"CanClose", &ProcessLibInfo::CanClose, nullptr},
};

ColumnList WithRecordColumns(ColumnList names)
{
    for (const RecordField& field : kRecordFields) names.push_back(field.Name);
    return names;
}

void SetRecordCells(Row& row, const ProcessLibInfo& info)
{
    for (const RecordField& field : kRecordFields) {
        if (field.Number != nullptr)
            row.Set(field.Name, info.*field.Number);
        else
            row.Set(field.Name, std::wstring(info.*field.Text != nullptr ? info.*field.Text : L""));
    }
}

std::wstring RecordFieldText(const RecordField& field, const ProcessLibInfo& info)
{
    if (field.Number != nullptr) return std::to_wstring(info.*field.Number);
    return info.*field.Text != nullptr ? info.*field.Text : L"";
}

}  // namespace appatlas
