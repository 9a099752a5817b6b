#include "library/ParseArena.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace appatlas {

namespace {

TEST(ParseArena, ServesOnlyTheThreadThatOpenedItAndOnlyWhileServing)
{
    ParseArena arena(1 << 20);
    EXPECT_EQ(0u, arena.Used());
    std::unique_ptr<char[]> before(new char[4096]);
    EXPECT_EQ(0u, arena.Used());

    std::unique_ptr<char[]> fromArena;
    std::unique_ptr<char[]> fromOtherThread;
    size_t used = 0;
    {
        const ParseArena::Serving serving(arena);
        fromArena.reset(new char[4096]);
        EXPECT_GE(arena.Used(), 4096u);
        // Starting the thread takes a little from the arena; the thread's
        // own 2 MiB must not.
        std::thread other([&] { fromOtherThread.reset(new char[2 << 20]); });
        other.join();
        used = arena.Used();
        EXPECT_GT(size_t(1 << 20), used);
    }
    std::unique_ptr<char[]> after(new char[2 << 20]);
    EXPECT_EQ(used, arena.Used());

    // Frees of every kind, in any order, while the arena lives: the arena's
    // do nothing, the heap's go back to the heap.
    fromArena[4095] = 'x';
    fromOtherThread[(2 << 20) - 1] = 'y';
    fromArena.reset();
    fromOtherThread.reset();
    before.reset();
    after.reset();
}

TEST(ParseArena, OneServesAtATime)
{
    ParseArena first(1 << 20);
    ParseArena second(1 << 20);
    const ParseArena::Serving serving(second);
    std::unique_ptr<char[]> block(new char[4096]);
    EXPECT_EQ(0u, second.Used());
    EXPECT_EQ(0u, first.Used());
    EXPECT_FALSE(second.HoldsAll());
}

TEST(ParseArena, WhatDoesNotFitComesFromTheHeap)
{
    ParseArena arena(16);
    const ParseArena::Serving serving(arena);
    std::unique_ptr<char[]> small(new char[8]);
    const size_t used = arena.Used();
    EXPECT_TRUE(arena.HoldsAll());
    std::unique_ptr<char[]> large(new char[1 << 20]);
    large[(1 << 20) - 1] = 'z';
    EXPECT_EQ(used, arena.Used());
    // What came from the heap must be freed as usual.
    EXPECT_FALSE(arena.HoldsAll());
    large.reset();
    small.reset();
}

}  // namespace

}  // namespace appatlas
