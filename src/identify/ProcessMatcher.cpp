#include "identify/ProcessMatcher.h"

#include "environment/PathUtils.h"
#include "environment/TextUtils.h"
#include "identify/CandidateSelection.h"
#include "identify/DirectoryKeys.h"
#include "identify/FileCompanyName.h"
#include "identify/FileSignerName.h"
#include "platform/AsciiFold.h"

namespace appatlas {

const FileFactReaders kFileFactReaders = {GetFileCompanyName, GetFileSignerName};

constexpr FactStage kFactStages[2] = {
    {MatchStage::Company, L"Company", L"CompanyNames", &FileFactReaders::CompanyName, FindCompanyNameIndex,
     FoundCompanyNameIds, CompanyStageId, StageAnswer::WhenSettled},
    // The signer is the strongest fact: its first item answers, whatever
    // the descriptions say.
    {MatchStage::Signer, L"Signer", L"SignNames", &FileFactReaders::SignerName, FindSignNameIndex, FoundSignNameIds,
     SignerStageId, StageAnswer::FirstSelected},
};

// Tools index what each stage did by its MatchStage: the numbering is the
// order of the rows.
constexpr bool StagesAreNumberedInTheirOrder()
{
    for (size_t i = 0; i < kFactStageCount; ++i)
        if (kFactStages[i].Stage != MatchStage(i + 1)) return false;
    return true;
}
static_assert(StagesAreNumberedInTheirOrder(), "a fact stage's MatchStage differs from its place in kFactStages");

const wchar_t* StageName(MatchStage stage)
{
    for (const FactStage& fact : kFactStages)
        if (fact.Stage == stage) return fact.Name;
    return L"Directory";
}

namespace {

int FindTextIndex(const std::map<int, std::wstring>& table, const std::wstring& text)
{
    for (const auto& entry : table)
        if (EqualsIgnoreAsciiCase(entry.second, text)) return entry.first;
    return -1;
}

// The index key of a path: its file name with A-Z folded. File names are
// bounded (a base name and an extension under 256 characters each), so the
// key is built on the stack: a directory-settled query allocates nothing.
class LowerFileName {
public:
    explicit LowerFileName(std::wstring_view path)
    {
        const std::wstring_view name = FileNameViewOfPath(path);
        length_ = name.size() < kCapacity ? name.size() : 0;
        for (size_t i = 0; i < length_; ++i) {
            text_[i] = FoldAscii(name[i]);
        }
    }
    std::wstring_view View() const { return std::wstring_view(text_, length_); }

private:
    static const size_t kCapacity = 512;
    wchar_t text_[kCapacity];
    size_t length_;
};

// A key with A-Z folded, built on the stack; Fits() is false when the key
// is longer than any the buffer takes, and the caller then walks the items.
class FoldedKey {
public:
    FoldedKey(std::wstring_view first, std::wstring_view second = std::wstring_view())
    {
        const size_t length = first.size() + (second.empty() ? 0 : 1 + second.size());
        fits_ = length <= kCapacity;
        if (!fits_) return;
        Append(first);
        if (!second.empty()) {
            text_[length_++] = L'\\';
            Append(second);
        }
    }
    bool Fits() const { return fits_; }
    std::wstring_view View() const { return std::wstring_view(text_, length_); }

private:
    void Append(std::wstring_view part)
    {
        for (const wchar_t c : part) text_[length_++] = FoldAscii(c);
    }
    static const size_t kCapacity = 520;
    wchar_t text_[kCapacity];
    size_t length_ = 0;
    bool fits_;
};

// The directory stage for a name shared by many items: only the items whose
// Paths text equals one of the path's keys, and those for any directory.
// They are exactly the items the walk selects; the first of them in
// document order comes first. False when a key does not fit on the stack.
bool SelectByDirectoryIndex(const SharedNameIndex::Name& name, const DirectoryKeys& keys, CandidateSelection& selection)
{
    const FoldedKey holder(keys.Holder());
    const FoldedKey parentAndHolder(keys.Parent(), keys.Holder());
    if (!holder.Fits() || !parentAndHolder.Fits()) return false;

    const SharedNameIndex::Entries* lists[3] = {&name.anyDirectory, nullptr, nullptr};
    const auto oneLevel = name.byText.find(holder.View());
    if (oneLevel != name.byText.end()) lists[1] = &oneLevel->second;
    if (!keys.Parent().empty()) {
        const auto twoLevel = name.byText.find(parentAndHolder.View());
        if (twoLevel != name.byText.end()) lists[2] = &twoLevel->second;
    }

    const SharedNameIndex::Entry* first = nullptr;
    for (const SharedNameIndex::Entries* list : lists)
        if (list != nullptr && !list->empty() && (first == nullptr || list->front().position < first->position))
            first = &list->front();
    if (first == nullptr) return true;
    selection.Add(*first->item);
    for (const SharedNameIndex::Entries* list : lists)
        if (list != nullptr)
            for (const SharedNameIndex::Entry& entry : *list) selection.Add(*entry.item);
    return true;
}

// The length of a zero-terminated path. A plain loop: the C runtime's
// wcslen is a call out of the module on every query.
size_t TerminatedLength(const wchar_t* text)
{
    size_t length = 0;
    while (text[length] != L'\0') ++length;
    return length;
}

// Whether a range holds at least count items, walking no further.
bool HasAtLeast(ProcessLibData::ItemRange range, size_t count)
{
    for (; range.first != range.second && count > 0; ++range.first) --count;
    return count == 0;
}

// The directory stage. A watched match walks every candidate, so that the
// observer sees each selected item in candidate order; the index selects the
// same items.
inline void DirectoryStage(const ProcessLibData& store, std::wstring_view lowerName,
                           ProcessLibData::ItemRange candidates, const DirectoryKeys& keys,
                           CandidateSelection& selection, MatchObserver* observer)
{
    const SharedNameIndex::Name* shared = observer == nullptr && HasAtLeast(candidates, SharedNameIndex::kMinItems)
        ? store.SharedName(lowerName)
        : nullptr;
    if (shared != nullptr && SelectByDirectoryIndex(*shared, keys, selection)) return;
    for (auto it = candidates.first; it != candidates.second; ++it) {
        const ProcessItem& candidate = it->second;
        if (candidate.PathIndex == -1 || keys.Matches(store.PathText(candidate.PathIndex))) {
            selection.Add(candidate);
            if (observer) observer->Selected(MatchStage::Directory, candidate);
        }
    }
}

// FindTextIndex's answer for every entry at once: texts equal ignoring the
// case of A-Z fold to one key, and the walk in ascending id order keeps the
// first id of each key.
std::unordered_map<int, int> FoundTextIds(const std::map<int, std::wstring>& table)
{
    std::unordered_map<std::wstring, int> firstByText;
    std::unordered_map<int, int> found;
    for (const auto& entry : table) {
        const int first = firstByText.emplace(ToLowerCopy(entry.second), entry.first).first->second;
        found.emplace(entry.first, first);
    }
    return found;
}

}  // namespace

void SelectByDirectory(const ProcessLibData& store, std::wstring_view lowerName, ProcessLibData::ItemRange candidates,
                       const DirectoryKeys& keys, CandidateSelection& selection)
{
    DirectoryStage(store, lowerName, candidates, keys, selection, nullptr);
}

std::unordered_map<int, int> FoundCompanyNameIds(const ProcessLibData& store)
{
    return FoundTextIds(store.CompanyNames());
}

std::unordered_map<int, int> FoundSignNameIds(const ProcessLibData& store)
{
    return FoundTextIds(store.SignNames());
}

int FindCompanyNameIndex(const ProcessLibData& store, const std::wstring& text)
{
    return FindTextIndex(store.CompanyNames(), text);
}

int FindSignNameIndex(const ProcessLibData& store, const std::wstring& text)
{
    return FindTextIndex(store.SignNames(), text);
}

namespace {

// One fact stage over the candidates: the item it answers with, or null
// when it leaves the choice open.
const ProcessItem* RunFactStage(const FactStage& stage, const ProcessLibData& store,
                                ProcessLibData::ItemRange candidates, const wchar_t* cpath,
                                const FileFactReaders& readers, MatchObserver* observer)
{
    const auto reader = readers.*stage.Reader;
    const std::wstring text = reader != nullptr ? reader(cpath) : std::wstring();
    const int id = stage.FindId(store, text);
    if (observer) observer->FileText(stage.Stage, text, id);
    if (id == -1) return nullptr;
    CandidateSelection selection;
    for (auto it = candidates.first; it != candidates.second; ++it) {
        if (stage.ItemId(it->second) != id) continue;
        selection.Add(it->second);
        if (observer) observer->Selected(stage.Stage, it->second);
        if (stage.Answer == StageAnswer::FirstSelected) break;
    }
    const bool answers = stage.Answer == StageAnswer::FirstSelected ? !selection.Empty() : selection.IsSettled();
    if (observer) observer->Settled(stage.Stage, answers);
    return answers ? &selection.First() : nullptr;
}

// The choice itself. path is the whole path; cpath the same text as the
// zero-terminated string that the file readers take.
const ProcessItem* Choose(const ProcessLibData& store, std::wstring_view path, const wchar_t* cpath,
                          const FileFactReaders& readers, MatchObserver* observer)
{
    const LowerFileName name(path);
    const ProcessLibData::ItemRange candidates = store.ItemsNamed(name.View());
    if (candidates.first == candidates.second) return nullptr;

    const DirectoryKeys keys(path);
    if (observer) observer->Keys(keys);
    CandidateSelection byDirectory;
    DirectoryStage(store, name.View(), candidates, keys, byDirectory, observer);
    if (observer) observer->Settled(MatchStage::Directory, byDirectory.IsSettled());
    if (byDirectory.IsSettled()) return &byDirectory.First();

    for (const FactStage& stage : kFactStages)
        if (const ProcessItem* chosen = RunFactStage(stage, store, candidates, cpath, readers, observer)) return chosen;
    return nullptr;
}

}  // namespace

const ProcessItem* FindProcessItem(const ProcessLibData& store, const wchar_t* path, const FileFactReaders& readers,
                                   MatchObserver* observer)
{
    return Choose(store, std::wstring_view(path, TerminatedLength(path)), path, readers, observer);
}

bool MatchProcessItem(const ProcessLibData& store, const std::wstring& path, ProcessItem& item,
                      const FileFactReaders& readers)
{
    const ProcessItem* chosen = Choose(store, path, path.c_str(), readers, nullptr);
    if (chosen == nullptr) return false;
    item = *chosen;
    return true;
}

}  // namespace appatlas
