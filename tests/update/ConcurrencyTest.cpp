// The module shared by a host, an updater and another host at once: threads
// of this process query one loaded object while another process applies
// updates (appatlas-cli apply) and yet another loads fresh objects
// (appatlas-cli query), all through the real appatlas.dll.

#include <appatlas.h>

#include "ChildProcess.h"
#include "FileFixtures.h"
#include "ProductDll.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace appatlas {

namespace {

const wchar_t kAppExe[] = L"C:\\nowhere\\Vendor\\App\\app.exe";
const wchar_t kOtherExe[] = L"C:\\nowhere\\Vendor\\App\\other.exe";

TEST(Concurrency, QueriesUpdatesAndLoadsAtOnceSeeOneLibraryOrTheOther)
{
    TempDirectory temp;
    // The old library knows app.exe, the new one other.exe.
    const AlternatingUpdates updates(temp.Path());
    const std::string& oldFile = updates.OldFile;
    const std::wstring &installed = updates.Installed, &forward = updates.Forward, &back = updates.Back;
    const std::wstring cli = Quote(temp.File(L"appatlas-cli.exe"));

    const ProductDll module(temp.File(L"appatlas.dll"));
    ASSERT_TRUE(module.Loaded());
    IProcessLibQuery* loaded = module.create(APPATLAS_QUERY_VERSION);
    ASSERT_EQ(1, loaded->Init(nullptr));

    std::atomic<bool> done(false);
    std::atomic<int> wrongAnswers(0), queries(0);
    std::vector<std::thread> queriers;
    for (int t = 0; t < 3; ++t) {
        queriers.emplace_back([&] {
            while (!done) {
                ProcessLibInfo* info = nullptr;
                // The loaded object keeps the old library whatever happens
                // to the file.
                if (loaded->QueryProcessInfo(kAppExe, &info) != 1 || std::wstring(info->Name) != L"app.exe")
                    ++wrongAnswers;
                if (info != nullptr) loaded->FreeProcessInfo(info);
                if (loaded->QueryProcessInfo(kOtherExe, nullptr) != 0) ++wrongAnswers;
                ++queries;
            }
        });
    }

    // Fresh loads in another process: one library or the other, never a
    // failed load (a load that meets the rename's handle waits for it).
    std::vector<std::string> loadFailures;
    int oldLoads = 0, newLoads = 0;
    std::atomic<int> loadsDone(0);
    std::thread loader([&] {
        while (!done) {
            const ChildResult r = RunChild(cli + L" query " + Quote(kAppExe) + L" " + Quote(kOtherExe));
            const bool appKnown = r.Out.find("app.exe\r\n  Exists: no\r\n  Found: yes") != std::string::npos;
            const bool otherKnown = r.Out.find("other.exe\r\n  Exists: no\r\n  Found: yes") != std::string::npos;
            if (r.ExitCode == 1 && appKnown != otherKnown) {
                (appKnown ? oldLoads : newLoads) += 1;
            } else {
                loadFailures.push_back(std::to_string(r.ExitCode) + ": " + r.Out + r.Err);
            }
            ++loadsDone;
        }
    });

    // Updates in a third process, forth and back. A move that meets a load's
    // open file fails with the sharing error (or access denied) and is tried
    // again; nothing else may fail.
    std::vector<std::string> updateFailures;
    int applied = 0, sharing = 0;
    for (int attempt = 0; applied < 10 && attempt < 60; ++attempt) {
        const ChildResult r = RunChild(cli + L" apply " + Quote(applied % 2 == 0 ? forward : back));
        if (r.ExitCode == 0) {
            ++applied;
            // Let a whole fresh load see each library before it changes
            // again, so that loads meet both.
            for (const int seen = loadsDone; loadsDone < seen + 2;) Sleep(1);
        } else if (r.Err.find("0x80070020") != std::string::npos || r.Err.find("0x80070005") != std::string::npos) {
            ++sharing;
        } else {
            updateFailures.push_back(r.Err);
        }
    }
    done = true;
    loader.join();
    for (std::thread& t : queriers) t.join();
    module.destroy(loaded);

    std::printf("%d updates applied, %d met a load; fresh loads saw old %d, new %d times; %d queries\n", applied,
                sharing, oldLoads, newLoads, int(queries));
    EXPECT_EQ(10, applied);
    EXPECT_GT(oldLoads, 0);
    EXPECT_GT(newLoads, 0);
    EXPECT_EQ(0, wrongAnswers);
    EXPECT_TRUE(updateFailures.empty()) << updateFailures.front();
    EXPECT_TRUE(loadFailures.empty()) << loadFailures.front();
    EXPECT_EQ(oldFile, ReadBytes(installed));
}

}  // namespace

}  // namespace appatlas
