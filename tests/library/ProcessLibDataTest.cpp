/*
 * Checks the in-memory store of process library entries: id-keyed path, company and sign names,
 * and items grouped by name. `Add*` methods return 1 when an entry is stored and 0 when it is
 * refused. `Get*ByIndex` returns a copy of the text or an empty string for an unknown id. Items
 * keep copies of their texts, and `ItemsNamed` yields the items of one exact name in insertion
 * order.
 */
#include "library/ProcessLibData.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

TEST(ProcessLibData, LookupsByIdGiveCopiesOrEmpty)
{
    ProcessLibData store;
    // Any int is a valid id, including -1 and 0.
    EXPECT_EQ(1, store.AddPath(-1, L"Minus\\One"));
    EXPECT_EQ(1, store.AddCompanyName(7, L"Seven"));
    EXPECT_EQ(1, store.AddSignName(0, L"Zero"));
    EXPECT_EQ(L"Minus\\One", store.GetPathByIndex(-1));
    // An id that was never added gives an empty string, not a failure.
    EXPECT_EQ(L"", store.GetPathByIndex(0));
    EXPECT_EQ(L"Seven", store.GetCompanyNameByIndex(7));
    EXPECT_EQ(L"", store.GetCompanyNameByIndex(-1));
    EXPECT_EQ(L"Zero", store.GetSignNameByIndex(0));
    EXPECT_EQ(L"", store.GetSignNameByIndex(1));
}

TEST(ProcessLibData, FirstEntryPerIdWinsButEmptyPathsAreNotStored)
{
    ProcessLibData store;
    // An empty path is refused and does not claim the id, so a later non-empty path for id 1 is
    // still stored.
    EXPECT_EQ(0, store.AddPath(1, L""));
    EXPECT_EQ(1, store.AddPath(1, L"Later"));
    EXPECT_EQ(0, store.AddPath(1, L"Ignored"));
    EXPECT_EQ(L"Later", store.GetPathByIndex(1));

    // Company and sign names differ from paths: an empty text is stored and claims the id, so the
    // later name is refused.
    EXPECT_EQ(1, store.AddCompanyName(1, L""));
    EXPECT_EQ(0, store.AddCompanyName(1, L"Ignored"));
    EXPECT_EQ(L"", store.GetCompanyNameByIndex(1));
    EXPECT_EQ(1u, store.CompanyNames().count(1));

    EXPECT_EQ(1, store.AddSignName(2, L""));
    EXPECT_EQ(0, store.AddSignName(2, L"Again"));
}

TEST(ProcessLibData, ItemsWithOneNameKeepInsertionOrder)
{
    ProcessLibData store;
    // Items are not made unique by id, so both items with id 5 are kept.
    for (int id : {5, 3, 5, 9}) {
        ProcessItem item;
        item.Id = id;
        item.Name = L"setup.exe";
        EXPECT_EQ(1, store.AddItem(item));
    }
    ProcessItem other;
    other.Name = L"setup.ex";
    // A name one character shorter must not be matched by a prefix.
    store.AddItem(other);

    std::vector<int> ids;
    for (auto range = store.ItemsNamed(L"setup.exe"); range.first != range.second; ++range.first)
        ids.push_back(range.first->second.Id);
    EXPECT_EQ((std::vector<int>{5, 3, 5, 9}), ids);
    // The name lookup is case-sensitive: the upper-case name finds nothing.
    EXPECT_EQ(0, std::distance(store.ItemsNamed(L"SETUP.EXE").first, store.ItemsNamed(L"SETUP.EXE").second));
}

// The store keeps its own copies of an added item's texts: the caller's
// strings may go at once, and the copies stay put however many follow.
TEST(ProcessLibData, AddedItemsKeepCopiesOfTheirTexts)
{
    ProcessLibData store;
    const std::wstring large(300000, L'L');
    for (int id = 1; id <= 3000; ++id) {
        const std::wstring number = std::to_wstring(id);
        ProcessItem item;
        item.Id = id;
        const std::wstring name = L"app" + std::to_wstring(id % 7) + L".exe";
        const std::wstring display = L"Display " + number;
        const std::wstring description = id == 1500 ? large : L"Description of item " + number;
        const std::wstring softId = L"sw-" + number;
        // The item holds views into strings that are destroyed at the end of each iteration, so
        // the readback below passes only if `AddItem` copies the texts.
        item.Name = std::wstring_view(name);
        item.DisplayName = std::wstring_view(display);
        item.Description = std::wstring_view(description);
        item.SoftId = std::wstring_view(softId);
        ASSERT_EQ(1, store.AddItem(item));
    }
    size_t seen = 0;
    for (int name = 0; name < 7; ++name) {
        int previous = 0;
        for (auto range = store.ItemsNamed(L"app" + std::to_wstring(name) + L".exe"); range.first != range.second;
             ++range.first, ++seen) {
            const ProcessItem& item = range.first->second;
            const std::wstring number = std::to_wstring(item.Id);
            // Within each of the 7 names, ids must rise, which is the order in which they were
            // added.
            EXPECT_LT(previous, item.Id);
            previous = item.Id;
            EXPECT_EQ(name, item.Id % 7);
            EXPECT_EQ(L"Display " + number, std::wstring(item.DisplayName));
            EXPECT_EQ(item.Id == 1500 ? large : L"Description of item " + number, std::wstring(item.Description));
            EXPECT_EQ(L"sw-" + number, std::wstring(item.SoftId));
        }
    }
    // Each of the 3000 items is found exactly once across the 7 names.
    EXPECT_EQ(3000u, seen);
    EXPECT_EQ(3000u, store.ItemsByName().size());
}

TEST(ProcessItem, DefaultsOfAnUnfilledItem)
{
    const ProcessItem item;
    // Ids and indices default to -1, the same value that lookups treat as a possible id.
    EXPECT_EQ(-1, item.Id);
    EXPECT_EQ(-1, item.PathIndex);
    EXPECT_EQ(0, item.PathLevel);
    EXPECT_EQ(-1, item.CompanyNameIndex);
    EXPECT_EQ(-1, item.SignNameIndex);
    EXPECT_EQ(0, item.ProcessType);
    EXPECT_EQ(1, item.CanClose);
}

}  // namespace

}  // namespace appatlas
