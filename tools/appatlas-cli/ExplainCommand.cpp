/*
 * Shows how the matcher decides each path given on the command line. Library items whose name
 * equals the path's lowercased file name are listed as candidates. FindProcessItem then runs with
 * a Recorder attached as observer, and the Recorder keeps the directory keys and what each stage
 * (directory, company, signer) reported. The candidates, keys, stages that ran and the final
 * answer are printed as text, or as one JSON object per path. RunExplain loads the library first
 * and wraps these objects in one outer JSON object. Its exit code is kExitOk whether or not any
 * path is found.
 */
#include "CommandOptions.h"
#include "Commands.h"
#include "Console.h"
#include "JsonWriter.h"

#include "environment/BrandingInfo.h"
#include "environment/DataFilePath.h"
#include "environment/PathUtils.h"
#include "environment/TextUtils.h"
#include "identify/DirectoryKeys.h"
#include "identify/ProcessMatcher.h"
#include "query/ProcessLibContext.h"

#include <windows.h>

#include <vector>

namespace appatlas {

namespace {

const CommandSyntax kSyntax = {L"explain", true, CommandSyntax::kSomeOperands, L"PATH"};

// Values outside the three listed stages give an empty name.
const char* StageName(MatchStage stage)
{
    switch (stage) {
    case MatchStage::Directory: return "directory";
    case MatchStage::Company: return "company";
    case MatchStage::Signer: return "signer";
    }
    return "";
}

// What one stage did, as the matcher reported it.
struct StageRecord {
    MatchStage Stage = MatchStage::Directory;
    bool Ran = false;
    bool HasFileText = false;
    std::wstring FileText;
    int FileId = -1;
    std::vector<int> Selected;
    bool Settled = false;
};

// Records the matcher's decisions for one path.
class Recorder : public MatchObserver {
public:
    // stages is indexed by int(MatchStage), so slot 0 keeps its default Directory and slots 1 and
    // 2 are set here.
    Recorder()
    {
        stages[1].Stage = MatchStage::Company;
        stages[2].Stage = MatchStage::Signer;
    }

    // Receiving keys is what marks the directory stage as run.
    void Keys(const DirectoryKeys& keys) override
    {
        oneLevel = keys.OneLevel();
        twoLevel = keys.TwoLevel();
        stages[0].Ran = true;
    }
    // An id of -1 is read later as "no entry has this text".
    void FileText(MatchStage stage, const std::wstring& text, int id) override
    {
        StageRecord& record = stages[int(stage)];
        record.Ran = record.HasFileText = true;
        record.FileText = text;
        record.FileId = id;
    }
    // Ids are appended in the order the matcher reports them.
    void Selected(MatchStage stage, const ProcessItem& item) override
    {
        stages[int(stage)].Selected.push_back(item.Id);
    }
    // Each report overwrites the last, so the final call wins.
    void Settled(MatchStage stage, bool settled) override { stages[int(stage)].Settled = settled; }

