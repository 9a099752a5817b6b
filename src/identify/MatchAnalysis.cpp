// Which items of a library can be an answer, found by running the matcher's
// own stages on facts chosen to cover every case. A file has three facts the
// matcher reads: its directory keys and, for each fact stage, the id its
// text finds in the stage's table (its company text, its signer text), each
// independent of the others.
//
// Directory keys: a path's keys select the items for any directory, the
// items whose one-level Paths text equals its holder's name, and those whose
// two-level text equals its parent and holder. Every selection a path can
// make is therefore made by one of these witness paths for a file name N:
//   C:\Other\N    a holder no Paths text of N names: the items for any
//                 directory alone;
//   C:\N          fewer than three components: those, and the items whose
//                 PathIndex names no Paths entry;
//   C:\T\N        for each item's Paths text T: with a one-level T the items
//                 of that holder, with a two-level T those of its parent and
//                 holder too.
// A text that its own witness does not match matches no path at all.
//
// Fact stages: the stage for an id selects the items that carry it; only ids
// that a file's text can find (the first id of each text) are ever asked
// for. A file whose texts find no entry always exists, so every fact stage
// runs whenever the directory stage can leave the choice open.

#include "identify/MatchAnalysis.h"

#include "environment/PathUtils.h"
#include "environment/TextUtils.h"
#include "identify/CandidateSelection.h"
#include "identify/DirectoryKeys.h"
#include "identify/ProcessMatcher.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <unordered_map>
#include <unordered_set>

namespace appatlas {

const char* MatchRuleId(MatchRule rule)
{
    switch (rule) {
    case MatchRule::UnreachableItem: return "unreachable-item";
    case MatchRule::UnsettledDirectoryKey: return "unsettled-directory-key";
    case MatchRule::DuplicateItemId: return "duplicate-item-id";
    case MatchRule::InvalidGroupName: return "invalid-group-name";
    }
    return "unknown";
}

const char* DescribeFindingSeverity(FindingSeverity severity)
{
    switch (severity) {
    case FindingSeverity::Warning: return "warning";
    case FindingSeverity::Error: return "error";
    }
    return "unknown";
}

namespace {

using IdsFound = std::unordered_map<int, int>;

// Whether a file's text can find the id: an entry has it and no smaller id
// holds an equal text.
bool Findable(const IdsFound& found, int id)
{
    const auto entry = found.find(id);
    return entry != found.end() && entry->second == id;
}

std::wstring Quoted(std::wstring_view text)
{
    return L"\"" + std::wstring(text) + L"\"";
}

// Why no path's file name can equal a group's name, or null when one can.
const wchar_t* WhyNoFileNameEquals(std::wstring_view name)
{
    if (name.empty()) return L"it is empty";
    if (name.find_first_of(L"\\/") != std::wstring_view::npos)
        return L"a path's file name never holds a backslash or a slash";
    for (const wchar_t c : name) {
        if (c == L':') return L"a Windows file name cannot hold a colon";
        if (c < 0x20 || std::wcschr(L"<>\"|?*", c) != nullptr)
            return L"it holds a character that a Windows file name cannot hold";
    }
    if (name.back() == L' ' || name.back() == L'.') return L"a Windows file name cannot end with a space or a dot";
    // The matcher's own reading of a path's file name must give it back.
    const std::wstring path = L"C:\\Other\\" + std::wstring(name);
    if (FileNameViewOfPath(path) != name)
        return L"the matcher reads no such file name from a path (it starts with its extension's dot, or a part of "
               L"it is longer than 255 characters)";
    return nullptr;
}

// The stages' names as messages write them: "company", "signer".
std::wstring LowerStageName(const FactStage& stage)
{
    return ToLowerCopy(stage.Name);
}

// "company and signer", "a, b and c".
std::wstring FactStageNames()
{
    std::wstring names;
    for (size_t i = 0; i < kFactStageCount; ++i) {
        if (i != 0) names += i + 1 == kFactStageCount ? L" and " : L", ";
        names += LowerStageName(kFactStages[i]);
    }
    return names;
}

// One path and what the directory stage selects for it.
struct Witness {
    std::wstring path;
    CandidateSelection selection;
};

class Analysis {
public:
    Analysis(const ProcessLibData& store, const ItemPositions* positions) : store_(store), positions_(positions)
    {
        for (size_t s = 0; s < kFactStageCount; ++s) found_[s] = kFactStages[s].FoundIds(store);
    }

