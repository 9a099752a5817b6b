/*
 * Learns a new executable into a library document one trial at a time. LibraryLearner keeps the
 * document, the store loaded from it, and counts of its analysis findings. Learn builds an item
 * from the executable's facts and finds or allocates ids for its directory, company and signer
 * texts. It then tries the forms in kAttempts in order: each one edits a copy of the document and
 * reloads it. A copy is kept only when the path is then answered by the new item and no finding
 * count grows. When every form fails, the outcome is Refused and carries every form's reason.
 */
#include "authoring/LibraryLearner.h"

#include "environment/TextUtils.h"
#include "identify/DirectoryKeys.h"
#include "output/QuotedText.h"
#include "system/FileBytes.h"

#include <vector>

namespace appatlas {

namespace {

bool HasBackslash(std::wstring_view text)
{
    return text.find(L'\\') != std::wstring_view::npos;
}

// One way to tell the new item apart: the stage that should decide it and
// the ids the item carries for it.
struct Attempt {
    MatchStage Stage;
    bool AnyDirectory;  // PathIndex -1 rather than the path's own directory
};
// The directory stage comes first. Company and signer are each tried first for any directory and
// then within the path's directory.
const Attempt kAttempts[] = {
    {MatchStage::Directory, false},
    {MatchStage::Company, true},
    {MatchStage::Company, false},
    {MatchStage::Signer, true},
    {MatchStage::Signer, false},
};

// Findings are compared by rule and item id: their messages name other
// items, which a new item may change.
std::pair<int, int> FindingKey(const MatchFinding& finding)
{
    // A finding with no item uses -1 for its id. Learn compares these keys' counts before and
    // after a trial, so a second finding under the same key counts as new.
    return {int(finding.Rule), finding.Item != nullptr ? finding.Item->Id : -1};
}

std::wstring ItemLabel(const ProcessItem& item)
{
    return L"item " + std::to_wstring(item.Id) + L" " + Quoted(item.Description);
}

}  // namespace

const wchar_t* DescribeLearnStage(MatchStage stage)
{
    switch (stage) {
    case MatchStage::Directory: return L"directory";
    case MatchStage::Company: return L"company";
    case MatchStage::Signer: break;
    }
    return L"signer";
}

LibraryLearner::LibraryLearner(const LibraryDocumentEditor& document)
    : document_(document), current_(LoadDocument(document))
{
}

LibraryLearner::Library LibraryLearner::LoadDocument(const LibraryDocumentEditor& document)
{
    // The document is loaded from its printed text, so the store holds what the written document
    // would give. On failure Store stays null and LoadFailure holds the reason.
    Library library;
    const std::string text = document.Text();
    std::unique_ptr<ProcessLibData> store(new ProcessLibData);
    if (!store->LoadFromText(text.c_str(), text.size())) {
        library.LoadFailure = store->LoadFailure();
        return library;
    }
    library.Found = AnalyseMatchRules(*store);
    for (const MatchFinding& finding : library.Found) ++library.Findings[FindingKey(finding)];
    library.Store = std::move(store);
    return library;
}

int LibraryLearner::EntryFor(LibraryTable table, const std::wstring& text, const ExecutableFacts& facts, int& nextId,
                             bool& isNew) const
{
    isNew = false;
    // An empty text gets no entry (-1); Learn then refuses that stage with its own message.
    if (text.empty()) return -1;
    const ProcessLibData* store = current_.Store.get();
    if (store != nullptr) {
        // Found as the matcher finds it: company and signer texts by their
        // first id ignoring A-Z case, a directory by the keys of the path
        // in the same one- or two-level form.
        if (table == LibraryTable::CompanyNames) {
            const int id = FindCompanyNameIndex(*store, text);
            if (id != -1) return id;
        } else if (table == LibraryTable::SignNames) {
            const int id = FindSignNameIndex(*store, text);
            if (id != -1) return id;
        } else {
            // A one-level text is matched only against entries without a backslash, and a
            // two-level text only against entries with one. The first entry the keys match gives
            // the id.
            const DirectoryKeys keys(facts.Path);
            for (const auto& entry : TableEntries(*store, table))
                if (HasBackslash(entry.second) == HasBackslash(text) && keys.Matches(entry.second)) return entry.first;
        }
    }
    isNew = true;
    // A new entry takes the next free id and advances it, so each table hands out ids from one
    // above its highest.
    return nextId++;
}

LearnOutcome LibraryLearner::Learn(const ExecutableFacts& facts)
{
    LearnOutcome outcome;
    if (!IsExistingFile(facts.Path)) {
        outcome.Result = LearnResult::NoSuchFile;
        return outcome;
    }
    ProcessItem item;
    // The description is FileDescription, else ProductName, else the folded file name; DisplayName
    // is ProductName when there is one, else the description.
    item.Description = texts_.Add(!facts.FileDescription.empty() ? facts.FileDescription
                                  : !facts.ProductName.empty()   ? facts.ProductName
                                                                 : facts.Name);
    item.DisplayName = !facts.ProductName.empty() ? texts_.Add(facts.ProductName) : item.Description;

    const ProcessLibData* store = current_.Store.get();
    if (store != nullptr) {
        const ProcessItem* known = FindProcessItem(*store, facts.Path.c_str());
        // The path counts as known only when the item answering it has the same description; a
        // path answered by an item with another description goes on to be learned.
        if (known != nullptr && known->Description == item.Description) {
            outcome.Result = LearnResult::AlreadyKnown;
            outcome.KnownId = known->Id;
            return outcome;
        }
    }

    int next[3];
    // For example, a Paths table whose highest id is 7 hands out 8 next; without a loaded store
    // every table starts at 1.
    for (const LibraryTable table : kLibraryTables)
        next[size_t(table)] = (store != nullptr ? HighestTableId(*store, table) : 0) + 1;
    const std::wstring texts[3] = {facts.Directory, facts.CompanyName, facts.SignerName};
    int ids[3];
    bool isNew[3];
    for (const LibraryTable table : kLibraryTables) {
        const size_t t = size_t(table);
        ids[t] = EntryFor(table, texts[t], facts, next[t], isNew[t]);
    }
    // The new item's id is one above the highest item id.
    item.Id = (store != nullptr ? HighestItemId(*store) : 0) + 1;

    std::wstring reasons;
    for (const Attempt& attempt : kAttempts) {
        const size_t stage = size_t(attempt.Stage);
        std::wstring why;
        // The reason for a missing key is recorded once, under the stage's in-directory form; its
        // any-directory form is skipped.
        if (ids[stage] == -1) {
            why = attempt.Stage == MatchStage::Directory ? L"the path has no directory key"
                : attempt.Stage == MatchStage::Company   ? L"the file has no CompanyName"
                                                         : L"the file has no trusted signer";
            if (attempt.AnyDirectory) continue;  // said once, for the stage's other form
        } else if (attempt.Stage != MatchStage::Directory && !attempt.AnyDirectory && ids[0] == -1) {
            continue;  // without a directory key this is the form for any directory
        }
        const bool inDirectory = !attempt.AnyDirectory && ids[0] != -1;
        ProcessItem candidate = item;
        candidate.PathIndex = inDirectory ? ids[0] : -1;
        // PathLevel is 2 for a two-level key (one with a backslash), 1 for a one-level key, and 0
        // when no directory is used.
        candidate.PathLevel = inDirectory ? (HasBackslash(facts.Directory) ? 2 : 1) : 0;
        candidate.CompanyNameIndex = attempt.Stage == MatchStage::Company ? ids[1] : -1;
        candidate.SignNameIndex = attempt.Stage == MatchStage::Signer ? ids[2] : -1;
        // For example, the label reads "company (for any directory)" or "signer (in its
        // directory)"; the directory stage and a stage without a key get no suffix.
        const std::wstring label = std::wstring(DescribeLearnStage(attempt.Stage)) +
            (attempt.Stage == MatchStage::Directory || ids[stage] == -1 ? L""
                 : attempt.AnyDirectory              ? L" (for any directory)"
                                                     : L" (in its directory)");
        if (why.empty()) {
            // The item names only the entries of its deciding stage (and
            // its directory's, when it is decided in it): only those are
            // added.
            LibraryDocumentEditor trial = document_;
            // Entries that already exist are in the document, so only new entries the candidate
            // actually names are added.
            const int used[3] = {candidate.PathIndex, candidate.CompanyNameIndex, candidate.SignNameIndex};
            for (const LibraryTable table : kLibraryTables) {
                const size_t t = size_t(table);
                if (isNew[t] && used[t] != -1) trial.AddEntry(table, ids[t], texts[t]);
            }
            trial.AddItem(facts.Name, candidate);
            // Called after the additions, so that only a section still empty gets the placeholder
            // entry.
            trial.FillEmptyTables();
            Library tried = LoadDocument(trial);
            if (tried.Store == nullptr) {
                why = L"the library would not load: " + tried.LoadFailure;
            } else if (const ProcessItem* answer = FindProcessItem(*tried.Store, facts.Path.c_str());
                       answer == nullptr || answer->Id != candidate.Id) {
                // The reloaded library must answer the path with this candidate's id; if it
                // answers with no item, or with another item, the form fails.
                why = answer == nullptr ? L"no item would answer the path" : L"the path would be answered by " +
                        ItemLabel(*answer);
            } else {
                for (const MatchFinding& finding : tried.Found) {
                    const std::pair<int, int> key = FindingKey(finding);
                    const auto before = current_.Findings.find(key);
                    // A finding is new when its key occurs more often after the trial than before;
                    // a key absent before counts as 0.
                    if (tried.Findings[key] > (before == current_.Findings.end() ? 0 : before->second)) {
                        why = L"it would add the finding [" + Utf8ToWideOrEmpty(MatchRuleId(finding.Rule)) + L"] " +
                            finding.Message;
                        break;
                    }
                }
                if (why.empty()) {
                    // The trial document and its store become current, so the next Learn builds on
                    // this item and its new entries.
                    document_ = trial;
                    current_ = std::move(tried);
                    outcome.Result = LearnResult::Learned;
                    outcome.Stage = attempt.Stage;
                    outcome.Item = candidate;
                    outcome.DecidingId = ids[stage];
                    outcome.DecidingText = texts[stage];
                    return outcome;
                }
            }
        }
        // One line a stage: the analysis' messages hold semicolons.
        reasons += L"\n    " + label + L": " + why;
    }
    outcome.Result = LearnResult::Refused;
    // Lists each tried form's reason on its own line under the file name.
    outcome.Reason = L"no stage tells it apart from the items named " + facts.Name + L":" + reasons;
    return outcome;
}

}  // namespace appatlas
