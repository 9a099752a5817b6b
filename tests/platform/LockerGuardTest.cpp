/*
 * Checks that LockerGuard locks once and unlocks once when an exception unwinds its scope, and
 * that a guard built over a null locker can be constructed and destroyed.
 */
#include "platform/LockerGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace appatlas {

namespace {

class CountingLocker : public ILockerMode {
public:
    int Lock() override { return ++locks; }
    int Unlock() override { return ++unlocks; }
    int locks = 0;
    int unlocks = 0;
};

TEST(LockerGuard, ReleasesWhenAnExceptionPasses)
{
    CountingLocker locker;
    try {
        LockerGuard guard(&locker);
        throw std::runtime_error("passing through");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(1, locker.locks);
    EXPECT_EQ(1, locker.unlocks);

    LockerGuard unserialised(nullptr);
}

}  // namespace

}  // namespace appatlas