    std::vector<MatchFinding> Run()
    {
        const auto& items = store_.ItemsByName();
        for (auto it = items.begin(); it != items.end();) {
            auto last = it;
            while (last != items.end() && NamedItems::SameName(last->first, it->first)) ++last;
            AnalyseName(ProcessLibData::ItemRange(it, last));
            it = last;
        }
        FindDuplicateIds();
        if (positions_ != nullptr) {
            std::stable_sort(findings_.begin(), findings_.end(), [](const MatchFinding& a, const MatchFinding& b) {
                return SortKey(a.Position) < SortKey(b.Position);
            });
        }
        return findings_;
    }

private:
    static const size_t kNoWitness = size_t(-1);

    static std::pair<int, int> SortKey(TextPosition position)
    {
        return position.Line == 0 ? std::make_pair(INT_MAX, INT_MAX) : std::make_pair(position.Line, position.Column);
    }

    TextPosition PositionOf(const ProcessItem& item) const
    {
        return positions_ == nullptr ? TextPosition() : positions_->Of(item);
    }

    // How a message names an item: its id, its description and, when known,
    // its line.
    std::wstring Label(const ProcessItem& item) const
    {
        std::wstring label = L"item " + std::to_wstring(item.Id) + L" " + Quoted(item.Description);
        const TextPosition position = PositionOf(item);
        if (position.Line != 0) label += L" (line " + std::to_wstring(position.Line) + L")";
        return label;
    }

    void Report(MatchRule rule, const ProcessItem& item, TextPosition position, std::wstring message)
    {
        findings_.push_back({rule, FindingSeverity::Warning, &item, position, std::move(message)});
    }
    void Report(MatchRule rule, const ProcessItem& item, std::wstring message)
    {
        Report(rule, item, PositionOf(item), std::move(message));
    }

    void AnalyseName(ProcessLibData::ItemRange range)
    {
        const std::wstring_view name = range.first->first;
        if (const wchar_t* why = WhyNoFileNameEquals(name)) {
            const ProcessItem& first = range.first->second;
            const TextPosition group = positions_ == nullptr ? TextPosition() : positions_->GroupOf(first);
            Report(MatchRule::InvalidGroupName, first, group,
                   L"group name " + Quoted(name) + L" is no file name (" + why + L"), so its " +
                       std::to_wstring(range.second - range.first) + L" item(s) are never matched");
            return;
        }
        NameAnalysis(range).Run(*this);
    }

    // The witnesses, stages and findings of the items under one file name.
    class NameAnalysis {
    public:
        explicit NameAnalysis(ProcessLibData::ItemRange range) : range_(range) {}

        void Run(Analysis& analysis)
        {
            a_ = &analysis;
            name_ = range_.first->first;
            CollectWitnesses();
            RunFactStages();
            ReportUnsettledKeys();
            ReportUnreachable();
        }

    private:
        const ProcessLibData& Store() const { return a_->store_; }

        // The witness for path, made once per path (A-Z folded).
        size_t AddWitness(const std::wstring& path)
        {
            const auto known = witnessByPath_.emplace(ToLowerCopy(path), witnesses_.size());
            if (!known.second) return known.first->second;
            Witness witness;
            witness.path = path;
            SelectByDirectory(Store(), name_, range_, DirectoryKeys(witness.path), witness.selection);
            witnesses_.push_back(std::move(witness));
            return witnesses_.size() - 1;
        }

        // A holder that no Paths text of the name's items names.
        std::wstring PathOfNoDirectory() const
        {
            for (int attempt = 1;; ++attempt) {
                const std::wstring path = L"C:\\Other" + (attempt == 1 ? std::wstring() : std::to_wstring(attempt)) +
                    L"\\" + std::wstring(name_);
                const DirectoryKeys keys(path);
                bool named = false;
                for (auto it = range_.first; it != range_.second && !named; ++it)
                    named = it->second.PathIndex != -1 && keys.Matches(Store().PathText(it->second.PathIndex));
                if (!named) return path;
            }
        }

        void CollectWitnesses()
        {
            anyDirectory_ = AddWitness(PathOfNoDirectory());
            for (auto it = range_.first; it != range_.second; ++it) {
                const ProcessItem& item = it->second;
                size_t own = anyDirectory_;
                if (item.PathIndex != -1) {
                    // A PathIndex that names no entry compares the empty
                    // text, which only paths of fewer than three components
                    // match.
                    const std::wstring_view text = Store().PathText(item.PathIndex);
                    const std::wstring path =
                        L"C:\\" + (text.empty() ? std::wstring() : std::wstring(text) + L"\\") + std::wstring(name_);
                    own = DirectoryKeys(path).Matches(text) ? AddWitness(path) : kNoWitness;
                }
                ownWitness_.push_back(own);
            }
            for (const Witness& witness : witnesses_) {
                if (witness.selection.IsSettled())
                    directoryAnswers_.insert(&witness.selection.First());
                else
                    anyUnsettled_ = true;
            }
        }

