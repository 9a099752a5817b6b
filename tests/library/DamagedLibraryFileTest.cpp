// Damaged and hostile data files, made from a seeded generator, through the
// real appatlas.dll as a host uses it: every load answers, none crashes or
// keeps a file open, and a good library still loads afterwards.

#include <appatlas.h>

#include "FileFixtures.h"
#include "LoadingHost.h"
#include "TempDirectory.h"
#include "library/LibraryFileBuilder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace appatlas {

namespace {

// Overwrites four bytes at at with value in host byte order. The caller keeps at + 4 within the
// file, as each field used here (at most 44) does.
void PutWord(std::string& file, size_t at, uint32_t value)
{
    std::memcpy(&file[at], &value, 4);
}

// Hostile documents, each in a well-formed container.
std::vector<std::pair<std::string, std::string>> HostileDocuments()
{
    // deep is 300,000 start tags with no end tags. wide is one element carrying 100,000 empty
    // attributes, a0 to a99999.
    std::string deep, wide = "<e", manyElements;
    for (int i = 0; i < 300000; ++i) deep += "<e>";
    for (int i = 0; i < 100000; ++i) wide += " a" + std::to_string(i) + "=''";
    wide += "/>";
    return {
        {"deep nesting", SmallLibraryDocument(deep)},
        {"100,000 attributes", SmallLibraryDocument(wide)},
        {"5 MB attribute", SmallLibraryDocument("<e a='" + std::string(5 * 1024 * 1024, 'x') + "'/>")},
        {"invalid UTF-8", SmallLibraryDocument("<e a='\xC3\x28\xA0\xA1\xF0\x28\x8C\xBC\xFF'>\xED\xA0\x80\xC0\xAF</e>")},
        {"invalid UTF-8 in a name", "<ProcessLib><Paths><p id='1' value='\xFF\xFE'/></Paths></ProcessLib>"},
        {"references to surrogates and U+0000",
         SmallLibraryDocument("<e a='&#xD800;&#xDFFF;&#0;&#x0;&#55296;'>&#xD800;&#0;</e>")},
        {"references beyond Unicode", SmallLibraryDocument("<e a='&#x110000;&#4294967296;&#99999999999999999999;'/>")},
        {"unknown entities", SmallLibraryDocument("<e a='&foo;&;&#;&#x;&amp'>&bar;&lt</e>")},
        {"character cut by the end", SmallLibraryDocument("").substr(0, 60) + "\xE2\x82"},
    };
}

}  // namespace

TEST(HostileInput, DamagedLibraryFilesAllAnswer)
{
    TempDirectory temp;
    LoadingHost module(temp.Path());
    // Each load below goes through the module, so the test stops when create is missing.
    ASSERT_NE(nullptr, module.create);

    // The undamaged file: each mutation starts from a copy of it, and it must still load at the
    // end.
    const std::string good = BuildLibraryFile(SmallLibraryDocument(""), 0x5C, 1);
    std::vector<std::pair<std::string, std::string>> files;
    // A fixed seed gives the same cases, and so the same case names, on every run, because
    // std::mt19937 output is fixed by the standard.
    std::mt19937 random(20261212);
    // bound must be nonzero. Results run from 0 to bound - 1, so a cut file is always shorter than
    // good and may be empty.
    auto pick = [&](size_t bound) { return size_t(random() % bound); };
    for (int i = 0; i < 120; ++i) {
        std::string f = good;
        // Overwrites one to four bytes, and two picks may land on the same byte.
        for (size_t n = 1 + pick(4); n > 0; --n) f[pick(f.size())] = char(random());
        files.push_back({"bytes changed " + std::to_string(i), f});
    }
    for (int i = 0; i < 60; ++i) {
        std::string f = good.substr(0, pick(good.size()));
        files.push_back({"cut " + std::to_string(i), f});
    }
    for (int i = 0; i < 60; ++i) {
        std::string f = good;
        // Inserts one to eight copies of one random byte before a picked position, never after the
        // last byte.
        f.insert(pick(f.size()), std::string(1 + pick(8), char(random())));
        files.push_back({"bytes inserted " + std::to_string(i), f});
    }
    const size_t fields[] = {16, 24, 36, 40, 44};
    const uint32_t values[] = {0,
                               1,
                               2,
                               79,
                               80,
                               81,
                               0x7FFFFFFF,
                               0x80000000u,
                               0xFFFFFFFFu,
                               uint32_t(good.size()),
                               uint32_t(good.size() - 80),
                               uint32_t(good.size() + 1)};
    // Five fields times twelve values give 60 files, each changing one 32-bit word and nothing
    // else.
    for (size_t field : fields) {
        for (uint32_t value : values) {
            std::string f = good;
            PutWord(f, field, value);
            files.push_back({"header word at " + std::to_string(field) + " = " + std::to_string(value), f});
        }
    }
    // The region overlapping the header, and a huge one.
    std::string overlapping = good;
    PutWord(overlapping, 36, 40);
    files.push_back({"region over the header", overlapping});
    for (const auto& document : HostileDocuments())
        files.push_back({document.first, BuildLibraryFile(document.second, 0x21, 0)});

    int loaded = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        // Each failure below names the case it came from.
        SCOPED_TRACE(files[i].first);
        const std::wstring path = temp.File(L"case" + std::to_wstring(i) + L".dat");
        WriteBytes(path, files[i].second);
        // Starts at -1, a value LoadAndQuery must replace for the check below to pass.
        int known = -1;
        const int result = module.LoadAndQuery(path, &known);
        EXPECT_TRUE(result == 0 || result == 1);
        EXPECT_TRUE(known == 0 || known == 1);
        // A damaged file that still loads is allowed, and the count is only printed.
        loaded += result;
        // Nothing keeps the file open.
        EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
    }
    std::printf("%d of %u damaged files loaded\n", loaded, unsigned(files.size()));

    // The module still loads a good library.
    const std::wstring path = temp.File(L"good.dat");
    WriteBytes(path, good);
    int known = 0;
    // known starts at 0 here, so only a real answer of 1 passes.
    EXPECT_EQ(1, module.LoadAndQuery(path, &known));
    EXPECT_EQ(1, known);
}

}  // namespace appatlas
