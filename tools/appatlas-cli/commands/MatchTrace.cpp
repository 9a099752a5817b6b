#include "commands/MatchTrace.h"

#include "environment/PathUtils.h"
#include "environment/TextUtils.h"
#include "identify/DirectoryKeys.h"

namespace appatlas {

const wchar_t* StageName(MatchStage stage)
{
    switch (stage) {
    case MatchStage::Directory: return L"Directory";
    case MatchStage::Company: return L"Company";
    case MatchStage::Signer: return L"Signer";
    }
    return L"None";
}

MatchTrace::MatchTrace(const ProcessLibData& store, const std::wstring& path)
{
    Stages[1].Stage = MatchStage::Company;
    Stages[2].Stage = MatchStage::Signer;
    FileName = ToLowerCopy(GetFileNameOfPath(path));
    const ProcessLibData::ItemRange range = store.ItemsNamed(FileName);
    for (auto it = range.first; it != range.second; ++it) Candidates.push_back(&it->second);
    FileFactReaders readers = kFileFactReaders;
    readers.Observer = this;
    Answer = FindProcessItem(store, path.c_str(), readers);
}

void MatchTrace::Keys(const DirectoryKeys& keys)
{
    OneLevelKey = keys.OneLevel();
    TwoLevelKey = keys.TwoLevel();
    KeysBuilt = true;
    Stages[0].Ran = true;
}

void MatchTrace::FileText(MatchStage stage, const std::wstring& text, int id)
{
    StageTrace& trace = Stages[int(stage)];
    trace.Ran = trace.HasFileText = true;
    trace.FileText = text;
    trace.FileId = id;
}

void MatchTrace::Selected(MatchStage stage, const ProcessItem& item)
{
    Stages[int(stage)].Selected.push_back(item.Id);
}

void MatchTrace::Settled(MatchStage stage, bool settled)
{
    Stages[int(stage)].Settled = settled;
}

const std::wstring* MatchTrace::FileTextOf(MatchStage stage) const
{
    const StageTrace& trace = Stages[int(stage)];
    return trace.HasFileText ? &trace.FileText : nullptr;
}

const wchar_t* MatchTrace::DecidingStage() const
{
    if (Answer == nullptr) return L"None";
    for (int i = 2; i >= 0; --i)
        if (Stages[i].Ran && Stages[i].Settled) return StageName(Stages[i].Stage);
    return L"None";
}

}  // namespace appatlas
