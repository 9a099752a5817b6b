// The named event serialises OEM calls across processes.

#include "EnvironmentVariable.h"
#include "HostDirectory.h"

#include "platform/UniqueResource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace appatlas {

namespace {

TEST(OemLock, ASecondProcessWaitsUntilTheFirstLeavesItsQuery)
{
    // The event names carry this process's id so that separate test runs never share an event.
    const std::wstring id = std::to_wstring(GetCurrentProcessId());
    // entered auto-resets, so each wait consumes one entry signal; go is manual-reset, so once it
    // is set it stays open for both processes.
    UniqueEvent entered(CreateEventW(nullptr, FALSE, FALSE, (L"aat-entered-" + id).c_str()));
    UniqueEvent go(CreateEventW(nullptr, TRUE, FALSE, (L"aat-go-" + id).c_str()));
    ASSERT_TRUE(entered.Valid());
    ASSERT_TRUE(go.Valid());
    EnvironmentVariable enteredName(L"BRANDHUB_ENTERED", L"aat-entered-" + id);
    EnvironmentVariable goName(L"BRANDHUB_GO", L"aat-go-" + id);

    HostDirectory host(L"block");
    std::map<std::wstring, std::wstring> first, second;
    std::thread firstRun([&] { first = host.Run(L"oem-int"); });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(entered.Get(), 30000));

    std::thread secondRun([&] { second = host.Run(L"oem-int"); });
    // While the first process holds the lock inside its query, the second
    // does not get into the OEM DLL.
    EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(entered.Get(), 1500));
    // Releasing go lets the first query finish and leave the lock, and only then does the second
    // process get in.
    SetEvent(go.Get());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(entered.Get(), 30000));
    firstRun.join();
    secondRun.join();

    EXPECT_EQ(L"-1", first[L"int"]);
    EXPECT_EQ(L"-1", second[L"int"]);
    const std::vector<std::string> log = host.OemLog();
    ASSERT_EQ(6u, log.size());
    // Each process logs its int call, then enter and leave lines in which the text after the first
    // six characters is its process id.
    const std::string firstPid = log[1].substr(6), secondPid = log[4].substr(6);
    EXPECT_NE(firstPid, secondPid);
    // The second int call appears only after the first leave line, which shows that the lock was
    // held across the two processes.
    EXPECT_EQ((std::vector<std::string>{"int 13", "enter " + firstPid, "leave " + firstPid, "int 13",
                                        "enter " + secondPid, "leave " + secondPid}),
              log);
}

}  // namespace

}  // namespace appatlas
