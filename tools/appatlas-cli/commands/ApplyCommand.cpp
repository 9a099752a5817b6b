/*
 * Implements the apply command, which puts an update file onto a data file in one of two ways.
 * Without --library it loads the product module, gets an update helper through its
 * CreateUpdateHelper export and calls ApplyUpdate on the installed data file; after a bad-format
 * refusal it decodes the update again with TryUpdate to learn a reason. With --library it first
 * makes the same file-name check the module makes, and then the tool's own ApplyUpdateToFile
 * applies the update to the named copy. Both paths end in Report, which prints text or JSON and
 * turns the result into the exit code.
 */
#include "commands/Command.h"
#include "commands/LibraryChoice.h"
#include "commands/UpdateTrial.h"
#include "environment/TextUtils.h"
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
    // Takes over the reference the factory returned without adding one. The destructor releases it
    // exactly once, and copying is deleted so that no second release can happen.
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
    // Any other code built by HRESULT_FROM_WIN32 carries a Win32 error in its low 16 bits, and
    // SystemErrorText describes that error.
    if (HRESULT_FACILITY(code) == FACILITY_WIN32) return SystemErrorText(HRESULT_CODE(code));
    return L"failure";
}

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A directory of that name counts as missing, so a path that names a folder is reported as no
    // such file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFileNotFound(HRESULT code)
{
    // Either code can mean that the installed data file is missing; ApplyToInstalled checks for
    // that before it blames the data file.
    return code == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || code == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// Prints what became of one apply: the result code and its meaning on
// stdout after a success, the data file, the reason and where a refused
// result stays on stderr otherwise; or all of it as JSON.
int Report(const ParsedArguments& args, const std::wstring& update, const std::wstring& library,
           const UpdateOutcome& outcome)
{
    const std::wstring meaning = outcome.Reason.empty() ? Meaning(outcome.Result) : outcome.Reason;
    if (args.Has(L"json")) {
        JsonWriter out;
        // The result is cast through unsigned long, so HRESULT_FROM_WIN32(ERROR_BAD_FORMAT),
        // 0x8007000B, is written as 2147942411 and not as a negative number.
        out.BeginObject()
            .Member("Update", update)
            .Member("Library", library)
            .Member("Result", (long long)(unsigned long)outcome.Result)
            .Member("ResultText", Hex(outcome.Result))
            .Member("Applied", outcome.Result == S_OK)
            .Member("Meaning", meaning);
        if (outcome.Refusal != vcdiff::DecodeRefusal::None)
            out.Member("DecoderRefusal", Utf8ToWideOrEmpty(vcdiff::DescribeDecodeRefusal(outcome.Refusal)));
        if (!outcome.LeftAt.empty()) out.Member("RefusedResult", outcome.LeftAt);
        PrintJson(out.EndObject());
    } else if (outcome.Result == S_OK) {
        Out(Hex(outcome.Result) + L" " + library + L" now holds the updated library\n");
    } else {
        Err(L"appatlas-cli: " + update + L": " + Hex(outcome.Result) + L" " + meaning + L"\n");
        if (!outcome.LeftAt.empty())
            Err(L"appatlas-cli: the refused result was left in " + outcome.LeftAt + L"\n");
    }
    // Any result other than S_OK exits with kExitUnusable, even another success code.
    return outcome.Result == S_OK ? kExitOk : kExitUnusable;
}

// Through the module's own ApplyUpdate, on the installed data file. Its
// result is only a code; after a refusal the tool decodes the update again
// in a temporary file to learn why.
int ApplyToInstalled(const CommandSyntax& syntax, const ParsedArguments& args, const std::wstring& update)
{
    const ProductModule module;
    if (!module.Loaded()) return ReportUnusable(module.DescribeProblem());
    if (!FileExists(update)) return ReportUnusable(update + L": no such file (the update)");
    LibraryChoice installed;
    if (!ChooseLibrary(syntax, args, &module, installed)) return kExitUsage;
    const auto create = module.Export<PFN_APPATLAS_CREATE_UPDATE_HELPER>("CreateUpdateHelper");
    if (create == nullptr) return ReportUnusable(module.Path() + L": does not export CreateUpdateHelper");
    IUpdateHelper* raw = nullptr;
    // The factory is given the interface id and hands back one reference in raw; HelperReference
    // releases it on every return after this point.
    const HRESULT created = create(&IID_IUpdateHelper, reinterpret_cast<void**>(&raw));
    if (created != S_OK) return ReportUnusable(module.Path() + L": CreateUpdateHelper gave " + Hex(created));
    HelperReference helper(raw);
    UpdateOutcome outcome;
    outcome.Result = helper->ApplyUpdate(update.c_str());
    // The update was checked to exist above, so a not-found code with no file at installed.Path is
    // put down to the missing data file.
    if (IsFileNotFound(outcome.Result) && !FileExists(installed.Path)) {
        outcome.Reason = L"the installed data file " + installed.Path + L" does not exist";
    } else if (outcome.Result == HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)) {
        // The module returns only a code, so TryUpdate decodes the update again against the
        // installed file to find why. If it finds no reason, the report keeps the code's own
        // meaning.
        outcome.Reason = TryUpdate(installed.Path, update).Reason;
        if (outcome.Reason.empty()) outcome.Reason = Meaning(outcome.Result);
        // A refused decode can leave its output beside the data file with ".0" added to the name;
        // the report names that file only when it exists.
        const std::wstring left = installed.Path + L".0";
        if (FileExists(left)) outcome.LeftAt = left;
    }
    return Report(args, update, installed.Path, outcome);
}

