#pragma once
#include "authoring/ExecutableFacts.h"
#include "authoring/LibraryDocumentEditor.h"
#include "identify/MatchAnalysis.h"
#include "identify/ProcessMatcher.h"
#include "library/TextPool.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace appatlas {

// What learning one executable did.
enum class LearnResult {
    Learned,       // a new item identifies it
    AlreadyKnown,  // the library already answers it with an item of its description
    NoSuchFile,
    Refused,       // no stage tells it apart from the items already under its name
};

struct LearnOutcome {
    LearnResult Result = LearnResult::Refused;
    MatchStage Stage = MatchStage::Directory;  // Learned: the stage that decides it
    ProcessItem Item;  // Learned: the item added; its texts live as long as the learner
    int DecidingId = -1;                       // Learned: the Paths, CompanyNames or SignNames id of the stage
    std::wstring DecidingText;
    int KnownId = -1;  // AlreadyKnown: the item that answers
    std::wstring Reason;  // Refused: why, then a line for each stage
};

// "directory", "company", "signer".
const wchar_t* DescribeLearnStage(MatchStage stage);

// Adds executables to a library one at a time, each against the library as
// the earlier ones left it. Each candidate item is tried by the module's own
// load, matcher and analysis: it must be the answer for its path and add no
// finding to what the analysis already finds.
class LibraryLearner {
public:
    // document: the library to start from (an editor of an empty library
    // gives an empty one).
    explicit LibraryLearner(const LibraryDocumentEditor& document);

    LearnOutcome Learn(const ExecutableFacts& facts);

    const LibraryDocumentEditor& Document() const { return document_; }

private:
    using FindingCounts = std::map<std::pair<int, int>, int>;  // by rule and item id
    struct Library {
        std::unique_ptr<ProcessLibData> Store;  // null when the document does not load
        std::wstring LoadFailure;
        std::vector<MatchFinding> Found;  // the analysis of Store
        FindingCounts Findings;           // the same, counted
    };
    static Library LoadDocument(const LibraryDocumentEditor& document);

    // The id whose entry the matcher finds for the fact's text, or a new
    // one (isNew); -1 for an empty text.
    int EntryFor(LibraryTable table, const std::wstring& text, const ExecutableFacts& facts, int& nextId,
                 bool& isNew) const;

    LibraryDocumentEditor document_;
    Library current_;
    TextPool texts_;  // the learned items' texts
};

}  // namespace appatlas
