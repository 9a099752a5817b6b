#pragma once
#include <cstddef>

namespace appatlas {

// Memory for one parsed library document. The XML parser makes millions of
// small allocations; from the process heap they cost time to free, and the
// heap keeps most of what they took after they are freed, so a loaded
// library would hold several times its document's size for good. While a
// Serving scope is open, the allocations of the thread that opened it come
// from this arena instead: one reserved range, filled front to back, whose
// frees do nothing and which goes back to the system whole when the arena
// ends. Objects in it must be destroyed before then (their frees are
// harmless) and must hold nothing but memory.
//
// One arena serves at a time; an arena made while another thread's is alive,
// or whose range cannot be reserved, serves nothing, and the allocations go
// to the heap as usual. So does anything that no longer fits. The module's
// own operator new and delete (ArenaAwareAllocator.cpp) route allocations
// here.
class ParseArena {
public:
    // Room for what parsing text of textLength bytes takes.
    explicit ParseArena(size_t textLength);
    ~ParseArena();
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    class Serving {
    public:
        explicit Serving(ParseArena& arena);
        ~Serving();
        Serving(const Serving&) = delete;
        Serving& operator=(const Serving&) = delete;

    private:
        ParseArena& arena_;
    };

    // The bytes the arena has handed out.
    size_t Used() const;

    // Whether every allocation of a serving scope came from the arena: then
    // what was made there may simply be dropped with it, destructors unrun.
    bool HoldsAll() const;

    // For the module's allocation functions. Memory for the calling thread
    // from the arena serving it, or null when none serves it or the arena is
    // full (the allocation then goes to the heap, and HoldsAll says so).
    static void* AllocateForThisThread(size_t size) noexcept;
    // Whether p lies in the live arena, where a free does nothing.
    static bool Holds(const void* p) noexcept;

private:
    bool owner_ = false;
};

}  // namespace appatlas
