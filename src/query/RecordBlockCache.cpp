#include "query/RecordBlockCache.h"

#include <windows.h>

#include <new>

namespace appatlas {

namespace RecordBlockCache {

namespace {

// The bytes in front of every block. While the block is kept they are its
// link in the list; while a host holds it they say how much it can hold, so
// that only blocks of the kept size are kept.
union alignas(MEMORY_ALLOCATION_ALIGNMENT) BlockHeader {
    SLIST_ENTRY link;
    size_t bytes;
};

// The kept blocks, on an interlocked list that any thread pushes and pops
// without a lock. count_ is raised before a push and lowered after a pop,
// so it never says less than the list holds and the list never grows past
// kKeptBlocks. The blocks still kept when the module unloads are freed.
class KeptBlocks {
public:
    KeptBlocks() { InitializeSListHead(&list_); }
    ~KeptBlocks()
    {
        for (PSLIST_ENTRY entry = InterlockedFlushSList(&list_); entry != nullptr;) {
            PSLIST_ENTRY next = entry->Next;
            HeapFree(GetProcessHeap(), 0, entry);
            entry = next;
        }
    }
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;

    BlockHeader* Pop() noexcept
    {
        PSLIST_ENTRY entry = InterlockedPopEntrySList(&list_);
        if (entry == nullptr) return nullptr;
        InterlockedDecrement(&count_);
        return reinterpret_cast<BlockHeader*>(entry);
    }
    bool Push(BlockHeader* block) noexcept
    {
        if (InterlockedIncrement(&count_) > kKeptBlocks) {
            InterlockedDecrement(&count_);
            return false;
        }
        InterlockedPushEntrySList(&list_, &block->link);
        return true;
    }
    long Count() noexcept { return InterlockedCompareExchange(&count_, 0, 0); }

private:
    SLIST_HEADER list_;
    volatile LONG count_ = 0;
};

KeptBlocks g_kept;

}  // namespace

void* Take(size_t bytes)
{
    BlockHeader* block = bytes <= kBlockBytes ? g_kept.Pop() : nullptr;
    if (block == nullptr) {
        const size_t holds = bytes <= kBlockBytes ? kBlockBytes : bytes;
        if (holds > size_t(-1) - sizeof(BlockHeader)) throw std::bad_alloc();
        block = static_cast<BlockHeader*>(HeapAlloc(GetProcessHeap(), 0, sizeof(BlockHeader) + holds));
        if (block == nullptr) throw std::bad_alloc();
    }
    block->bytes = bytes <= kBlockBytes ? kBlockBytes : bytes;
    return block + 1;
}

void Return(void* memory) noexcept
{
    if (memory == nullptr) return;
    BlockHeader* block = static_cast<BlockHeader*>(memory) - 1;
    if (block->bytes == kBlockBytes && g_kept.Push(block)) return;
    HeapFree(GetProcessHeap(), 0, block);
}

long Kept() noexcept
{
    return g_kept.Count();
}

}  // namespace RecordBlockCache

}  // namespace appatlas
