#include "library/ParseArena.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

TEST(ParseArena, ServesOnlyTheThreadThatOpenedItAndOnlyWhileServing)
{
    ParseArena arena(1 << 20);
    EXPECT_EQ(0u, arena.Committed());
    std::unique_ptr<char[]> before(new char[4096]);
    EXPECT_EQ(0u, arena.Committed());

    std::unique_ptr<char[]> fromArena;
    std::unique_ptr<char[]> fromOtherThread;
    {
        const ParseArena::Serving serving(arena);
        fromArena.reset(new char[4096]);
        const size_t committed = arena.Committed();
        EXPECT_GT(committed, 0u);
        std::thread other([&] { fromOtherThread.reset(new char[2 << 20]); });
        other.join();
        EXPECT_EQ(committed, arena.Committed());
    }
    std::unique_ptr<char[]> after(new char[2 << 20]);
    EXPECT_GT(2u << 20, arena.Committed());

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
    EXPECT_EQ(0u, second.Committed());
    EXPECT_EQ(0u, first.Committed());
}

TEST(ParseArena, WhatDoesNotFitComesFromTheHeap)
{
    ParseArena arena(16);
    const ParseArena::Serving serving(arena);
    std::unique_ptr<char[]> small(new char[8]);
    const size_t committed = arena.Committed();
    std::unique_ptr<char[]> large(new char[1 << 20]);
    large[(1 << 20) - 1] = 'z';
    EXPECT_EQ(committed, arena.Committed());
    large.reset();
    small.reset();
}

} // namespace
