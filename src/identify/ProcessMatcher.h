#pragma once
#include "library/ProcessLibData.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace appatlas {

class CandidateSelection;
class DirectoryKeys;

// The matcher's stages, numbered in the order it runs them: the directory
// stage, then kFactStages'.
enum class MatchStage { Directory, Company, Signer };

// Watches one match decide, for tools that explain it. Calls come in the
// matcher's own order: the keys, then per stage the file's text and the id
// it maps to (fact stages), each item selected, and whether the selection
// settled.
class MatchObserver {
public:
    virtual void Keys(const DirectoryKeys& keys) = 0;
    virtual void FileText(MatchStage stage, const std::wstring& text, int id) = 0;
    virtual void Selected(MatchStage stage, const ProcessItem& item) = 0;
    virtual void Settled(MatchStage stage, bool settled) = 0;

protected:
    ~MatchObserver() = default;
};

// Where the matcher learns facts about the file itself, one reader a fact
// stage. The defaults read the version resource and the signature; tests
// substitute their own to observe which stages ran. A reader left null
// reads nothing: its stage selects no item.
struct FileFactReaders {
    std::wstring (*CompanyName)(const wchar_t* path);
    std::wstring (*SignerName)(const wchar_t* path);
};
extern const FileFactReaders kFileFactReaders;

// How the items a stage selected answer.
enum class StageAnswer {
    WhenSettled,    // the first, when all share one description
    FirstSelected,  // the first, whatever the descriptions say
};

// A stage after the directory stage: it reads one fact of the file, finds
// the fact's id in one of the library's tables, and selects the candidates
// whose item carries that id.
struct FactStage {
    MatchStage Stage;
    const wchar_t* Name;
    const wchar_t* Table;  // the library table the fact's id is found in
    std::wstring (*FileFactReaders::*Reader)(const wchar_t* path);
    // The smallest id whose text equals the fact, or -1.
    int (*FindId)(const ProcessLibData& store, const std::wstring& text);
    // What FindId answers for each entry's own text, by id (for analysis).
    std::unordered_map<int, int> (*FoundIds)(const ProcessLibData& store);
    // The id of an item that this stage compares with the fact's.
    int (*ItemId)(const ProcessItem& item);
    StageAnswer Answer;
};

// The fact stages, in the order the matcher runs them; each starts again
// from all the candidates and runs only when the stages before it leave the
// choice open. Adding a stage: a MatchStage, a reader (a FileFactReaders
// member and its kFileFactReaders entry), the item's id, a row.
extern const FactStage kFactStages[2];
const size_t kFactStageCount = sizeof kFactStages / sizeof kFactStages[0];
const size_t kStageCount = 1 + kFactStageCount;

// "Directory", or the fact stage's name.
const wchar_t* StageName(MatchStage stage);

// Picks the library item for an executable path among the items filed under
// its lower-cased file name, by directory, then company, then signer; each
// stage starts again from all of those items, and the costlier facts are read
// only when the cheaper stage leaves the choice open. True with a copy of
// the chosen item in item; false with item untouched.
bool MatchProcessItem(const ProcessLibData& store, const std::wstring& path, ProcessItem& item,
                      const FileFactReaders& readers = kFileFactReaders);

// The same choice without the copy, for a zero-terminated path: the chosen
// item inside the store, or null. observer, when given, watches it decide.
const ProcessItem* FindProcessItem(const ProcessLibData& store, const wchar_t* path,
                                   const FileFactReaders& readers = kFileFactReaders,
                                   MatchObserver* observer = nullptr);

// The smallest id whose text equals text ignoring the case of A-Z, or -1.
// A later id with an equal text is never found.
int FindCompanyNameIndex(const ProcessLibData& store, const std::wstring& text);
int FindSignNameIndex(const ProcessLibData& store, const std::wstring& text);

// What the two searches above answer for each entry's own text, by id: the
// entry's id, or the smaller id whose equal text shadows it. For tools that
// ask which ids a file's text can find at all.
std::unordered_map<int, int> FoundCompanyNameIds(const ProcessLibData& store);
std::unordered_map<int, int> FoundSignNameIds(const ProcessLibData& store);

// The stages one at a time, over the items filed under one lower-cased file
// name (candidates, in document order), for tools that reason about which
// facts decide which item; MatchProcessItem runs the same code.

// The directory stage: adds to selection, in candidate order, the
// candidates for any directory (PathIndex -1) and those whose Paths text
// names the directory that keys describe.
void SelectByDirectory(const ProcessLibData& store, std::wstring_view lowerName, ProcessLibData::ItemRange candidates,
                       const DirectoryKeys& keys, CandidateSelection& selection);

// The id that the company stage compares with the id the file's company
// text finds, and the signer stage with the one its signer text finds
// (kFactStages holds them with how each stage answers).
inline int CompanyStageId(const ProcessItem& item)
{
    return item.CompanyNameIndex;
}
inline int SignerStageId(const ProcessItem& item)
{
    return item.SignNameIndex;
}

}  // namespace appatlas
