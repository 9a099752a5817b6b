#pragma once
#include "library/LoadRefusal.h"
#include "library/NameRanges.h"
#include "library/NamedItems.h"
#include "library/ProcessItem.h"
#include "library/SharedNameIndex.h"
#include "library/TextPool.h"
#include "library/TextsById.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace appatlas {

// The in-memory form of one loaded process library. Filled once by
// LoadFromText (the reader, LibraryDocumentReader), read-only afterwards, so
// concurrent readers need no lock. Its tables are written only through the
// reader and the Add functions, which keep the derived lookups in step; the
// views below read them.
class ProcessLibData {
public:
    using ItemIndex = NamedItems;
    using ItemRange = std::pair<ItemIndex::const_iterator, ItemIndex::const_iterator>;

    ProcessLibData();
    ~ProcessLibData();
    ProcessLibData(const ProcessLibData&) = delete;
    ProcessLibData& operator=(const ProcessLibData&) = delete;

    // Parses the UTF-8 document (text followed by a zero byte, length without
    // it) and fills the store. True when the document parsed and every
    // section was read; a failed load may leave entries read before the
    // failure.
    bool LoadFromText(const char* text, size_t length);
    // The same for a caller that owns the buffer and no longer needs it as
    // it was: line ends are normalised in place rather than in a copy.
    bool LoadFromWritableText(char* text, size_t length);

    // Which check refused the last LoadFromText (None after a success), and
    // what it found, for diagnostics; empty after a success.
    LoadRefusal Refusal() const { return loadRefusal_; }
    const std::wstring& LoadFailure() const { return loadFailure_; }

    std::wstring GetPathByIndex(int id) const;
    // The same texts as views into the store, empty for an absent id. After
    // a successful LoadFromText flat lookups answer; before, or after a
    // later change, the tables do.
    std::wstring_view PathText(int id) const;
    std::wstring_view CompanyNameText(int id) const;
    std::wstring_view SignNameText(int id) const;
    std::wstring GetCompanyNameByIndex(int id) const;
    std::wstring GetSignNameByIndex(int id) const;

    // Each says whether the entry was stored: its id (or, for a path, its
    // empty text) may keep it out; an item is always stored.
    bool AddPath(int id, std::wstring text);
    bool AddCompanyName(int id, std::wstring text);
    bool AddSignName(int id, std::wstring text);
    bool AddItem(const ProcessItem& item);
    bool AddItem(ProcessItem&& item);

    // The items filed under a lower-cased executable file name, in document
    // order. After a successful LoadFromText a hash table answers; before,
    // or after a later change, a binary search does.
    ItemRange ItemsNamed(std::wstring_view lowerName) const
    {
        return indexesBuilt_ ? rangesByName_.Find(lowerName) : items_.equal_range(lowerName);
    }

    // The items of a name shared by many, filed by directory; null when the
    // name is not indexed. Built and dropped with the table above.
    const SharedNameIndex::Name* SharedName(std::wstring_view lowerName) const
    {
        return indexesBuilt_ ? sharedNames_.Find(lowerName) : nullptr;
    }

private:
    std::map<int, std::wstring> paths_;
    std::map<int, std::wstring> companyNames_;
    std::map<int, std::wstring> signNames_;
    ItemIndex items_;  // its texts live in the store's pool
    int maxPathId_ = 0;
    int maxCompanyNameId_ = 0;
    int maxSignNameId_ = 0;
    int maxProcessItemId_ = 0;

public:
    // Read-only views of the tables, in id order, and of the items in name
    // order: walked by the matcher's text searches, the analysis, the tool
    // and the tests; the largest ids the reader saw.
    const std::map<int, std::wstring>& Paths() const { return paths_; }
    const std::map<int, std::wstring>& CompanyNames() const { return companyNames_; }
    const std::map<int, std::wstring>& SignNames() const { return signNames_; }
    const ItemIndex& ItemsByName() const { return items_; }
    int MaxPathId() const { return maxPathId_; }
    int MaxCompanyNameId() const { return maxCompanyNameId_; }
    int MaxSignNameId() const { return maxSignNameId_; }
    int MaxProcessItemId() const { return maxProcessItemId_; }

private:
    friend class LibraryDocumentReader;

    void Clear();

    // Lookups derived from the items and the id tables, for the queries'
    // speed; they hold nothing the items and tables do not say.
    void BuildIndexes();
    void DropIndexes();

    // Pooled copies of the items' texts; the item views point here.
    ProcessItem Pooled(const ProcessItem& item);

    TextPool texts_;
    NameRanges rangesByName_;
    SharedNameIndex sharedNames_;
    TextsById pathsById_;
    TextsById companyNamesById_;
    TextsById signNamesById_;
    bool indexesBuilt_ = false;
    LoadRefusal loadRefusal_ = LoadRefusal::None;
    std::wstring loadFailure_;
};

}  // namespace appatlas
