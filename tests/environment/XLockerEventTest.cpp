#include "environment/XLockerEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace appatlas {

namespace {

TEST(XLockerEvent, AdmitsOneHolderAtATime)
{
    const std::wstring name = L"aat-locker-" + std::to_wstring(GetCurrentProcessId());
    XLockerEvent first(name.c_str());
    XLockerEvent second(name.c_str());  // the same event, opened again

    first.Lock();
    std::atomic<bool> entered(false);
    std::thread waiter([&] {
        second.Lock();
        entered = true;
        second.Unlock();
    });
    // The waiter cannot get in while the lock is held.
    Sleep(200);
    EXPECT_FALSE(entered);
    first.Unlock();
    waiter.join();
    EXPECT_TRUE(entered);
}

}  // namespace

}  // namespace appatlas