int Run(const CommandSyntax& syntax, const ParsedArguments& args)
{
    const std::wstring update = AbsolutePath(args.Operands[0]);
    // An empty path or "-" for standard input is refused as a usage error, because apply reads a
    // named update file.
    if (update.empty() || update == L"-")
        return ReportUsageError(syntax, UsageProblem::BadValue, args.Operands[0], L"apply needs a file name");
    if (!args.Has(L"library")) return ApplyToInstalled(syntax, args, update);
    if (!FileExists(update)) return ReportUnusable(update + L": no such file (the update)");

    LibraryChoice chosen;
    if (!ChooseLibrary(syntax, args, nullptr, chosen)) return kExitUsage;
    if (!FileExists(chosen.Path)) return ReportUnusable(chosen.Path + L": no such file (the data file to update)");
    // The module applies no update of another name; a trial on a copy
    // refuses it alike, so that what passes here passes there.
    const std::wstring name = update.substr(update.find_last_of(L"\\/") + 1);
    // compare(0, 8, ...) is case-sensitive, so "AppAtlas.upd" is refused. A path with no slash
    // gives npos + 1, which is 0, so the whole path is taken as the name.
    if (name.compare(0, 8, L"appatlas") != 0) {
        UpdateOutcome outcome;
        outcome.Result = HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
        return Report(args, update, chosen.Path, outcome);
    }
    return Report(args, update, chosen.Path, ApplyUpdateToFile(chosen.Path, update));
}

}  // namespace

// Takes exactly one operand. Its Negative text is null, so its help lists no exit code 1.
const Command kApplyCommand = {
    {L"apply",
     L"UPDATE.upd",
     1,
     1,
     {{L"library", 0, L"FILE.dat", L"apply to this data file instead of the installed one"}, kJsonOption},
     L"Apply an update file to the installed data file, as an updater does: appatlas.dll beside this\n"
     L"tool applies it. With --library, the module's own code in this tool applies it to FILE.dat (a copy\n"
     L"to try an update on): decoded beside it as FILE.dat.0, checked to load, then moved over it. The\n"
     L"tool prints the result code (an HRESULT) and what it means, and after a refusal the reason and\n"
     L"where the refused result was left. The exit code is 0 only when the result is 0; any other\n"
     L"result exits with 3.",
     nullptr},
    Run};

}  // namespace appatlas
