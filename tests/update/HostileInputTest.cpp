// Damaged updates, made from a seeded generator, through the real
// appatlas.dll as an updater and a host use it: no update leaves the host
// without the library it had. (Damaged data files themselves are the
// library tests' DamagedLibraryFileTest.)

#include <appatlas.h>

#include "FileFixtures.h"
#include "LoadingHost.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"
#include "library/LibraryFileBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace appatlas {

// Damaged updates applied one after another: each either replaces the data
// file with something that loads, or leaves it byte for byte as it was.
TEST(HostileInput, DamagedUpdatesNeverLoseTheLibrary)
{
    TempDirectory temp;
    LoadingHost module(temp.Path());
    ASSERT_NE(nullptr, module.createUpdate);
    const std::wstring dataDirectory = temp.File(L"Data");
    const std::wstring dataFile = dataDirectory + L"\\appatlas.dat";
    CreateDirectoryW(dataDirectory.c_str(), nullptr);
    const std::string original = BuildLibraryFile(SmallLibraryDocument(""), 0x5C, 1);
    WriteBytes(dataFile, original);

    const std::string target = BuildLibraryFile(SmallLibraryDocument("<extra/>"), 0x5C, 1);
    const std::string delta = UpdateFile(original, target, false);
    std::vector<std::string> updates;
    std::mt19937 random(1201);
    auto pick = [&](size_t bound) { return size_t(random() % bound); };
    for (int i = 0; i < 121; ++i) {
        std::string d = delta;
        // Change bytes of the delta inside the container, past its header.
        for (size_t n = 1 + pick(3); n > 0; --n) d[80 + pick(d.size() - 80)] = char(random());
        updates.push_back(d);
    }
    for (int i = 0; i < 20; ++i) updates.push_back(delta.substr(0, 80 + pick(delta.size() - 80)));
    updates.push_back(UpdateFile(BuildLibraryFile(SmallLibraryDocument("<other/>"), 0x5C, 1), target, false));
    updates.push_back(UpdateFile(original, "not a library at all", false));
    updates.push_back(UpdateFile(original, BuildLibraryFile("<ProcessLib><Paths>", 0x5C, 1), false));

    IUpdateHelper* helper = nullptr;
    ASSERT_EQ(S_OK, module.createUpdate(&IID_IUpdateHelper, reinterpret_cast<void**>(&helper)));
    int applied = 0;
    for (size_t i = 0; i < updates.size(); ++i) {
        SCOPED_TRACE(i);
        const std::wstring path = temp.File(L"appatlas_" + std::to_wstring(i) + L".upd");
        WriteBytes(path, updates[i]);
        const std::string before = ReadBytes(dataFile);
        const HRESULT result = helper->ApplyUpdate(path.c_str());
        int known = 0;
        if (result == S_OK) {
            ++applied;
            EXPECT_EQ(1, module.LoadAndQuery(dataFile, &known)) << "an applied update must load";
        } else {
            EXPECT_EQ(before, ReadBytes(dataFile));
        }
    }
    helper->Release();
    std::printf("%d of %u damaged updates applied\n", applied, unsigned(updates.size()));

    int known = 0;
    EXPECT_EQ(1, module.LoadAndQuery(dataFile, &known));
    if (ReadBytes(dataFile) == original) {
        EXPECT_EQ(1, known);
    }
}

}  // namespace appatlas
