/*
 * Records one run of FindProcessItem for a path. The constructor lists the items with the
 * lowercased file name and passes itself to the matcher, which calls Keys, FileText, Selected and
 * Settled as its stages run. Stages is indexed by size_t(stage). DecidingStage reports the last
 * stage that ran and settled.
 */
#include "commands/MatchTrace.h"

#include "environment/PathUtils.h"
#include "environment/TextUtils.h"
#include "identify/DirectoryKeys.h"

namespace appatlas {

MatchTrace::MatchTrace(const ProcessLibData& store, const std::wstring& path, const FileFactReaders& readers)
{
    // Slot 0 keeps its default stage. Slots 1 and up take kFactStages shifted by one, so slot
    // indexes must match the size_t(stage) that the other methods use.
    for (size_t i = 1; i < kStageCount; ++i) Stages[i].Stage = kFactStages[i - 1].Stage;
    FileName = ToLowerCopy(GetFileNameOfPath(path));
    const ProcessLibData::ItemRange range = store.ItemsNamed(FileName);
    for (auto it = range.first; it != range.second; ++it) Candidates.push_back(&it->second);
    // The callbacks fill Stages during this call, so the trace is complete once Answer is set.
    Answer = FindProcessItem(store, path.c_str(), readers, this);
}

void MatchTrace::Keys(const DirectoryKeys& keys)
{
    OneLevelKey = keys.OneLevel();
    TwoLevelKey = keys.TwoLevel();
    KeysBuilt = true;
    // Building the keys is what marks slot 0 as run, even before anything is selected.
    Stages[0].Ran = true;
}

void MatchTrace::FileText(MatchStage stage, const std::wstring& text, int id)
{
    StageTrace& trace = Stages[size_t(stage)];
    trace.Ran = trace.HasFileText = true;
    trace.FileText = text;
    trace.FileId = id;
}

void MatchTrace::Selected(MatchStage stage, const ProcessItem& item)
{
    Stages[size_t(stage)].Selected.push_back(item.Id);
}

void MatchTrace::Settled(MatchStage stage, bool settled)
{
    Stages[size_t(stage)].Settled = settled;
}

const std::wstring* MatchTrace::FileTextOf(MatchStage stage) const
{
    const StageTrace& trace = Stages[size_t(stage)];
    return trace.HasFileText ? &trace.FileText : nullptr;
}

const wchar_t* MatchTrace::DecidingStage() const
{
    if (Answer == nullptr) return L"None";
    // The search runs backwards, so the latest settled stage wins: if the directory stage ran
    // unsettled and company settled, the answer is Company's name.
    for (size_t i = kStageCount; i-- > 0;)
        if (Stages[i].Ran && Stages[i].Settled) return StageName(Stages[i].Stage);
    return L"None";
}

}  // namespace appatlas
