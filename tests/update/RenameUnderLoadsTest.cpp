// Updates applied while other processes keep loading the library: the
// rename that meets a load's open file waits it out, so every update goes
// through and every load reads one whole library.

#include <appatlas.h>

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "ProductDll.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"
#include "platform/UniqueResource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace appatlas {

namespace {

// kUpdates is even, so the forward and back updates alternate and the last one puts the old
// library back, which the final check relies on.
const int kLoaders = 4;
const int kUpdates = 200;

TEST(RenameUnderLoads, EveryUpdateSucceedsAndEveryLoadReadsOneLibrary)
{
    TempDirectory temp;
    const AlternatingUpdates updates(temp.Path());
    const std::string& oldFile = updates.OldFile;
    const std::wstring &installed = updates.Installed, &forward = updates.Forward, &back = updates.Back;
    const std::wstring dll = temp.File(L"appatlas.dll");

    // Including the process id keeps concurrent test runs from sharing an event; the manual-reset
    // event stays signalled once set, so every loader sees it.
    const std::wstring eventName = L"appatlas-loads-" + std::to_wstring(GetCurrentProcessId());
    const UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    ASSERT_TRUE(stop.Valid());
    const std::wstring loaderCommand =
        Quote(TestBinaryDirectory() + L"\\update-load-loop.exe") + L" " + Quote(dll) + L" " + eventName;
    std::vector<ChildResult> loads(kLoaders);
    std::vector<std::thread> loaders;
    // Each thread waits in RunChild until its loader exits, and the loaders start before the first
    // update so that loads overlap every rename.
    for (ChildResult& result : loads) loaders.emplace_back([&] { result = RunChild(loaderCommand); });

    const ProductDll module(dll);
    ASSERT_TRUE(module.Loaded());
    IUpdateHelper* helper = nullptr;
    ASSERT_EQ(S_OK, module.createUpdate(&IID_IUpdateHelper, reinterpret_cast<void**>(&helper)));
    std::vector<std::string> failures;
    for (int update = 0; update < kUpdates; ++update) {
        // Forward on even updates, back on odd ones.
        const HRESULT result = helper->ApplyUpdate((update % 2 == 0 ? forward : back).c_str());
        if (result != S_OK) {
            char text[64];
            std::snprintf(text, sizeof text, "update %d: 0x%08lX", update, static_cast<unsigned long>(result));
            failures.push_back(text);
        }
    }
    helper->Release();
    // Signalled only after every update, so the loaders run throughout.
    SetEvent(stop.Get());
    for (std::thread& loader : loaders) loader.join();

    int oldLoads = 0, newLoads = 0, otherLoads = 0;
    for (const ChildResult& result : loads) {
        ASSERT_EQ(0u, result.ExitCode) << result.Out << result.Err;
        int o = 0, n = 0, x = 0;
        // Each loader prints its counts of old, new and other loads.
        ASSERT_EQ(3, std::sscanf(result.Out.c_str(), "%d %d %d", &o, &n, &x)) << result.Out;
        oldLoads += o;
        newLoads += n;
        otherLoads += x;
    }
    std::printf("%d of %d updates applied; %d loads saw the old library, %d the new, %d neither\n",
                kUpdates - int(failures.size()), kUpdates, oldLoads, newLoads, otherLoads);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first " << failures.front();
    // Any load that failed, or saw both libraries or neither, counts as other.
    EXPECT_EQ(0, otherLoads);
    // Confirms the loaders actually loaded while the updates ran.
    EXPECT_GT(oldLoads + newLoads, 0);
    EXPECT_EQ(oldFile, ReadBytes(installed));
}

}  // namespace

}  // namespace appatlas