    std::wstring oneLevel, twoLevel;
    StageRecord stages[3];
};

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

// For example {3, 7} gives "[3, 7]", and an empty list gives "[]".
std::wstring IdList(const std::vector<int>& ids)
{
    std::wstring out = L"[";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? L", " : L"") + std::to_wstring(ids[i]);
    return out + L"]";
}

void Explain(const ProcessLibData& store, const std::wstring& path, JsonWriter* json)
{
    const std::wstring name = ToLowerCopy(GetFileNameOfPath(path));
    std::vector<const ProcessItem*> candidates;
    const ProcessLibData::ItemRange range = store.ItemsNamed(name);
    // Candidates come straight from the store, independent of what the matcher later does.
    for (auto it = range.first; it != range.second; ++it) candidates.push_back(&it->second);

    Recorder recorder;
    // A copy, so attaching the observer leaves the shared kFileFactReaders unchanged.
    FileFactReaders readers = kFileFactReaders;
    readers.Observer = &recorder;
    const ProcessItem* answer = FindProcessItem(store, path.c_str(), readers);

    if (json != nullptr) {
        json->BeginObject().Member("path", path).Member("fileName", name).Key("candidates").BeginArray();
        for (const ProcessItem* c : candidates) {
            json->BeginObject()
                .Member("Id", c->Id)
                .Member("Description", c->Description)
                .Member("PathIndex", c->PathIndex)
                .Member("PathText", store.GetPathByIndex(c->PathIndex))
                .Member("CompanyNameIndex", c->CompanyNameIndex)
                .Member("SignNameIndex", c->SignNameIndex)
                .EndObject();
        }
        json->EndArray();
        // Directory keys appear only when the matcher reported them.
        if (recorder.stages[0].Ran)
            json->Member("oneLevelDirKey", recorder.oneLevel).Member("twoLevelDirKey", recorder.twoLevel);
        json->Key("stages").BeginArray();
        for (const StageRecord& s : recorder.stages) {
            // Stages the matcher never reported are left out of both forms of output.
            if (!s.Ran) continue;
            json->BeginObject().Member("stage", Utf8ToWideOrEmpty(StageName(s.Stage)));
            if (s.HasFileText) json->Member("fileText", s.FileText).Member("fileTextId", s.FileId);
            json->Key("selected").BeginArray();
            for (int id : s.Selected) json->Number(id);
            json->EndArray().Member("settled", s.Settled).EndObject();
        }
        json->EndArray().Member("found", answer != nullptr);
        if (answer != nullptr) json->Member("Id", answer->Id).Member("DisplayName", answer->DisplayName);
        json->EndObject();
        return;
    }

    Out(path + L"\n  file name: " + name + L"\n  candidates: " + std::to_wstring(candidates.size()) + L"\n");
    for (const ProcessItem* c : candidates) {
        // In text a PathIndex of -1 is shown as "(any directory)" instead of a looked-up path.
        Out(L"    id " + std::to_wstring(c->Id) + L" " + Quoted(c->Description) + L", PathIndex " +
            std::to_wstring(c->PathIndex) + L" " +
            (c->PathIndex == -1 ? std::wstring(L"(any directory)") : Quoted(store.GetPathByIndex(c->PathIndex))) +
            L", CompanyNameIndex " + std::to_wstring(c->CompanyNameIndex) + L", SignNameIndex " +
            std::to_wstring(c->SignNameIndex) + L"\n");
    }
    if (recorder.stages[0].Ran)
        Out(L"  directory keys: one level " + Quoted(recorder.oneLevel) + L", two levels " + Quoted(recorder.twoLevel) +
            L"\n");
    for (const StageRecord& s : recorder.stages) {
        if (!s.Ran) continue;
        std::wstring line = L"  " + Utf8ToWideOrEmpty(StageName(s.Stage)) + L" stage:";
        if (s.HasFileText) line += L" file text " + Quoted(s.FileText) + L" is id " + std::to_wstring(s.FileId) + L";";
        // When the file text matched no entry, the selection and settled state are not printed.
        if (s.HasFileText && s.FileId == -1)
            line += L" no entry has it";
        else
            line += L" selected " + IdList(s.Selected) + (s.Settled ? L", settled" : L", not settled");
        Out(line + L"\n");
    }
    Out(answer == nullptr
            ? std::wstring(L"  answer: not in library\n")
            : L"  answer: id " + std::to_wstring(answer->Id) + L" " + Quoted(answer->DisplayName) + L"\n");
}

}  // namespace

int RunExplain(const Arguments& args)
{
    CommandOptions options;
    if (!ParseCommandOptions(args, kSyntax, options)) return kExitUsage;
    std::wstring library = options.Library;
    const bool json = options.Json;

    // The installed library is found where appatlas.dll beside this tool
    // finds it, without preparing its directory.
    if (library.empty()) library = LocateDataFile(GetBrandingInfo(), GetModuleHandleW(nullptr)).FilePath;
    ProcessLibContext context;
    if (!context.Load(library.c_str())) {
        Err(L"appatlas-cli: " + library + L": library does not load\n");
        return kExitFailure;
    }

    JsonWriter out;
    if (json) out.BeginObject().Member("library", library).Key("paths").BeginArray();
    // In JSON mode each path adds one object to the "paths" array. In text mode each path prints
    // at once.
    for (const std::wstring& path : options.Operands) Explain(*context.Store, path, json ? &out : nullptr);
    if (json) PrintJson(out.EndArray().EndObject());
    return kExitOk;
}

}  // namespace appatlas
