/*
 * Lints a library document the way the module reads it and returns findings sorted by line and
 * column. A Linter works in a fixed order. First come raw-byte checks (zero byte, UTF-8), then a
 * shape check that keeps unsafe documents from the parser. Next is a TinyXML parse that walks the
 * Paths, CompanyNames, SignNames and Processes sections. Last come the module's own load and, if
 * it loads, the matcher's rule analysis. The section readers fill the id tables that later item
 * checks look up, so Paths and the name tables are read before Processes.
 */
#include "lint/LibraryLinter.h"

#include "environment/TextUtils.h"
#include "identify/MatchAnalysis.h"
#include "library/DocumentShape.h"
#include "library/ElementAttributes.h"
#include "library/ItemPositions.h"
#include "library/LineEnds.h"
#include "library/ProcessLibData.h"
#include "output/QuotedText.h"

#include <windows.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace appatlas {

namespace {

// Line and column of a byte offset in text: lines end at LF, CR LF or a
// lone CR (as the reader normalises them), columns count UTF-8 characters.
void Locate(const char* text, size_t offset, int& line, int& column)
{
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A CR right before offset counts as a line end, since any LF after it lies outside the
        // text being located.
        if (c == '\n' || (c == '\r' && (i + 1 >= offset || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            ++column;
        }
    }
}

// The text the reader parses: up to the first zero byte, CR LF and lone CR
// turned into LF.
std::string ReaderText(const char* text, size_t length)
{
    // strnlen stops at the first zero byte, as the reader does, or at length when there is none.
    std::string out(text, strnlen(text, length));
    // NormaliseLineEnds rewrites in place; its returned length becomes the text's size.
    if (!out.empty()) out.resize(NormaliseLineEnds(&out[0], out.size()));
    return out;
}

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceLength(const std::string& text, size_t i)
{
    unsigned code;
    // A zero return marks invalid bytes; the decoded code point is not needed here.
    return DecodeUtf8(text.data() + i, text.size() - i, code);
}

// Equal when every letter is folded, not only A-Z: what an author means by
// "the same description".
bool EqualIgnoringAnyCase(const std::wstring& a, const std::wstring& b)
{
    // Texts of different lengths never count as equal, even if lowering would make them so.
    if (a.size() != b.size()) return false;
    std::wstring x = a, y = b;
    if (!x.empty()) CharLowerBuffW(&x[0], DWORD(x.size()));
    if (!y.empty()) CharLowerBuffW(&y[0], DWORD(y.size()));
    return x == y;
}

// Why a Paths text can never equal a directory key, or empty when it can.
std::wstring WhyPathNeverMatches(const std::wstring& text)
{
    if (text.empty()) return L"it is empty";
    if (text.front() == L'\\') return L"it starts with a backslash";
    if (text.back() == L'\\') return L"it ends with a backslash";
    if (std::count(text.begin(), text.end(), L'\\') >= 2) return L"it has two or more backslashes";
    // With no backslash the second name is empty and skipped, so a single name is checked only for
    // spaces at its ends.
    const size_t slash = text.find(L'\\');
    for (const std::wstring& name :
         {text.substr(0, slash), slash == std::wstring::npos ? std::wstring() : text.substr(slash + 1)}) {
        if (!name.empty() && (name.front() == L' ' || name.back() == L' '))
            return L"a name in it starts or ends with a space";
    }
    return std::wstring();
}

// An id's stored text and where its element starts, so later findings can point back to the first
// entry.
struct TableEntry {
    std::wstring Text;
    int Line, Column;
};

// What tie checking needs from one item: its description, its path and company ids, and its
// position.
struct ItemFacts {
    std::wstring Description;
    int PathIndex, CompanyNameIndex;
    int Line, Column;
};

class Linter {
public:
    Linter(const char* text, size_t length) : raw_(text), length_(length) {}

    std::vector<LintFinding> Run()
    {
        // Zero bytes are checked on the raw bytes, before ReaderText cuts the text at the first
        // one.
        CheckZeroByte();
        const std::string text = ReaderText(raw_, length_);
        CheckUtf8(text);
        // A document the module refuses for its shape never reaches the
        // parser here either: it could exhaust the stack or stall.
        const DocumentShape shape = MeasureDocumentShape(text.c_str(), text.size());
        if (shape != DocumentShape::Acceptable) {
            Add(1, 1, "document-shape", true,
                std::wstring(L"the module refuses this document: ") + DescribeDocumentShape(shape));
        } else if (ReadDocument(text)) {
            // The module's own reader has the last word on whether the
            // library loads; a refusal the rules above did not foresee still
            // shows.
            ProcessLibData store;
            const bool anyError =
                std::any_of(findings_.begin(), findings_.end(), [](const LintFinding& f) { return f.Error; });
            // The load gets the raw bytes, so it sees the document exactly as given.
            if (!store.LoadFromText(raw_, length_)) {
                // load-fails is added only when no earlier finding is an error, so a refusal the
                // rules already explained is not reported twice.
                if (!anyError) Add(1, 1, "load-fails", true, L"the module refuses this library: " + store.LoadFailure());
            } else {
                AddMatchFindings(store);
            }
        }
        // stable_sort keeps findings at the same position in the order they were added.
        std::stable_sort(findings_.begin(), findings_.end(), [](const LintFinding& a, const LintFinding& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
        });
        return findings_;
    }

private:
    void Add(int line, int column, const char* rule, bool error, const std::wstring& message)
    {
        LintFinding finding;
        finding.Line = line;
        finding.Column = column;
        finding.Rule = rule;
        finding.Error = error;
        finding.Message = message;
        findings_.push_back(finding);
    }
    void Add(const TiXmlBase& node, const char* rule, bool error, const std::wstring& message)
    {
        Add(node.Row(), node.Column(), rule, error, message);
    }

    // What the matcher's own rules make of the loaded items.
    void AddMatchFindings(const ProcessLibData& store)
    {
        // ItemPositions maps the store's items to places in the raw text so match findings can be
        // located.
        const ItemPositions positions = ItemPositions::Locate(store, raw_, length_);
        for (const MatchFinding& finding : AnalyseMatchRules(store, &positions))
            Add(finding.Position.Line, finding.Position.Column, MatchRuleId(finding.Rule),
                finding.Severity == FindingSeverity::Error, finding.Message);
    }

    void CheckZeroByte()
    {
        const size_t end = strnlen(raw_, length_);
        if (end == length_) return;
        size_t rest = 0;
        for (size_t i = end; i < length_; ++i)
            if (raw_[i] != '\0') ++rest;
        // Trailing zero bytes alone are not reported; any nonzero byte after the first zero is.
        if (rest == 0) return;
        int line, column;
        Locate(raw_, end, line, column);
        // The count is every byte after the zero one: length 10 with the zero at offset 6 gives 3.
        Add(line, column, "zero-byte", false,
            L"a zero byte ends the document here; the " + std::to_wstring(length_ - end - 1) +
                L" bytes after it are never read");
    }

    void CheckUtf8(const std::string& text)
    {
        int lastLine = 0;
        for (size_t i = 0; i < text.size();) {
            const size_t n = Utf8SequenceLength(text, i);
            if (n != 0) {
                i += n;
                continue;
            }
            int line, column;
            Locate(text.c_str(), i, line, column);
            // At most one finding per line: further invalid bytes on a line already reported are
            // skipped.
            if (line != lastLine)
                Add(line, column, "invalid-utf8", false,
                    L"text is not valid UTF-8: the module reads such bytes as replacement characters (Windows XP "
                    L"drops them), so a text holding them is not what it says");
            lastLine = line;
            // Stepping one byte resumes decoding right after the invalid byte.
            ++i;
        }
    }

    // Table sections and groups start at their first child node, which must
    // be an element.
    const TiXmlElement* OpenSection(const TiXmlNode& root, const char* name)
    {
        // FirstChild finds the first node with this name; if that node is not an element, the
        // section counts as missing.
        const TiXmlNode* node = root.FirstChild(name);
        const TiXmlElement* section = node == nullptr ? nullptr : node->ToElement();
        if (section == nullptr) {
            // With no such node at all, the finding is placed at ProcessLib itself.
            Add(node ? *node : static_cast<const TiXmlBase&>(root), "section-missing", true,
                L"ProcessLib has no " + Utf8ToWideOrEmpty(name) +
                    L" element (the first node of that name must be one)");
            return nullptr;
        }
        const TiXmlNode* first = section->FirstChild();
        if (first == nullptr) {
            Add(*section, "section-empty", true, Utf8ToWideOrEmpty(name) + L" is empty");
            return nullptr;
        }
        if (first->ToElement() == nullptr) {
            Add(*first, "section-first-not-element", true,
                Utf8ToWideOrEmpty(name) + L" starts with a comment or text, not an element");
            return nullptr;
        }
        return first->ToElement();
    }

    bool ReadDocument(const std::string& text)
    {
        TiXmlDocument document;
        // Tab size 1 makes each tab one column, as Locate counts it.
        document.SetTabSize(1);
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (document.Error()) {
            // The parser places an error it meets before any element (a
            // document without one) at 0, 0.
            Add(std::max(1, document.ErrorRow()), std::max(1, document.ErrorCol()), "xml-error", true,
                L"the document is not well-formed XML: " + Utf8ToWideOrEmpty(document.ErrorDesc()));
            return false;
        }
        const TiXmlNode* root = document.FirstChild("ProcessLib");
        if (root == nullptr) {
            Add(1, 1, "section-missing", true, L"the document has no ProcessLib element");
            // A document without ProcessLib still goes on to the load check; the error added here
            // keeps load-fails from repeating it.
            return true;
        }
        // Sections are read in this order because ReadItem looks up paths_, companies_ and
        // signers_, which the first three fill.
        if (const TiXmlElement* first = OpenSection(*root, "Paths")) ReadPaths(first);
        if (const TiXmlElement* first = OpenSection(*root, "CompanyNames"))
            ReadNames(first, companies_, "duplicate-company-id", false, "company-text-shadowed");
        if (const TiXmlElement* first = OpenSection(*root, "SignNames"))
            ReadNames(first, signers_, "duplicate-signer-id", true, "signer-text-shadowed");
        if (const TiXmlElement* first = OpenSection(*root, "Processes")) ReadProcesses(first);
        return true;
    }

    void ReadPaths(const TiXmlElement* entry)
    {
        for (; entry != nullptr; entry = entry->NextSiblingElement()) {
            const int id = ReadIntegerAttribute(*entry, "id");
            const std::wstring text = ReadTextAttribute(*entry, "value");
            const std::wstring why = WhyPathNeverMatches(text);
            if (!why.empty())
                Add(*entry, "path-never-matches", false,
                    L"Paths id " + std::to_wstring(id) + L" " + Quoted(text) + L" never equals a directory key: " +
                        why + (text.empty() ? L"; it is not stored, so a later entry with this id wins" : L""));
            // Only non-empty texts are stored, so an empty entry never blocks a later one with its
            // id.
            if (text.empty()) continue;
            const auto stored = paths_.find(id);
            if (stored != paths_.end()) {
                Add(*entry, "duplicate-path-id", false,
                    L"Paths id " + std::to_wstring(id) + L" is already " + Quoted(stored->second.Text) + L" (line " +
                        std::to_wstring(stored->second.Line) + L"); this entry is dropped");
                // The first entry for an id wins; later ones only get a finding.
                continue;
            }
            paths_[id] = {text, entry->Row(), entry->Column()};
        }
    }

    void ReadNames(const TiXmlElement* entry, std::map<int, TableEntry>& table, const char* duplicateRule,
                   bool duplicateFails, const char* shadowRule)
    {
        // The section name comes from the parent element, so one method serves both name tables.
        const std::wstring section = Utf8ToWideOrEmpty(entry->Parent()->Value());
        for (; entry != nullptr; entry = entry->NextSiblingElement()) {
            const int id = ReadIntegerAttribute(*entry, "id");
            const std::wstring text = ReadTextAttribute(*entry, "Value");
            const auto stored = table.find(id);
            if (stored != table.end()) {
                // For SignNames a duplicate is an error and for CompanyNames a warning, as the
                // caller's duplicateFails says.
                Add(*entry, duplicateRule, duplicateFails,
                    section + L" id " + std::to_wstring(id) + L" appears again (first at line " +
                        std::to_wstring(stored->second.Line) + L")" +
                        (duplicateFails ? L": the library does not load" : L"; this entry is dropped"));
                continue;
            }
            table[id] = {text, entry->Row(), entry->Column()};
        }
        // A file's text finds the smallest id with that text.
        for (auto later = table.begin(); later != table.end(); ++later) {
            for (auto earlier = table.begin(); earlier != later; ++earlier) {
                if (!EqualsIgnoreAsciiCase(earlier->second.Text, later->second.Text)) continue;
                Add(later->second.Line, later->second.Column, shadowRule, false,
                    section + L" id " + std::to_wstring(later->first) + L" " + Quoted(later->second.Text) +
                        L" equals id " + std::to_wstring(earlier->first) +
                        L" ignoring case; a file's text always finds id " + std::to_wstring(earlier->first) +
                        L", so id " + std::to_wstring(later->first) + L" is never found");
                // Each shadowed id is reported once, against its smallest equal id.
                break;
            }
        }
    }

    void ReadProcesses(const TiXmlElement* group)
    {
        // Items are gathered under the group name as ToLowerCopy lowers it, so groups whose names
        // lower alike are tie-checked as one.
        std::map<std::wstring, std::vector<ItemFacts>> byName;
        for (; group != nullptr; group = group->NextSiblingElement()) {
            const std::wstring written = ReadTextAttribute(*group, "Name");
            const std::wstring name = ToLowerCopy(written);
            // A character at or above 0x80 that CharLowerBuffW would still change was left
            // unfolded by ToLowerCopy; one finding per group at most.
            for (wchar_t c : name) {
                if (c < 0x80) continue;
                wchar_t lower = c;
                CharLowerBuffW(&lower, 1);
                if (lower == c) continue;
                Add(*group, "group-name-not-folded", false,
                    L"group name " + Quoted(written) +
                        L" has capitals beyond A-Z, which are not folded: a path must spell them exactly so");
                break;
            }
            const TiXmlNode* first = group->FirstChild();
            // An empty group has no items and gets no finding.
            if (first == nullptr) continue;
            if (first->ToElement() == nullptr) {
                int dropped = 0;
                // Counts the elements after the leading comment or text, which the finding reports
                // as dropped.
                for (const TiXmlElement* i = first->NextSiblingElement(); i != nullptr; i = i->NextSiblingElement())
                    ++dropped;
                Add(*first, "group-first-not-element", false,
                    L"group " + Quoted(written) + L" starts with a comment or text, so its " +
                        std::to_wstring(dropped) + L" items are dropped");
                continue;
            }
            for (const TiXmlElement* item = first->ToElement(); item != nullptr; item = item->NextSiblingElement())
                byName[name].push_back(ReadItem(*item, written));
        }
        for (const auto& name : byName) CheckTies(name.first, name.second);
    }

    ItemFacts ReadItem(const TiXmlElement& item, const std::wstring& group)
    {
        const int id = ReadIntegerAttribute(item, "id");
        const std::wstring what = L"item " + std::to_wstring(id) + L" of " + Quoted(group);
        // Each of these three attributes gets its own finding when absent.
        for (const char* attribute : {"id", "PathIndex", "CanClose"}) {
            if (FindAttributeValue(item, attribute) != nullptr) continue;
            Add(item, "item-missing-attribute", false,
                what + L" has no " + Utf8ToWideOrEmpty(attribute) + L": it reads as 0" +
                    (strcmp(attribute, "PathIndex") == 0 ? L", an ordinary Paths id, not -1 (any directory)" : L""));
        }
        ItemFacts facts;
        facts.Description = ReadTextAttribute(item, "Description");
        facts.PathIndex = ReadIntegerAttribute(item, "PathIndex");
        facts.CompanyNameIndex = ReadIntegerAttribute(item, "CompanyNameIndex");
        facts.Line = item.Row();
        facts.Column = item.Column();
        // PathIndex -1 stands for any directory and needs no Paths entry.
        if (facts.PathIndex != -1 && paths_.count(facts.PathIndex) == 0)
            Add(item, "unknown-path-id", false,
                what + L" names Paths id " + std::to_wstring(facts.PathIndex) +
                    L", which no entry has: it passes the directory stage only for paths without a directory");
        const struct {
            const char* attribute;
            const std::map<int, TableEntry>& table;
            const wchar_t* section;
        } references[] = {{"CompanyNameIndex", companies_, L"CompanyNames"}, {"SignNameIndex", signers_, L"SignNames"}};
        for (const auto& reference : references) {
            // An absent name reference is not checked; -1 and ids present in the table are
            // accepted.
            if (FindAttributeValue(item, reference.attribute) == nullptr) continue;
            const int index = ReadIntegerAttribute(item, reference.attribute);
            if (index == -1 || reference.table.count(index) != 0) continue;
            Add(item, "unknown-name-id", false,
                what + L" names " + reference.section + L" id " + std::to_wstring(index) +
                    L", which no entry has: it never matches in that stage");
        }
        return facts;
    }

    std::wstring PathText(int index) const
    {
        const auto found = paths_.find(index);
        // Unknown ids give an empty text, so two items with unknown path ids compare as the same
        // directory.
        return found == paths_.end() ? std::wstring() : found->second.Text;
    }

    // Two items that one path can both select in the same stage, with
    // descriptions that differ only in case: that selection never settles.
    void CheckTies(const std::wstring& name, const std::vector<ItemFacts>& items)
    {
        // Every pair with i before j is compared. Identical descriptions are not a tie; only ones
        // equal after folding every letter are.
        for (size_t j = 1; j < items.size(); ++j) {
            for (size_t i = 0; i < j; ++i) {
                const ItemFacts& a = items[i];
                const ItemFacts& b = items[j];
                if (a.Description == b.Description || !EqualIgnoringAnyCase(a.Description, b.Description)) continue;
                // A PathIndex of -1 on either side matches any directory, so that item shares the
                // stage with every other.
                const bool sameDirectory = a.PathIndex == -1 || b.PathIndex == -1 ||
                    EqualsIgnoreAsciiCase(PathText(a.PathIndex), PathText(b.PathIndex));
                const bool sameCompany =
                    a.CompanyNameIndex == b.CompanyNameIndex && companies_.count(a.CompanyNameIndex) != 0;
                if (!sameDirectory && !sameCompany) continue;
                Add(b.Line, b.Column, "unsettled-descriptions", false,
                    L"this " + name + L" item and the one at line " + std::to_wstring(a.Line) + L" pass the " +
                        (sameDirectory ? L"directory" : L"company") + L" stage together with descriptions " +
                        Quoted(a.Description) + L" and " + Quoted(b.Description) +
                        L", which differ only in case: that stage never settles");
                // Each item is reported once, against the first earlier item it ties with.
                // Example: "Setup" then "SETUP" in one directory gives one finding, at the second.
                break;
            }
        }
    }

    const char* raw_;
    size_t length_;
    std::vector<LintFinding> findings_;
    // Filled by ReadPaths and ReadNames and read by ReadItem and CheckTies; one Linter serves one
    // document.
    std::map<int, TableEntry> paths_, companies_, signers_;
};

}  // namespace

std::vector<LintFinding> LintLibraryText(const char* text, size_t length)
{
    // A fresh Linter per call, so no findings or tables carry over between documents.
    return Linter(text, length).Run();
}

}  // namespace appatlas