        // Each fact stage's selection for every id a file's text can find.
        void RunFactStages()
        {
            for (size_t s = 0; s < kFactStageCount; ++s) {
                for (auto it = range_.first; it != range_.second; ++it) {
                    const ProcessItem& item = it->second;
                    const int id = kFactStages[s].ItemId(item);
                    if (Findable(a_->found_[s], id)) byId_[s][id].Add(item);
                }
            }
        }

        // Whether the stage answers with the item for a file whose text
        // finds the item's id: as the matcher's stage answers.
        bool AnswersByFact(size_t s, const ProcessItem& item) const
        {
            const auto selection = byId_[s].find(kFactStages[s].ItemId(item));
            if (selection == byId_[s].end() || &selection->second.First() != &item) return false;
            return kFactStages[s].Answer == StageAnswer::FirstSelected || selection->second.IsSettled();
        }

        bool AnswersByAnyFact(const ProcessItem& item) const
        {
            for (size_t s = 0; s < kFactStageCount; ++s)
                if (AnswersByFact(s, item)) return true;
            return false;
        }

        // In a selection holding item: the item that keeps it from
        // answering with item, or null when it does answer with it.
        static const ProcessItem* Shadow(const CandidateSelection& selection, const ProcessItem& item)
        {
            if (selection.IsSettled()) return &selection.First() == &item ? nullptr : &selection.First();
            return selection.First().Description != item.Description ? &selection.First() : selection.FirstDiffering();
        }

        // Why two items that one directory selects differ there, when their
        // Paths entries tell.
        std::wstring WhyTogether(const ProcessItem& a, const ProcessItem& b) const
        {
            for (const ProcessItem* item : {&a, &b})
                if (item->PathIndex == -1)
                    return L"; " + a_->Label(*item) + L" has PathIndex -1, which every path passes";
            const std::wstring_view textA = Store().PathText(a.PathIndex);
            const std::wstring_view textB = Store().PathText(b.PathIndex);
            const bool twoLevelA = textA.find(L'\\') != std::wstring_view::npos;
            const bool twoLevelB = textB.find(L'\\') != std::wstring_view::npos;
            if (twoLevelA == twoLevelB) return std::wstring();
            const std::wstring_view oneLevel = twoLevelA ? textB : textA;
            return L"; the one-level Paths text " + Quoted(oneLevel) +
                L" matches every directory of that name, under any parent";
        }

        // The items for any directory alone may differ: a name decided by
        // company or signer is written so. What never settles is a folder
        // that a Paths text names.
        void ReportUnsettledKeys()
        {
            for (size_t i = 0; i < witnesses_.size(); ++i) {
                const CandidateSelection& selection = witnesses_[i].selection;
                if (i == anyDirectory_ || selection.Empty() || selection.IsSettled()) continue;
                const ProcessItem& first = selection.First();
                const ProcessItem& differing = *selection.FirstDiffering();
                a_->Report(MatchRule::UnsettledDirectoryKey, differing,
                           L"the path " + witnesses_[i].path + L" selects " + a_->Label(first) + L" and " +
                               a_->Label(differing) + L", whose descriptions differ: the directory stage never " +
                               L"answers for it" + WhyTogether(first, differing));
            }
        }

        void ReportUnreachable()
        {
            size_t index = 0;
            for (auto it = range_.first; it != range_.second; ++it, ++index) {
                const ProcessItem& item = it->second;
                if (directoryAnswers_.count(&item) != 0) continue;
                if (anyUnsettled_ && AnswersByAnyFact(item)) continue;
                std::wstring reasons;
                if (anyUnsettled_) {
                    for (size_t s = 0; s < kFactStageCount; ++s)
                        reasons += L"; " + LowerStageName(kFactStages[s]) + L": " + FactReason(s, item);
                } else {
                    reasons =
                        L"; every path settles at the directory stage, so " + FactStageNames() + L" are never read";
                }
                a_->Report(MatchRule::UnreachableItem, item,
                           a_->Label(item) + L" of " + std::wstring(name_) + L" is never the answer: directory: " +
                               DirectoryReason(item, ownWitness_[index]) + reasons);
            }
        }

