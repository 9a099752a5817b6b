// The owner template releases exactly what it owns, once, on every path:
// scope exit, reset, move and receive.
#include "platform/UniqueResource.h"

#include <gtest/gtest.h>

#include <vector>

namespace appatlas {

namespace {

// Every value passed to Close, in order, for the tests to compare.
std::vector<int> closed;

struct CountingTraits {
    using Type = int;
    static Type Empty() { return -1; }
    // Negative values count as empty, so the -1 from Empty never reaches Close.
    static bool IsValid(Type value) { return value >= 0; }
    static void Close(Type value) { closed.push_back(value); }
};
using Owner = UniqueResource<CountingTraits>;

class UniqueResourceTest : public ::testing::Test {
protected:
    void SetUp() override { closed.clear(); }
};

TEST_F(UniqueResourceTest, ReleasesWhatItOwnsOnceOnEveryPath)
{
    {
        Owner scoped(1);
        Owner empty;
        EXPECT_FALSE(empty.Valid());
    }
    EXPECT_EQ(std::vector<int>{1}, closed);

    Owner owner(2);
    owner.Reset(3);
    Owner moved(std::move(owner));
    EXPECT_FALSE(owner.Valid());
    Owner assigned(4);
    assigned = std::move(moved);
    EXPECT_EQ(3, assigned.Get());
    *assigned.Receive() = 5;
    EXPECT_EQ(5, assigned.Get());
    EXPECT_EQ(6, Owner(6).Release());
    // Trace: 1 closes at the end of its scope; Reset(3) closes 2; the move closes nothing;
    // assigning closes 4; Receive closes 3 before handing out its slot for 5; Release returns 6
    // unclosed. 5 is closed after this check.
    EXPECT_EQ((std::vector<int>{1, 2, 4, 3}), closed);
}

TEST(KernelHandleOwner, NullAndInvalidHandleValueAreBothEmpty)
{
    EXPECT_FALSE(UniqueResource<KernelHandleTraits>(nullptr).Valid());
    EXPECT_FALSE(UniqueResource<KernelHandleTraits>(INVALID_HANDLE_VALUE).Valid());
    UniqueResource<KernelHandleTraits> event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event.Valid());
    const HANDLE raw = event.Get();
    event.Reset();
    DWORD flags = 0;
    // The failure of this call shows that Reset closed the raw handle.
    EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "the handle was closed";
}

}  // namespace

}  // namespace appatlas
