// The module's replacement of the global operator new and operator delete.
//
// Why: parsing a library makes millions of small allocations inside the XML
// parser, which offers no allocator of its own. Routing them to a
// ParseArena while a load runs makes the load faster and gives the memory
// back whole afterwards, instead of leaving the heap fragmented for good.
// A replacement is global: every allocation of every binary that links the
// module's internals (the DLL, the tool, the tests) comes through here.
//
// What it costs every allocation: a call into ParseArena that reads the
// calling thread's environment block and compares it with the serving
// arena's owner (no lock, no system call), then the C runtime's malloc as
// before. Every delete compares the pointer with the arena's range before
// the C runtime's free. Only the thread that opened a Serving scope
// allocates from the arena; all others go straight to the heap.

#include "library/ParseArena.h"

#include <cstdlib>
#include <new>

namespace {

void* HeapAllocate(size_t size)
{
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* Allocate(size_t size)
{
    if (void* p = appatlas::ParseArena::AllocateForThisThread(size)) return p;
    return HeapAllocate(size);
}

void* AllocateOrNull(size_t size) noexcept
{
    if (void* p = appatlas::ParseArena::AllocateForThisThread(size)) return p;
    return std::malloc(size == 0 ? 1 : size);
}

void Release(void* p) noexcept
{
    if (p == nullptr || appatlas::ParseArena::Holds(p)) return;
    std::free(p);
}

}  // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
