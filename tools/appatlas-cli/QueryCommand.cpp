/*
 * Implements the query command. Each PATH operand is looked up through the product module's query
 * object, and its library record is printed either as indented text lines or as one JSON object
 * per path. RunQuery parses the options and opens the library once. It then queries, prints and
 * frees one record per path in turn. WriteRecordMembers supplies the record's JSON members and is
 * also used by the scan command. A path the library does not know is still printed, marked as not
 * in the library, but it turns the exit code into a failure.
 */
#include "CommandOptions.h"
#include "Commands.h"
#include "Console.h"
#include "JsonWriter.h"
#include "QueryObject.h"

namespace appatlas {

namespace {

const CommandSyntax kSyntax = {L"query", true, CommandSyntax::kSomeOperands, L"PATH"};

// A null info means the lookup gave no record, so only the "not in library" line follows the path.
void PrintText(const std::wstring& path, const ProcessLibInfo* info)
{
    Out(path + L"\n");
    if (info == nullptr) {
        Out(L"  not in library\n");
        return;
    }
    const auto line = [](const wchar_t* name, const std::wstring& value) {
        Out(std::wstring(L"  ") + name + L": " + value + L"\n");
    };
    line(L"Id", std::to_wstring(info->Id));
    line(L"Name", info->Name);
    line(L"DisplayName", info->DisplayName);
    line(L"Description", info->Description);
    line(L"Path", info->Path);
    line(L"CompanyName", info->CompanyName);
    line(L"SignName", info->SignName);
    line(L"SoftId", info->SoftId);
    line(L"ProcessType", std::to_wstring(info->ProcessType));
    line(L"CanClose", std::to_wstring(info->CanClose));
}

}  // namespace

void WriteRecordMembers(JsonWriter& json, const ProcessLibInfo* info)
{
    // "found" is always written, and it is the only member when there is no record, so a reader of
    // the JSON can tell the two shapes apart by it.
    json.Member("found", info != nullptr);
    if (info == nullptr) return;
    json.Member("Id", info->Id)
        .Member("Name", info->Name)
        .Member("DisplayName", info->DisplayName)
        .Member("Description", info->Description)
        .Member("Path", info->Path)
        .Member("CompanyName", info->CompanyName)
        .Member("SignName", info->SignName)
        .Member("SoftId", info->SoftId)
        .Member("ProcessType", info->ProcessType)
        .Member("CanClose", info->CanClose);
}

int RunQuery(const Arguments& args)
{
    CommandOptions options;
    if (!ParseCommandOptions(args, kSyntax, options)) return kExitUsage;
    const bool json = options.Json;
    const QueryObject query;
    if (!query.Open(options.Library)) return kExitFailure;

    int exitCode = kExitOk;
    for (const std::wstring& path : options.Operands) {
        ProcessLibInfo* info = nullptr;
        // Any result other than APPATLAS_KNOWN counts as no record. info is cleared so that
        // neither printing nor freeing uses whatever the call left in it.
        if (query->QueryProcessInfo(path.c_str(), &info) != APPATLAS_KNOWN) {
            info = nullptr;
            // The failure sticks for the rest of the run even if later paths are known, and every
            // remaining path is still printed.
            exitCode = kExitFailure;
        }
        // One line per path, so that a reader can follow a long run.
        if (json) {
            JsonWriter line;
            line.BeginObject().Member("path", path);
            WriteRecordMembers(line, info);
            PrintJson(line.EndObject());
        } else {
            PrintText(path, info);
        }
        // A record is freed through the same query object only after it has been printed, and only
        // when one was kept.
        if (info != nullptr) query->FreeProcessInfo(info);
    }
    return exitCode;
}

}  // namespace appatlas
