/*
 * Tests that NewProcessLibInfo copies a ProcessLibRecord into one block, with the texts packed
 * straight after the struct. They check that DeleteProcessLibInfo returns blocks to
 * RecordBlockCache, which keeps at most kKeptBlocks, and that a record too large for a block
 * bypasses the cache. They also check that records released on a thread other than the one that
 * made them keep their texts, that ProcessLibInfoBytes agrees with the packing, and that
 * kRecordFields follows the record's member order.
 */
#include "query/ProcessLibInfoCopy.h"

#include "query/RecordBlockCache.h"
#include "query/RecordFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace appatlas {

namespace {

TEST(ProcessLibInfoCopy, CopiesEveryFieldIntoOneOwnedBlock)
{
    ProcessLibRecord record;
    record.Id = 7;
    record.Name = L"app.exe";
    record.DisplayName = L"App \x20AC";
    record.Description = L"";
    record.Path = L"Vendor\\App";
    record.Reserved = 0;
    record.CompanyName = L"Vendor";
    record.SignName = L"";
    record.SoftId = L"soft";
    record.ProcessType = 3;
    record.CanClose = 0;

    ProcessLibInfo* info = NewProcessLibInfo(record);
    record.Name = L"changed";  // the copy is independent of its source
    EXPECT_EQ(7, info->Id);
    EXPECT_STREQ(L"app.exe", info->Name);
    EXPECT_STREQ(L"App \x20AC", info->DisplayName);
    // An empty text is copied as an empty string, not as null.
    ASSERT_NE(nullptr, info->Description);
    EXPECT_STREQ(L"", info->Description);
    EXPECT_STREQ(L"Vendor\\App", info->Path);
    EXPECT_EQ(0, info->Reserved);
    EXPECT_STREQ(L"Vendor", info->CompanyName);
    ASSERT_NE(nullptr, info->SignName);
    EXPECT_STREQ(L"", info->SignName);
    EXPECT_STREQ(L"soft", info->SoftId);
    EXPECT_EQ(3, info->ProcessType);
    EXPECT_EQ(0, info->CanClose);
    DeleteProcessLibInfo(info);
    DeleteProcessLibInfo(nullptr);
}

// A record whose texts say which id it was made for, so that a block
// handed out twice, or written after its release, shows in its texts.
struct NumberedRecord {
    // The description's letter comes from id % 26, so ids 1 and 27 share the letter 'b'; its
    // length lets a test push a record past a block's size.
    explicit NumberedRecord(int id, size_t descriptionLength = 10)
        : name(L"app" + std::to_wstring(id) + L".exe"), description(descriptionLength, wchar_t(L'a' + id % 26))
    {
        record.Id = id;
        record.Name = name;
        record.Description = description;
        record.SoftId = name;
    }
    bool Holds(const ProcessLibInfo* info) const
    {
        // Path is never set, so it must read empty; a block reused by another record would show
        // that record's id and name here.
        return info->Id == record.Id && name == info->Name && description == info->Description &&
            name == info->SoftId && std::wstring() == info->Path;
    }
    std::wstring name, description;
    ProcessLibRecord record;
};

TEST(ProcessLibInfoCopy, ManyRecordsHeldAtOnceThenReleasedKeepABoundedFew)
{
    // Three times the kept count, so more blocks are live at once than the cache will keep.
    const int held = 3 * RecordBlockCache::kKeptBlocks;
    std::vector<NumberedRecord> sources;
    for (int i = 0; i < held; ++i) sources.emplace_back(i);
    std::vector<ProcessLibInfo*> infos;
    // The second round is served from the blocks kept by the first, and its texts are checked
    // again.
    for (int round = 0; round < 2; ++round) {
        for (const NumberedRecord& source : sources) infos.push_back(NewProcessLibInfo(source.record));
        for (int i = 0; i < held; ++i) EXPECT_TRUE(sources[i].Holds(infos[i])) << "record " << i;
        for (ProcessLibInfo* info : infos) DeleteProcessLibInfo(info);
        infos.clear();
        // Releasing every record fills the cache exactly to its bound and no further.
        EXPECT_EQ(RecordBlockCache::kKeptBlocks, RecordBlockCache::Kept());
    }
}

TEST(ProcessLibInfoCopy, RecordLargerThanAKeptBlockGoesBackToTheHeap)
{
    // kBlockBytes characters take kBlockBytes times sizeof(wchar_t) bytes, more than one block.
    const NumberedRecord large(1, RecordBlockCache::kBlockBytes);
    const NumberedRecord small(2);
    // Making and releasing one small record leaves at least one kept block.
    DeleteProcessLibInfo(NewProcessLibInfo(small.record));
    const long kept = RecordBlockCache::Kept();
    ASSERT_LT(0, kept);

    ProcessLibInfo* info = NewProcessLibInfo(large.record);
    EXPECT_EQ(kept, RecordBlockCache::Kept()) << "a large record takes no kept block";
    ProcessLibInfo* other = NewProcessLibInfo(small.record);
    EXPECT_TRUE(large.Holds(info));
    EXPECT_TRUE(small.Holds(other));
    DeleteProcessLibInfo(info);
    // The small record took a kept block, and releasing the large one adds none back.
    EXPECT_EQ(kept - 1, RecordBlockCache::Kept()) << "nor is it kept when released";
    DeleteProcessLibInfo(other);
    EXPECT_EQ(kept, RecordBlockCache::Kept());
}

// Threads make records and release their own and each other's, as hosts
// that hand records between threads do; every record keeps its texts until
// it is released, and what is kept stays bounded.
TEST(ProcessLibInfoCopy, RecordsReleasedOnOtherThreads)
{
    std::mutex lock;
    std::vector<std::pair<const NumberedRecord*, ProcessLibInfo*>> handedOver;
    std::vector<int> wrong(4, 0);
    std::vector<NumberedRecord> sources;
    // Description lengths run from 0 to 1260 characters.
    for (int i = 0; i < 64; ++i) sources.emplace_back(i, size_t(i) * 20);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                // The offset of t * 7 makes threads build different records at the same step.
                const NumberedRecord& source = sources[size_t(t * 7 + i) % sources.size()];
                ProcessLibInfo* mine = NewProcessLibInfo(source.record);
                std::pair<const NumberedRecord*, ProcessLibInfo*> theirs(nullptr, nullptr);
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    handedOver.emplace_back(&source, mine);
                    // The queue holds the last 8 records; each record made after that hands over
                    // the oldest one, often made by another thread, to be checked and released
                    // here.
                    if (handedOver.size() > 8) {
                        theirs = handedOver.front();
                        handedOver.erase(handedOver.begin());
                    }
                }
                if (theirs.second == nullptr) continue;
                // Each thread counts in its own slot, so this needs no lock.
                if (!theirs.first->Holds(theirs.second)) ++wrong[t];
                DeleteProcessLibInfo(theirs.second);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Up to 8 records are left after the joins and are released on the main thread.
    for (const auto& left : handedOver) {
        EXPECT_TRUE(left.first->Holds(left.second));
        DeleteProcessLibInfo(left.second);
    }
    for (int t = 0; t < 4; ++t) EXPECT_EQ(0, wrong[t]) << "thread " << t;
    // GE rather than EQ, because the number kept depends on how the threads interleaved.
    EXPECT_GE(RecordBlockCache::kKeptBlocks, RecordBlockCache::Kept());
}

