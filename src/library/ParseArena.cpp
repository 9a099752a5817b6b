#include "library/ParseArena.h"

#include <windows.h>

namespace appatlas {

namespace {

// The state of the one arena. Only the owning thread allocates from it and
// changes it; other threads read the range in operator delete, and any
// stale view they get of it leaves their own pointers outside it.
volatile LONG g_owner = 0;  // thread id while an arena is alive, else 0
// The owning thread's environment block while that arena serves, else null:
// it names the thread as its id does, and is read without a call on every
// allocation.
void* volatile g_serving = nullptr;
void* g_ownerBlock = nullptr;  // owner only
char* volatile g_base = nullptr;
char* volatile g_end = nullptr;
char* g_next = nullptr;       // owner only
char* g_committed = nullptr;  // owner only
bool g_spilled = false;       // owner only: a serving allocation went to the heap

const size_t kCommitStep = 4 << 20;
const size_t kAlignment = 2 * sizeof(void*);

// The parsed form takes about six times the text on x86 and eight on x64
// (more for a text of many tiny elements); what does not fit comes from the
// heap.
const size_t kReservePerTextByte = sizeof(void*) == 8 ? 12 : 8;

// The calling thread's environment block, read from its segment register.
// GCC 12 takes that read for an access at a small constant address and
// warns; the read is sound.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
inline void* ThisThreadBlock()
{
    return NtCurrentTeb();
}
#pragma GCC diagnostic pop

void* ArenaAllocate(size_t size)
{
    const size_t rounded = (size + kAlignment - 1) & ~(kAlignment - 1);
    char* const end = g_end;
    if (rounded == 0 || size_t(end - g_next) < rounded) return nullptr;
    char* const at = g_next;
    if (size_t(g_committed - at) < rounded) {
        size_t step = ((at + rounded - g_committed) + kCommitStep - 1) & ~(kCommitStep - 1);
        if (step > size_t(end - g_committed)) step = size_t(end - g_committed);
        if (VirtualAlloc(g_committed, step, MEM_COMMIT, PAGE_READWRITE) == nullptr) return nullptr;
        g_committed += step;
    }
    g_next = at + rounded;
    return at;
}

bool ServesThisThread()
{
    void* const serving = g_serving;
    return serving != nullptr && serving == ThisThreadBlock();
}

bool InArena(const void* p)
{
    // The end is read before the base: the range is published base first
    // and withdrawn base last, so a reader never sees a start of nothing
    // together with the end of a live range.
    char* const end = g_end;
    char* const base = g_base;
    return base != nullptr && static_cast<const char*>(p) >= base && static_cast<const char*>(p) < end;
}

}  // namespace

ParseArena::ParseArena(size_t textLength)
{
    const DWORD self = GetCurrentThreadId();
    if (InterlockedCompareExchange(&g_owner, LONG(self), 0) != 0) return;
    const size_t size = (textLength + 1) * kReservePerTextByte;
    void* range =
        size / kReservePerTextByte > textLength ? VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_READWRITE) : nullptr;
    if (range == nullptr) {
        InterlockedExchange(&g_owner, 0);
        return;
    }
    owner_ = true;
    g_spilled = false;
    g_ownerBlock = ThisThreadBlock();
    g_next = g_committed = static_cast<char*>(range);
    InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_base), range);
    InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_end), static_cast<char*>(range) + size);
}

ParseArena::~ParseArena()
{
    if (!owner_) return;
    void* const range = g_base;
    InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_end), nullptr);
    InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_base), nullptr);
    VirtualFree(range, 0, MEM_RELEASE);
    g_next = g_committed = nullptr;
    InterlockedExchange(&g_owner, 0);
}

size_t ParseArena::Used() const
{
    return owner_ ? size_t(g_next - g_base) : 0;
}

bool ParseArena::HoldsAll() const
{
    return owner_ && !g_spilled;
}

void* ParseArena::AllocateForThisThread(size_t size) noexcept
{
    if (!ServesThisThread()) return nullptr;
    if (void* p = ArenaAllocate(size)) return p;
    g_spilled = true;
    return nullptr;
}

bool ParseArena::Holds(const void* p) noexcept
{
    return InArena(p);
}

ParseArena::Serving::Serving(ParseArena& arena) : arena_(arena)
{
    if (arena_.owner_) InterlockedExchangePointer(&g_serving, g_ownerBlock);
}

ParseArena::Serving::~Serving()
{
    if (arena_.owner_) InterlockedExchangePointer(&g_serving, nullptr);
}

}  // namespace appatlas
