#pragma once
#include "identify/ProcessMatcher.h"

#include <string>
#include <vector>

namespace appatlas {

// What one stage of the matcher did, as it reported it.
struct StageTrace {
    MatchStage Stage = MatchStage::Directory;
    bool Ran = false;
    bool HasFileText = false;  // the stage read the file's own text
    std::wstring FileText;
    int FileId = -1;  // the library's id for that text, -1 for none
    std::vector<int> Selected;
    bool Settled = false;
};

// One match of a path, watched: the matcher's own code decides, and the
// trace keeps what each stage read and chose.
class MatchTrace : public MatchObserver {
public:
    // readers: how the stages read the file; the module's own by default.
    MatchTrace(const ProcessLibData& store, const std::wstring& path,
               const FileFactReaders& readers = kFileFactReaders);

    void Keys(const DirectoryKeys& keys) override;
    void FileText(MatchStage stage, const std::wstring& text, int id) override;
    void Selected(MatchStage stage, const ProcessItem& item) override;
    void Settled(MatchStage stage, bool settled) override;

    // The items filed under the path's file name, in document order.
    std::vector<const ProcessItem*> Candidates;
    std::wstring FileName;  // lower-cased
    std::wstring OneLevelKey, TwoLevelKey;
    bool KeysBuilt = false;
    // Every stage in the matcher's order, which MatchStage counts: the
    // directory's, then the fact stages'.
    StageTrace Stages[kStageCount];
    const ProcessItem* Answer = nullptr;

    // The file's own text that a stage read, or null when it did not read it.
    const std::wstring* FileTextOf(MatchStage stage) const;
    // The name of the stage that decided the answer, or "None" when
    // nothing matched.
    const wchar_t* DecidingStage() const;
};

}  // namespace appatlas
