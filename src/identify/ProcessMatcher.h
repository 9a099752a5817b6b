#pragma once
#include "library/ProcessLibData.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace appatlas {

class CandidateSelection;
class DirectoryKeys;

enum class MatchStage { Directory, Company, Signer };

// Watches one match decide, for tools that explain it. Calls come in the
// matcher's own order: the keys, then per stage the file's text and the id
// it maps to (company and signer stages), each item selected, and whether
// the selection settled.
class MatchObserver {
public:
    virtual void Keys(const DirectoryKeys& keys) = 0;
    virtual void FileText(MatchStage stage, const std::wstring& text, int id) = 0;
    virtual void Selected(MatchStage stage, const ProcessItem& item) = 0;
    virtual void Settled(MatchStage stage, bool settled) = 0;

protected:
    ~MatchObserver() = default;
};

// Where the matcher learns facts about the file itself. The defaults read the
// version resource and the signature; tests substitute their own to observe
// which stages ran. Observer, when set, watches the decision.
struct FileFactReaders {
    std::wstring (*CompanyName)(const wchar_t* path);
    std::wstring (*SignerName)(const wchar_t* path);
    MatchObserver* Observer;
};
extern const FileFactReaders kFileFactReaders;

// Picks the library item for an executable path among the items filed under
// its lower-cased file name, by directory, then company, then signer; each
// stage starts again from all of those items, and the costlier facts are read
// only when the cheaper stage leaves the choice open. True with a copy of
// the chosen item in item; false with item untouched.
bool MatchProcessItem(const ProcessLibData& store, const std::wstring& path, ProcessItem& item,
                     const FileFactReaders& readers = kFileFactReaders);

// The same choice without the copy, for a zero-terminated path: the chosen
// item inside the store, or null.
const ProcessItem* FindProcessItem(const ProcessLibData& store, const wchar_t* path,
                                   const FileFactReaders& readers = kFileFactReaders);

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
void SelectByDirectory(const ProcessLibData& store, std::wstring_view lowerName,
                       ProcessLibData::ItemRange candidates, const DirectoryKeys& keys,
                       CandidateSelection& selection);

// The id that the company stage compares with the id the file's company
// text finds, and the signer stage with the one its signer text finds. The
// company stage answers when the items it selects settle; the signer stage
// answers with the first item it selects, whatever their descriptions.
inline int CompanyStageId(const ProcessItem& item)
{
    return item.CompanyNameIndex;
}
inline int SignerStageId(const ProcessItem& item)
{
    return item.SignNameIndex;
}

}  // namespace appatlas
