// Our encoder's deltas decode back to the target, in each format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "DecodeHelpers.h"
#include "FixtureFiles.h"
#include "vcdiff/DeltaEncoder.h"
#include "UpdatePairs.h"

namespace appatlas {

using namespace vcdiff_test;
using appatlas::vcdiff::EncodeDelta;
using appatlas::vcdiff::EncodeOptions;

namespace {

// The same seed always gives the same bytes. Each byte is the low 8 bits of one 32-bit generator
// output.
std::string Random(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

std::string Encode(const std::string& source, const std::string& target, const EncodeOptions& options = {})
{
    return EncodeDelta(source.data(), source.size(), target.data(), target.size(), options);
}

// Four ways to write a delta: plain, with checksums, interleaved, and in
// windows of 64 KiB.
std::vector<EncodeOptions> Formats()
{
    std::vector<EncodeOptions> formats(4);
    formats[1].checksum = true;
    formats[2].interleaved = true;
    // Format 3 combines both flags with the small window, so windowing is also tested together
    // with interleaving and checksums.
    formats[3].checksum = formats[3].interleaved = true;
    formats[3].windowSize = 65536;
    return formats;
}

// A file with the repeats real files have: recurring blocks, runs and
// fresh bytes.
std::string Structured(std::mt19937& rng, size_t size)
{
    const std::string noise = Random(4096, rng());
    std::vector<std::string> blocks;
    // Each block starts below 2048 and is 8 to 607 bytes long, so it ends by 2654, inside the 4096
    // bytes of noise, and is never cut short.
    for (int b = 0; b < 16; ++b) blocks.push_back(noise.substr(rng() % 2048, 8 + rng() % 600));
    std::string s;
    while (s.size() < size) {
        // One case in four adds up to 299 fresh bytes and one adds a run of up to 39 copies of one
        // byte, possibly empty. The other two repeat a block, and resize then trims the overshoot
        // to exactly size.
        switch (rng() % 4) {
        case 0: s += Random(rng() % 300, rng()); break;
        case 1: s += std::string(rng() % 40, static_cast<char>(rng())); break;
        default: s += blocks[rng() % blocks.size()]; break;
        }
    }
    s.resize(size);
    return s;
}

// Inserts, deletes, replaces, moves and repeats spans.
std::string Edit(std::mt19937& rng, std::string s, int edits)
{
    for (int e = 0; e < edits; ++e) {
        // at always lies inside s, but at + n may pass the end. erase, replace and substr then
        // stop at the end, and an empty s uses position 0.
        const size_t at = s.empty() ? 0 : rng() % s.size();
        const size_t n = 1 + rng() % 3000;
        switch (rng() % 5) {
        case 0: s.insert(at, Random(n, rng())); break;
        case 1: s.erase(at, n); break;
        case 2: s.replace(at, n, Random(n, rng())); break;
        case 3: {
            const std::string block = s.substr(at, n);
            // The span is removed before its new place is drawn, so that place is a position in
            // the shortened string.
            s.erase(at, n);
            s.insert(s.empty() ? 0 : rng() % s.size(), block);
            break;
        }
        // Inserts a duplicate of the span elsewhere, so the target gains repeats that the source
        // lacks.
        default: s.insert(s.empty() ? 0 : rng() % s.size(), s.substr(at, n)); break;
        }
    }
    return s;
}

}  // namespace

TEST(EncoderTest, RoundTrips)
{
    const std::string random = Random(300000, 1);
    std::string edited = random;
    edited.insert(1000, "inserted");
    edited.erase(50000, 777);
    edited.replace(120000, 5, "XXXXX");
    edited += random.substr(0, 40000);    // repeats its own start
    edited += std::string(100000, '\0');  // a run
    std::string pattern;
    // The tokens "abc0" to "abc6" recur with a period of 7, so with an empty source the whole
    // repetition must come from the target itself.
    for (int i = 0; i < 5000; ++i) pattern += "abc" + std::to_string(i % 7);
    std::string past = Random(70000, 4);
    const std::string block = Random(100, 5);
    // Each 140-byte step repeats the same 100-byte block between distinct 40-byte fillers. The
    // result is 77000 bytes against a 5000-byte source.
    for (unsigned k = 0; k < 50; ++k) past += block + Random(40, 10 + k);

    struct Case {
        const char* name;
        std::string source;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"empty target", random, ""},
        {"empty source", "", pattern},
        {"both empty", "", ""},
        {"identical", random, random},
        {"edited", random, edited},
        {"unrelated", random, Random(70000, 2)},
        {"one byte", "x", "y"},
        {"tiny source", "abc", "abcabcabcab"},
        {"short target", random, random.substr(7, 3)},
        // Windows that start past the source's end copy from themselves,
        // again and again from one address.
        {"longer than its source", random.substr(0, 5000), past},
    };
    // Every case is tried in all four formats.
    for (const Case& c : cases) {
        for (const EncodeOptions& options : Formats()) {
            const std::string delta = Encode(c.source, c.target, options);
            std::string out;
            EXPECT_TRUE(Decode(c.source, delta, &out)) << c.name;
            EXPECT_TRUE(out == c.target) << c.name << " " << options.checksum << options.interleaved;
            // Byte 3 is the version byte after the three-byte magic. It must be 'S' when either
            // extension is on and '\0' for the plain format.
            EXPECT_EQ(delta[3], options.checksum || options.interleaved ? 'S' : '\0') << c.name;
        }
    }
}

TEST(EncoderTest, FindsWhatSourceAndTargetShare)
{
    // Sizes far below the data's show that COPY and RUN are found; exact
    // sizes are the benchmark's business.
    const std::string random = Random(1 << 20, 3);
    // A 1 MiB target that matches its source in under 100 bytes must be almost entirely one copy.
    EXPECT_LT(Encode(random, random).size(), 100u);
    std::string twice = random + random;
    // With no source, the second half can only be copied from the target's first half. The bound
    // allows one literal copy of the random data plus 1000 bytes.
    EXPECT_LT(Encode("", twice, {}).size(), random.size() + 1000);
    EXPECT_LT(Encode("", std::string(1 << 20, 'z')).size(), 100u);
    std::string shifted = random.substr(1) + random.substr(0, 1);
    // Rotating by one byte leaves nearly everything as a copy from source offset 1, plus one
    // literal byte.
    EXPECT_LT(Encode(random, shifted).size(), 100u);
}

TEST(EncoderTest, FixturePairsRoundTrip)
{
    for (const char* pair : kFixturePairs) {
        const std::string source = ReadFixture(std::string(pair) + ".old");
        const std::string target = ReadFixture(std::string(pair) + ".new");
        const std::string delta = Encode(source, target);
        std::string out;
        EXPECT_TRUE(Decode(source, delta, &out, 16384)) << pair;
        EXPECT_TRUE(out == target) << pair;
        const std::size_t theirs = ReadFixture(std::string(pair) + ".xd3").size();
        // Prints the sizes of our delta and of xdelta3's delta for the same pair for comparison,
        // without asserting on them.
        std::printf("%-14s target %9zu  ours %8zu  xdelta3 %8zu\n", pair, target.size(), delta.size(), theirs);
    }
}

TEST(EncoderTest, LibraryUpdatesRoundTrip)
{
    for (const UpdatePair& pair : MakeUpdatePairs(2000)) {
        for (const EncodeOptions& options : Formats()) {
            const std::string delta = Encode(pair.oldFile, pair.newFile, options);
            std::string out;
            EXPECT_TRUE(Decode(pair.oldFile, delta, &out, 16384)) << pair.name;
            EXPECT_TRUE(out == pair.newFile) << pair.name << " " << options.checksum << options.interleaved;
        }
    }
}

TEST(EncoderTest, RandomEditsRoundTrip)
{
    // Window sizes from tiny to larger than the target, so that matches
    // meet window edges, the source's end and the target's own start.
    const size_t windows[] = {1000, 4096, 65536, 8u << 20};
    // For example, seed 6 uses windows[2] = 65536, turns the checksum on because 6 % 3 == 0, and
    // takes an unrelated structured target of under 50000 bytes instead of an edited source.
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        // The source is 1000 to 200999 bytes long.
        const std::string source = Structured(rng, 1000 + rng() % 200000);
        const std::string target = seed % 6 == 0 ? Structured(rng, rng() % 50000) : Edit(rng, source, 1 + rng() % 60);
        EncodeOptions options;
        options.windowSize = windows[seed % 4];
        options.checksum = seed % 3 == 0;
        const std::string delta = Encode(source, target, options);
        std::string out;
        EXPECT_TRUE(Decode(source, delta, &out)) << "seed " << seed;
        EXPECT_TRUE(out == target) << "seed " << seed;
    }
}

TEST(EncoderTest, ChecksumRefusesAnotherSource)
{
    // The reordered library is as long as the old one, so only the
    // checksum can tell that the delta was made for another file.
    const std::vector<UpdatePair> pairs = MakeUpdatePairs(2000);
    auto named = [&](const char* name) {
        return *std::find_if(pairs.begin(), pairs.end(), [&](const UpdatePair& p) { return p.name == name; });
    };
    const UpdatePair churn = named("churn-5pct");
    const std::string other = named("reordered").newFile;
    // Equal lengths mean the wrong source passes any size check and keeps every address in range,
    // so a refusal can only come from the checksum.
    ASSERT_EQ(churn.oldFile.size(), other.size());
    EncodeOptions options;
    options.checksum = true;
    std::string out;
    EXPECT_FALSE(Decode(other, Encode(churn.oldFile, churn.newFile, options), &out));
    // The same delta against the right source must still decode, showing that the refusal was
    // caused by the source and not by the delta.
    EXPECT_TRUE(Decode(churn.oldFile, Encode(churn.oldFile, churn.newFile, options), &out));
    EXPECT_TRUE(out == churn.newFile);
}

}  // namespace appatlas
