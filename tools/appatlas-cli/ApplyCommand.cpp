/*
 * Applies an update file by loading appatlas.dll beside this tool, creating an IUpdateHelper
 * through its CreateUpdateHelper export, and calling ApplyUpdate with the update's path. The
 * returned HRESULT is reported as hex plus a readable meaning, either as one JSON object on stdout
 * or as one text line. On failure the text line goes to stderr. The exit code is kExitOk only when
 * the result is exactly S_OK. The helper is declared after the module object, so its Release runs
 * while that object still exists.
 */
#include "CommandOptions.h"
#include "Commands.h"
#include "Console.h"
#include "FileBytes.h"
#include "JsonWriter.h"
#include "ProductModule.h"

#include <appatlas.h>

#include <windows.h>

#include <cstdio>

namespace appatlas {

namespace {

// No --library, and exactly one operand, the update file.
const CommandSyntax kSyntax = {L"apply", false, CommandSyntax::kOneOperand, L"UPDATE.upd"};

// Holds the one reference the factory hands out.
class HelperReference {
public:
    // A null helper is allowed; the destructor then releases nothing.
    explicit HelperReference(IUpdateHelper* helper) : helper_(helper) {}
    ~HelperReference()
    {
        if (helper_ != nullptr) helper_->Release();
    }
    HelperReference(const HelperReference&) = delete;
    HelperReference& operator=(const HelperReference&) = delete;
    IUpdateHelper* operator->() const { return helper_; }

private:
    IUpdateHelper* helper_;
};

// Known codes get fixed texts. Any other Win32-facility code is turned back into its Win32 error
// and described by the system. Everything else becomes "failure".
std::wstring Meaning(HRESULT code)
{
    switch (code) {
    case S_OK: return L"the data file now holds the updated library";
    case HRESULT_FROM_WIN32(ERROR_FILE_INVALID): return L"the update file's name does not begin with \"appatlas\"";
    case HRESULT_FROM_WIN32(ERROR_BAD_FORMAT):
        return L"the update file cannot be read, does not fit the current data file, or does not yield a data file";
    case E_OUTOFMEMORY: return L"the current data file is empty, or memory ran out";
    case E_INVALIDARG: return L"invalid argument";
    }
    if (HRESULT_FACILITY(code) == FACILITY_WIN32) return SystemErrorText(HRESULT_CODE(code));
    return L"failure";
}

}  // namespace

int RunApply(const Arguments& args)
{
    CommandOptions options;
    if (!ParseCommandOptions(args, kSyntax, options)) return kExitUsage;
    const std::wstring& update = options.Operands[0];
    const ProductModule module;
    const auto create = module.Export<PFN_APPATLAS_CREATE_UPDATE_HELPER>("CreateUpdateHelper");
    if (create == nullptr) {
        Err(L"appatlas-cli: cannot load CreateUpdateHelper from " + module.Path() + L"\n");
        return kExitFailure;
    }
    IUpdateHelper* raw = nullptr;
    // Any code other than S_OK, including other success codes, ends the command here, before a
    // HelperReference takes the pointer.
    const HRESULT created = create(&IID_IUpdateHelper, reinterpret_cast<void**>(&raw));
    if (created != S_OK) {
        Err(L"appatlas-cli: CreateUpdateHelper: " + Hex(created) + L"\n");
        return kExitFailure;
    }
    HelperReference helper(raw);
    const HRESULT result = helper->ApplyUpdate(update.c_str());
    if (options.Json) {
        JsonWriter out;
        PrintJson(out.BeginObject()
                      .Member("update", update)
                      .Member("result", Hex(result))
                      .Member("applied", result == S_OK)
                      .Member("meaning", Meaning(result))
                      .EndObject());
        // The JSON is printed to stdout whatever the result; only the exit code tells failure.
        return result == S_OK ? kExitOk : kExitFailure;
    }
    const std::wstring line = Hex(result) + L" " + Meaning(result) + L"\n";
    // Failure text goes to stderr, prefixed with the update path.
    if (result != S_OK) {
        Err(L"appatlas-cli: " + update + L": " + line);
        return kExitFailure;
    }
    Out(line);
    return kExitOk;
}

}  // namespace appatlas