        std::wstring DirectoryReason(const ProcessItem& item, size_t own) const
        {
            if (own == kNoWitness)
                return L"its Paths text " + Quoted(Store().PathText(item.PathIndex)) + L" matches no path";
            const Witness& witness = witnesses_[own];
            const ProcessItem* shadow = Shadow(witness.selection, item);
            if (shadow == nullptr) return L"no path settles on it";
            // An item for any directory is in every selection, each holding
            // at least what this one holds.
            const std::wstring paths =
                own == anyDirectory_ ? L"every path (such as " + witness.path + L")" : L"the path " + witness.path;
            return witness.selection.IsSettled()
                ? paths + L" also selects " + a_->Label(*shadow) + L", which comes first with the same description"
                : paths + L" also selects " + a_->Label(*shadow) + L", of another description";
        }

        std::wstring FactReason(size_t s, const ProcessItem& item) const
        {
            const FactStage& stage = kFactStages[s];
            const int itemId = stage.ItemId(item);
            const std::wstring why = WhyNotFound(a_->found_[s], itemId, stage.Table);
            if (!why.empty()) return why;
            const CandidateSelection& selection = byId_[s].at(itemId);
            const std::wstring id = std::wstring(stage.Table) + L" id " + std::to_wstring(itemId);
            if (stage.Answer == StageAnswer::FirstSelected)
                return id + L" is answered by " + a_->Label(selection.First()) + L", which carries it first";
            const ProcessItem* shadow = Shadow(selection, item);
            if (selection.IsSettled())
                return id + L" also selects " + a_->Label(*shadow) + L", which comes first with the same description";
            return id + L" also selects " + a_->Label(*shadow) + L", of another description";
        }

        // Why a file's text never finds the item's id, or empty when it can.
        static std::wstring WhyNotFound(const IdsFound& found, int id, const wchar_t* table)
        {
            const auto entry = found.find(id);
            if (entry == found.end())
                return id == -1
                    ? std::wstring(L"it names none (-1)")
                    : L"it names " + std::wstring(table) + L" id " + std::to_wstring(id) + L", which no entry has";
            if (entry->second != id)
                return std::wstring(table) + L" id " + std::to_wstring(id) + L" has the text of id " +
                    std::to_wstring(entry->second) + L", which a file's text finds first";
            return std::wstring();
        }

        ProcessLibData::ItemRange range_;
        Analysis* a_ = nullptr;
        std::wstring_view name_;
        std::vector<Witness> witnesses_;
        std::unordered_map<std::wstring, size_t> witnessByPath_;
        size_t anyDirectory_ = 0;
        std::vector<size_t> ownWitness_;  // per item of the range: a witness that selects it
        std::unordered_set<const ProcessItem*> directoryAnswers_;
        bool anyUnsettled_ = false;
        // Per fact stage: by id, the items that carry it, in document order.
        std::unordered_map<int, CandidateSelection> byId_[kFactStageCount];
    };

    void FindDuplicateIds()
    {
        std::vector<const ProcessItem*> items;
        items.reserve(store_.ItemsByName().size());
        for (const auto& entry : store_.ItemsByName()) items.push_back(&entry.second);
        // The first in the document keeps its id; each later one is reported.
        if (positions_ != nullptr) {
            std::stable_sort(items.begin(), items.end(), [this](const ProcessItem* a, const ProcessItem* b) {
                return SortKey(PositionOf(*a)) < SortKey(PositionOf(*b));
            });
        }
        std::unordered_map<int, const ProcessItem*> firstById;
        for (const ProcessItem* item : items) {
            const auto first = firstById.emplace(item->Id, item);
            if (first.second) continue;
            const ProcessItem& earlier = *first.first->second;
            Report(MatchRule::DuplicateItemId, *item,
                   Label(*item) + L" of " + std::wstring(item->Name) + L" has the id of " + Label(earlier) + L" of " +
                       std::wstring(earlier.Name) + L"; a host keys its records on the id");
        }
    }

    const ProcessLibData& store_;
    const ItemPositions* positions_;
    IdsFound found_[kFactStageCount];  // per fact stage
    std::vector<MatchFinding> findings_;
};

}  // namespace

std::vector<MatchFinding> AnalyseMatchRules(const ProcessLibData& store, const ItemPositions* positions)
{
    return Analysis(store, positions).Run();
}

}  // namespace appatlas