// Sizing and packing walk one field list; here they are held to it for
// texts of every total length around the kept block's size, spread over the
// fields in turn, so a text packed past the sized end shows as a length
// disagreement or a damaged neighbour.
TEST(ProcessLibInfoCopy, SizingAndPackingAgreeAroundTheBlockSize)
{
    const size_t blockCharacters = RecordBlockCache::kBlockBytes / sizeof(wchar_t);
    const size_t textFields = size_t(std::count_if(std::begin(kRecordFields), std::end(kRecordFields),
                                                   [](const RecordField& field) { return field.IsText(); }));
    // Totals run from 64 characters below a block's size to 8 above it, so records fall on both
    // sides of the boundary.
    for (size_t total = blockCharacters - 64; total <= blockCharacters + 8; ++total) {
        for (size_t longField = 0; longField < textFields; ++longField) {
            std::vector<std::wstring> texts;
            ProcessLibRecord record;
            size_t textIndex = 0;
            for (const RecordField& field : kRecordFields) {
                if (!field.IsText()) continue;
                // The chosen field gets total characters and every other field gets its own index
                // as its length; e.g. with longField 2 the lengths are 0, 1, total, 3 and so on.
                const size_t length = textIndex == longField ? total : textIndex;
                // Each field has its own letter, so a text that overruns into the next one shows
                // up as wrong letters.
                texts.emplace_back(length, wchar_t(L'A' + textIndex));
                ++textIndex;
            }
            textIndex = 0;
            for (const RecordField& field : kRecordFields)
                if (field.IsText()) record.*field.Text = texts[textIndex++];

            const size_t bytes = ProcessLibInfoBytes(record);
            ProcessLibInfo* info = NewProcessLibInfo(record);
            // The first text must start right after the struct.
            const char* end = reinterpret_cast<const char*>(info + 1);
            textIndex = 0;
            for (const RecordField& field : kRecordFields) {
                if (!field.IsText()) continue;
                const wchar_t* packed = info->*field.InfoText;
                EXPECT_EQ(end, reinterpret_cast<const char*>(packed)) << field.Name << " follows the one before";
                EXPECT_EQ(texts[textIndex], packed) << field.Name << " total " << total;
                // The next text is expected right after this one's terminator.
                end = reinterpret_cast<const char*>(packed + texts[textIndex].size() + 1);
                ++textIndex;
            }
            // The size from sizing must equal the struct plus every text with its terminator.
            EXPECT_EQ(bytes, size_t(end - reinterpret_cast<const char*>(info))) << "total " << total;
            DeleteProcessLibInfo(info);
        }
    }
}

// The field list names every member of the host's record once, in the
// record's order, so the tool's columns read it in the header's order.
TEST(RecordFields, ListTheHostRecordInItsOrder)
{
    const char* expected[] = {"Id",          "Name",     "DisplayName", "Description", "Path",    "Reserved",
                              "CompanyName", "SignName", "SoftId",      "ProcessType", "CanClose"};
    ASSERT_EQ(std::size(expected), std::size(kRecordFields));
    ProcessLibInfo info{};
    const char* previous = nullptr;
    for (size_t i = 0; i < std::size(kRecordFields); ++i) {
        const RecordField& field = kRecordFields[i];
        EXPECT_STREQ(expected[i], field.Name);
        // Addresses within one zeroed info must strictly rise, which shows the list follows the
        // struct's layout.
        const char* at = field.IsText() ? reinterpret_cast<const char*>(&(info.*field.InfoText))
                                        : reinterpret_cast<const char*>(&(info.*field.InfoInteger));
        if (previous != nullptr) {
            EXPECT_LT(previous, at) << field.Name;
        }
        previous = at;
    }
}

TEST(ProcessLibRecord, ValuesAtConstruction)
{
    const ProcessLibRecord record;
    EXPECT_EQ(0, record.Id);
    EXPECT_EQ(0, record.Reserved);
    EXPECT_EQ(0, record.ProcessType);
    // CanClose defaults to 1 while every other integer defaults to 0.
    EXPECT_EQ(1, record.CanClose);
}

}  // namespace

}  // namespace appatlas
