#include "commands/Command.h"
#include "output/Console.h"
#include "output/JsonWriter.h"
#include "system/AbsolutePath.h"
#include "system/ProductModule.h"
#include "system/SystemErrorText.h"

#include <appatlas.h>

#include <windows.h>

namespace appatlas {

namespace {

// Holds the one reference the factory hands out.
class HelperReference {
public:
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

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    const std::wstring update = AbsolutePath(args.Operands[0]);
    if (update.empty() || update == L"-")
        return ReportUsageError(syntax, UsageProblem::BadValue, args.Operands[0], L"apply needs a file name");
    const ProductModule module;
    if (!module.Loaded()) return ReportUnusable(module.DescribeProblem());
    const auto create = module.Export<PFN_APPATLAS_CREATE_UPDATE_HELPER>("CreateUpdateHelper");
    if (create == nullptr) return ReportUnusable(module.Path() + L": does not export CreateUpdateHelper");
    IUpdateHelper* raw = nullptr;
    const HRESULT created = create(&IID_IUpdateHelper, reinterpret_cast<void**>(&raw));
    if (created != S_OK) return ReportUnusable(module.Path() + L": CreateUpdateHelper gave " + Hex(created));
    HelperReference helper(raw);
    const HRESULT result = helper->ApplyUpdate(update.c_str());
    if (args.Has(L"json")) {
        JsonWriter out;
        PrintJson(out.BeginObject()
                      .Member("Update", update)
                      .Member("Result", (long long)(unsigned long)result)
                      .Member("ResultText", Hex(result))
                      .Member("Applied", result == S_OK)
                      .Member("Meaning", Meaning(result))
                      .EndObject());
    } else {
        const std::wstring line = Hex(result) + L" " + Meaning(result) + L"\n";
        if (result == S_OK)
            Out(line);
        else
            Err(L"appatlas-cli: " + update + L": " + line);
    }
    return result == S_OK ? kExitOk : kExitUnusable;
}

}  // namespace

const Command kApplyCommand = {
    {L"apply",
     L"UPDATE.upd",
     1,
     1,
     {kJsonOption},
     L"Apply an update file to the installed data file, as an updater does. appatlas.dll beside this\n"
     L"tool applies it; the tool prints the module's result code (an HRESULT) and what it means. The exit code is 0 "
     L"only\n"
     L"when the result is 0; any other result exits with 3.",
     nullptr},
    Run};

}  // namespace appatlas
