// The streaming decoder against hand-made deltas: instructions and address
// modes, the refusals, the limits, checksums and custom code tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecodeHelpers.h"
#include "DeltaBuilder.h"
#include "vcdiff/Adler32.h"
#include "vcdiff/CodeTable.h"
#include "vcdiff/DeltaDecoder.h"
#include "vcdiff/DeltaEncoder.h"

namespace appatlas {

using namespace vcdiff_test;
using appatlas::vcdiff::DecodeRefusal;

namespace {

// Byte i is 'a' + i % 26, so the alphabet repeats: byte 290 is 'e' and byte 298 is 'm'.
std::string Source300()
{
    std::string s;
    for (int i = 0; i < 300; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// Two windows, the second copying from the first's output through a target
// segment.
struct TargetSegmentDelta {
    Window first;
    Window second;
    // The first window adds "abcdef". The second takes "cdef" (4 bytes from 2) of that output as
    // its segment and copies all of it. It then copies 4 bytes from address 2, which reads "ef"
    // from the segment and "cd" from its own first output, giving "cdefefcd".
    std::string target = "abcdefcdefefcd";

    TargetSegmentDelta()
    {
        first.targetLength = 6;
        first.instructions = std::string(1, AddOp(6));
        first.data = "abcdef";
        // Indicator 0x02 takes the segment from earlier target output instead of the dictionary,
        // which is why the tests decode this against an empty dictionary.
        second.indicator = 0x02;
        second.segmentLength = 4;
        second.segmentPosition = 2;
        second.targetLength = 8;
        second.instructions = std::string(1, CopyOp(0, 4)) + CopyOp(0, 4);
        second.addresses = Varint(0) + Varint(2);  // "cdef", then "ef" + "cd"
    }

    std::string Delta() const { return FileHeader() + first.Bytes() + second.Bytes(); }
};

// One window that exercises ADD, RUN, COPY in every default address mode,
// the combined opcodes, overlapping copies and a copy spanning the source
// and the target. expected is built alongside from the address space.
struct ModeDelta {
    std::string source = Source300();
    std::string target;
    std::string delta;

    ModeDelta()
    {
        Window w;
        w.indicator = 0x01;
        // The whole 300-byte source is the segment, so addresses 0 to 299 are source and addresses
        // from 300 on are this window's target.
        w.segmentLength = source.size();
        auto add = [&](const std::string& bytes, bool sizeInTable = true) {
            if (sizeInTable) {
                w.instructions += AddOp(static_cast<int>(bytes.size()));
            } else {
                w.instructions += kAddOp;
                w.instructions += Varint(bytes.size());
            }
            w.data += bytes;
            target += bytes;
        };
        // Each copied byte is resolved the way the decoder does it: addresses below 300 read the
        // source and the rest read the target built so far. Because bytes are appended one at a
        // time, a copy can read bytes it has just produced.
        auto copy = [&](int mode, const std::string& address, uint64_t decoded, int size) {
            w.instructions += CopyOp(mode, size);
            w.addresses += address;
            for (int i = 0; i < size; ++i) {
                uint64_t a = decoded + i;
                target += a < source.size() ? source[a] : target[a - source.size()];
            }
        };
        add("XYZ");
        copy(0, Varint(290), 290, 5);         // SELF
        copy(1, Varint(8), 300, 4);           // HERE: 308 - 8
        copy(2, Varint(3), 293, 4);           // near[0] = 290
        copy(3, Varint(1), 301, 4);           // near[1] = 300
        copy(4, Varint(0), 293, 4);           // near[2] = 293
        copy(5, Varint(2), 303, 4);           // near[3] = 301
        copy(7, std::string(1, 34), 290, 4);  // same, 290 = 256 + 34
        copy(0, Varint(10), 10, 4);
        copy(6, std::string(1, 10), 10, 4);  // same, slot 10
        w.instructions += kRunOp;
        w.instructions += Varint(5);
        w.data += '#';
        target += "#####";
        add("ab");
        // here is 300 plus the target length, so Varint(2) points two bytes back at "ab"; copying
        // 7 bytes one at a time yields "abababa".
        copy(1, Varint(2), source.size() + target.size() - 2, 7);  // overlaps itself
        // Bytes 298 and 299 are "mn". The next four are target bytes 0 to 3, "XYZ" plus the first
        // copy's "e", so this adds "mnXYZe".
        copy(0, Varint(298), 298, 6);                              // source tail, then target head
        // kAddOp followed by an explicit varint size is the form used when the size is not part of
        // the opcode.
        add(std::string(20, 'L'), false);
        // ADD 1 + COPY 4 SELF (opcode 163), then COPY 4 SELF + ADD 1 (247).
        w.instructions += static_cast<char>(163);
        w.data += 'p';
        target += 'p';
        // SELF address 0 makes the combined opcode's copy take source "abcd"; the next one, at
        // address 4, takes "efgh".
        w.addresses += Varint(0);
        target += source.substr(0, 4);
        w.instructions += static_cast<char>(247);
        w.addresses += Varint(4);
        target += source.substr(4, 4);
        w.data += 'q';
        target += 'q';
        // Set only after every piece is appended, so it equals the number of bytes the
        // instructions produce.
        w.targetLength = target.size();
        delta = FileHeader() + w.Bytes();
    }
};

// A small valid delta: "0123456789" becomes "0123456789abc".
Window BaseWindow()
{
    // The whole 10-byte dictionary is the source segment: COPY 10 from 0 gives "0123456789", then
    // ADD 3 appends "abc".
    Window w;
    w.indicator = 0x01;
    w.segmentLength = 10;
    w.targetLength = 13;
    w.instructions = std::string(1, CopyOp(0, 10)) + AddOp(3);
    w.addresses = Varint(0);
    w.data = "abc";
    return w;
}

const std::string kBaseSource = "0123456789";

}  // namespace

TEST(DecoderTest, DecodesEveryInstructionAndAddressMode)
{
    ModeDelta m;
    std::string out;
    ASSERT_TRUE(Decode(m.source, m.delta, &out));
    EXPECT_EQ(out, m.target);
}

TEST(DecoderTest, EmptyInputAndHeaderOnlyAreComplete)
{
    std::string out;
    // No bytes at all, or a header with no window, finish cleanly, both in the plain header and in
    // the 'S' form that the checksum tests use.
    EXPECT_TRUE(Decode("", "", &out));
    EXPECT_TRUE(Decode("", FileHeader(), &out));
    EXPECT_TRUE(Decode("", FileHeader('S'), &out));
    EXPECT_EQ(out, "");
}

TEST(DecoderTest, IncompleteDeltaFailsAtFinish)
{
    const std::string delta = FileHeader() + BaseWindow().Bytes();
    // Cuts 1 and 3 fall inside the five-byte file header, 4 ends just before its last byte, 6 ends
    // right after the window indicator, and the last cut is one byte short. Each chunk is accepted
    // because nothing wrong has arrived yet. Only FinishDecoding sees the missing bytes, and it
    // reports EndsInsideAWindow even when the header itself was cut.
    for (size_t cut : {size_t(1), size_t(3), size_t(4), size_t(6), delta.size() - 1}) {
        open_vcdiff::VCDiffStreamingDecoder decoder;
        StringSink sink;
        decoder.StartDecoding(kBaseSource.data(), kBaseSource.size());
        EXPECT_TRUE(decoder.DecodeChunkToInterface(delta.data(), cut, &sink)) << cut;
        EXPECT_FALSE(decoder.FinishDecoding()) << cut;
        EXPECT_EQ(DecodeRefusal::EndsInsideAWindow, decoder.Refusal()) << cut;
    }
}

TEST(DecoderTest, NothingIsAcceptedBeforeStartOrAfterAnError)
{
    const std::string good = FileHeader() + BaseWindow().Bytes();
    open_vcdiff::VCDiffStreamingDecoder decoder;
    StringSink sink;
    // Before StartDecoding, every chunk is refused with NotStarted.
    EXPECT_FALSE(decoder.DecodeChunkToInterface(good.data(), good.size(), &sink));
    EXPECT_EQ(DecodeRefusal::NotStarted, decoder.Refusal());

    decoder.StartDecoding(kBaseSource.data(), kBaseSource.size());
    EXPECT_EQ(DecodeRefusal::None, decoder.Refusal());
    // These three bytes do not open a delta. After this, later chunks and FinishDecoding keep
    // failing, and no byte reaches the sink.
    EXPECT_FALSE(decoder.DecodeChunkToInterface("\xD6\xC3\xC5", 3, &sink));
    EXPECT_FALSE(decoder.DecodeChunkToInterface(good.data() + 3, good.size() - 3, &sink));
    EXPECT_FALSE(decoder.FinishDecoding());
    EXPECT_EQ(DecodeRefusal::NotADelta, decoder.Refusal()) << "the first refusal is kept";
    EXPECT_EQ(sink.text, "");

    // A new start forgets the failure.
    decoder.StartDecoding(kBaseSource.data(), kBaseSource.size());
    // After the restart the same good delta decodes fully: COPY 10, then ADD "abc".
    EXPECT_TRUE(decoder.DecodeChunkToInterface(good.data(), good.size(), &sink));
    EXPECT_TRUE(decoder.FinishDecoding());
    EXPECT_EQ(sink.text, "0123456789abc");
}

struct Refusal {
    const char* name;
    std::string delta;
    // The delta is refused by the call whose chunk ends after this many
    // bytes (decoded one byte per call): a fault is found when it arrives.
    size_t refusedAt;
    // The refusal that Refusal() reports after the failing call.
    DecodeRefusal reason;
};

std::vector<Refusal> Refusals()
{
    std::vector<Refusal> cases;
    auto window = [](void (*change)(Window&)) {
        Window w = BaseWindow();
        change(w);
        return w.Bytes();
    };
    const std::string header = FileHeader();
    const std::string base = BaseWindow().Bytes();
    auto whole = [](const std::string& d) { return d.size(); };

    // FileHeader is five bytes, so the window starts at byte 6. The layout is: indicator at 6,
    // segment length at 7, segment position at 8, delta length at 9, target length at 10 and delta
    // indicator at 11. The data, instruction and address lengths follow at 12 to 14, each one byte
    // for BaseWindow's small values. Each refusedAt below names the byte in this layout where the
    // fault becomes known.
    cases.push_back({"magic byte 1", "\xD7\xC3\xC4" + std::string(2, '\0') + base, 1, DecodeRefusal::NotADelta});
    cases.push_back({"magic byte 2", "\xD6\x00\xC4" + std::string(2, '\0') + base, 2, DecodeRefusal::NotADelta});
    cases.push_back({"magic byte 3", "\xD6\xC3\xC3" + std::string(2, '\0') + base, 3, DecodeRefusal::NotADelta});
    cases.push_back({"version 1", FileHeader(1) + base, 4, DecodeRefusal::UnknownVersion});
    cases.push_back({"version T", FileHeader('T') + base, 4, DecodeRefusal::UnknownVersion});
    cases.push_back({"secondary compression", FileHeader(0, 0x01) + base, 5, DecodeRefusal::SecondaryCompression});
    // Indicator 3 asks for both a source and a target segment, so the fault is known as soon as
    // the indicator byte arrives.
    cases.push_back({"source and target", header + window([](Window& w) { w.indicator = 3; }), 6, DecodeRefusal::SourceAndTargetSegment});
    // Length 11 exceeds the 10-byte dictionary, which is known at byte 7 before the position
    // arrives.
    cases.push_back({"segment longer than dictionary", header + window([](Window& w) { w.segmentLength = 11; }), 7, DecodeRefusal::SegmentOutsideItsData});
    // Position 1 plus length 10 ends at 11, past the dictionary, which is known at byte 8.
    cases.push_back({"segment past dictionary end", header + window([](Window& w) { w.segmentPosition = 1; }), 8, DecodeRefusal::SegmentOutsideItsData});
    // No target has been decoded yet, so any nonzero target segment length is out of range at byte
    // 7.
    cases.push_back({"target segment before any target", header + window([](Window& w) {
                                                             w.indicator = 2;
                                                             w.segmentLength = 1;
                                                         }),
                     7, DecodeRefusal::SegmentOutsideItsData});
    for (uint8_t bit : {1, 2, 4}) {
        Window w = BaseWindow();
        w.deltaIndicator = bit;
        // Each of the three delta indicator bits is refused at byte 11.
        cases.push_back({"compressed section", header + w.Bytes(), 11, DecodeRefusal::CompressedSections});
    }
    {
        Window w = BaseWindow();
        w.lengthError = 1;
        std::string d = header + w.Bytes();
        // A stated window length that is one off either way is caught at byte 14, once all three
        // section lengths are known and can be checked against it.
        cases.push_back({"delta length too long", d, 14, DecodeRefusal::WindowLengthMismatch});
        w.lengthError = -1;
        d = header + w.Bytes();
        cases.push_back({"delta length too short", d, 14, DecodeRefusal::WindowLengthMismatch});
    }
    // Indicator 1, segment length 10 and position 0 come first. The delta length that follows
    // draws BadNumber at its fourth 0xFF, byte 12, before the closing 0x7F arrives.
    cases.push_back({"length varint overflow", header + std::string("\x01\x0A\x00\xFF\xFF\xFF\xFF\x7F", 8), 12, DecodeRefusal::BadNumber});
    // Faults with refusedAt 0 are checked only once the window is complete, so they are refused on
    // its last byte. Here the instructions make 13 bytes but the window states 12.
    cases.push_back({"instruction past window end", header + window([](Window& w) { w.targetLength = 12; }), 0, DecodeRefusal::BadInstructions});
    // The 13 bytes the instructions produce fall short of the 14 stated.
    cases.push_back({"instructions end before target", header + window([](Window& w) { w.targetLength = 14; }), 0, DecodeRefusal::BadInstructions});
    // The extra ADD runs past the 13 stated bytes.
    cases.push_back({"leftover instruction", header + window([](Window& w) {
                                                 w.instructions += AddOp(1);
                                                 w.data += 'd';
                                             }),
                     0, DecodeRefusal::BadInstructions});
    // Every section must be used up exactly, so a spare data byte, like the spare address byte
    // below, is a fault.
    cases.push_back({"leftover data", header + window([](Window& w) { w.data += 'd'; }), 0, DecodeRefusal::BadInstructions});
    cases.push_back({"leftover address", header + window([](Window& w) { w.addresses += '\0'; }), 0, DecodeRefusal::BadInstructions});
    // With a 10-byte segment, address 10 is the window's own first target byte, which this copy
    // would read before it is written.
    cases.push_back({"copy from here", header + window([](Window& w) {
                                           w.instructions = std::string(1, CopyOp(0, 4)) + AddOp(9);
                                           w.addresses = Varint(10);
                                           w.data = "abcdefghi";
                                       }),
                     0, DecodeRefusal::BadInstructions});
    // HERE mode subtracts 11 from here, which is 10 at the start, giving a position before address
    // 0.
    cases.push_back({"here mode before start", header + window([](Window& w) {
                                                   w.instructions = std::string(1, CopyOp(1, 10)) + AddOp(3);
                                                   w.addresses = Varint(11);
                                               }),
                     0, DecodeRefusal::BadInstructions});
    // 64 MiB + 1 needs four varint bytes, 10 to 13, so the refusal comes when the last of them
    // arrives, before any data.
    cases.push_back(
        {"target window over 64 MiB", header + window([](Window& w) { w.targetLength = (64u << 20) + 1; }), 13, DecodeRefusal::TargetTooLarge});
    {
        Window w = BaseWindow();
        w.indicator |= 0x04;
        w.writeChecksum = true;
        // The sum is seeded with 0, as the decoder checks it, then its lowest bit is flipped; the
        // fault shows only after the whole window is decoded.
        w.checksum = appatlas::vcdiff::Adler32(0, reinterpret_cast<const uint8_t*>("0123456789abc"), 13) ^ 1;
        cases.push_back({"checksum mismatch", FileHeader('S') + w.Bytes(), 0, DecodeRefusal::ChecksumMismatch});
    }
    for (Refusal& c : cases) {
        // Zero stands for the whole delta, meaning the refusal comes on its last byte.
        if (c.refusedAt == 0) c.refusedAt = whole(c.delta);
    }
    return cases;
}

TEST(DecoderTest, RefusesEachFaultAsSoonAsItArrives)
{
    for (const Refusal& c : Refusals()) {
        std::string out;
        // Decoding the whole delta must fail and leave the target empty, so nothing of a refused
        // delta reaches the sink.
        EXPECT_FALSE(Decode(kBaseSource, c.delta, &out)) << c.name;
        EXPECT_EQ(out, "") << c.name;

        open_vcdiff::VCDiffStreamingDecoder decoder;
        StringSink sink;
        decoder.StartDecoding(kBaseSource.data(), kBaseSource.size());
        size_t refusedAt = 0;
        // Feeds one byte per call and records the 1-based count of bytes at the first failing
        // call.
        for (size_t i = 0; i < c.delta.size(); ++i) {
            if (!decoder.DecodeChunkToInterface(&c.delta[i], 1, &sink)) {
                refusedAt = i + 1;
                break;
            }
        }
        EXPECT_EQ(refusedAt, c.refusedAt) << c.name;
        EXPECT_EQ(c.reason, decoder.Refusal()) << c.name << ": " << DescribeDecodeRefusal(decoder.Refusal());
    }
}

TEST(DecoderTest, ChecksumBitCountsOnlyInExtendedFormat)
{
    Window w = BaseWindow();
    // Without the 'S' header the checksum bit is ignored and no checksum bytes are written, so the
    // window decodes as usual.
    w.indicator |= 0x04;
    std::string out;
    EXPECT_TRUE(Decode(kBaseSource, FileHeader() + w.Bytes(), &out));
    EXPECT_EQ(out, "0123456789abc");

    w.writeChecksum = true;
    // In the extended format the checksum is read and checked; one seeded with 0 is accepted.
    w.checksum = appatlas::vcdiff::Adler32(0, reinterpret_cast<const uint8_t*>(out.data()), out.size());
    EXPECT_TRUE(Decode(kBaseSource, FileHeader('S') + w.Bytes(), &out));
    EXPECT_EQ(out, "0123456789abc");
    // Started from 1, as zlib's customary use has it, the sum is refused.
    w.checksum = appatlas::vcdiff::Adler32(1, reinterpret_cast<const uint8_t*>(out.data()), out.size());
    EXPECT_FALSE(Decode(kBaseSource, FileHeader('S') + w.Bytes(), &out));
}

// The window checksum takes sixteen bytes a step; every length around the
// step and the modulus block, with the largest bytes, gives the sums of the
// definition.
TEST(Adler32Test, MatchesTheDefinitionAtEveryLength)
{
    auto definition = [](uint32_t start, const std::string& bytes) {
        // start holds the low sum in its low 16 bits and the high sum above them, the same packing
        // as the result.
        uint64_t a = start & 0xFFFF, b = start >> 16;
        for (unsigned char c : bytes) {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        return static_cast<uint32_t>((b << 16) | a);
    };
    EXPECT_EQ(0x11E60398u, appatlas::vcdiff::Adler32(1, reinterpret_cast<const uint8_t*>("Wikipedia"), 9));
    // The lengths sit at, below and above 16 and 5552 = 347 × 16. 5568 is one step past 5552,
    // 11104 is two blocks, and 11121 is seventeen bytes past two blocks.
    for (size_t length : {0, 1, 15, 16, 17, 31, 5551, 5552, 5553, 5568, 11104, 11121, 100000}) {
        for (char fill : {'\xFF', '\x5A'}) {
            std::string bytes(length, fill);
            // A byte of 7 at a third of the length keeps the bytes from being uniform.
            if (length > 3) bytes[length / 3] = 7;
            // Start 0xFFF0FFF0 sets both halves to 65520, the largest value below the modulus
            // 65521.
            for (uint32_t start : {0u, 1u, 0xFFF0FFF0u}) {
                EXPECT_EQ(definition(start, bytes),
                          appatlas::vcdiff::Adler32(start, reinterpret_cast<const uint8_t*>(bytes.data()), length))
                    << length << " " << start;
            }
        }
    }
}

TEST(DecoderTest, ChecksumRefusesAnotherSource)
{
    std::string source(5000, '\0'), target;
    uint32_t state = 1;
    for (char& c : source) {
        state = state * 1103515245 + 12345;
        // The top byte of a linear congruential state gives a source with few repeats.
        c = static_cast<char>(state >> 24);
    }
    // The target is source bytes 100 to 3099, then "edit", then the source from byte 3200 on.
    target = source.substr(100, 3000) + "edit" + source.substr(3200);
    appatlas::vcdiff::EncodeOptions options;
    options.checksum = true;
    const std::string delta =
        appatlas::vcdiff::EncodeDelta(source.data(), source.size(), target.data(), target.size(), options);
    std::string out;
    ASSERT_TRUE(Decode(source, delta, &out));
    EXPECT_EQ(out, target);
    std::string other = source;
    // Byte 2000 lies inside the copied range 100 to 3099, so the decoded target differs, and the
    // checksum refuses it.
    other[2000] ^= 0x55;
    EXPECT_EQ(DecodeRefusal::ChecksumMismatch, DecodeOrRefuse(other, delta, &out));
}

TEST(DecoderTest, TargetSegmentCopiesFromEarlierWindows)
{
    TargetSegmentDelta t;
    std::string out;
    ASSERT_TRUE(Decode("", t.Delta(), &out));
    EXPECT_EQ(out, t.target);

    Window beyond = t.second;
    beyond.segmentPosition = 3;  // 3 + 4 > 6 decoded bytes
    EXPECT_FALSE(Decode("", FileHeader() + t.first.Bytes() + beyond.Bytes(), &out));
}

// Target bytes handed to a sink that reads back are forgotten; when it
// cannot give them back, a window that copies from them is refused, and
// what was decoded before stays handed over.
TEST(DecoderTest, TargetSegmentThatCannotBeReadBackIsRefused)
{
    TargetSegmentDelta t;
    const std::string first = FileHeader() + t.first.Bytes();
    const std::string second = t.second.Bytes();
    ReadBackSink sink;
    // refuse makes the sink unable to give back earlier target bytes.
    sink.refuse = true;
    open_vcdiff::VCDiffStreamingDecoder decoder;
    decoder.StartDecoding("", 0);
    ASSERT_TRUE(decoder.DecodeChunkToInterface(first.data(), first.size(), &sink));
    // The second window's segment needs "cdef" back from the sink, which refuses. The sink was
    // asked exactly once and holds only the first window's "abcdef".
    EXPECT_FALSE(decoder.DecodeChunkToInterface(second.data(), second.size(), &sink));
    EXPECT_EQ(DecodeRefusal::EarlierTargetUnreadable, decoder.Refusal());
    EXPECT_EQ(1, sink.readBacks);
    EXPECT_EQ("abcdef", sink.text);
    EXPECT_FALSE(decoder.FinishDecoding());
    EXPECT_EQ(DecodeRefusal::EarlierTargetUnreadable, decoder.Refusal()) << "the first refusal stays";
}

TEST(DecoderTest, TargetLimitsAre64MiB)
{
    const size_t limit = 64u << 20;
    auto runWindow = [](uint64_t size) {
        Window w;
        w.targetLength = size;
        // A single RUN of size bytes repeating data's one byte 'r', with no segment.
        w.instructions = std::string(1, kRunOp) + Varint(size);
        w.data = "r";
        return w.Bytes();
    };
    std::string out;
    // Exactly 64 MiB in one window decodes.
    ASSERT_TRUE(Decode("", FileHeader() + runWindow(limit), &out));
    EXPECT_EQ(out.size(), limit);
    EXPECT_EQ(limit, appatlas::vcdiff::kMaxTargetSize);
    EXPECT_EQ(DecodeRefusal::TargetTooLarge, DecodeOrRefuse("", FileHeader() + runWindow(limit + 1), &out));
    // Windows of 32 MiB and 32 MiB + 1 total one byte over, so the limit counts the whole target
    // across windows.
    EXPECT_EQ(DecodeRefusal::TargetTooLarge,
              DecodeOrRefuse("", FileHeader() + runWindow(limit / 2) + runWindow(limit / 2 + 1), &out));
    // The first window was handed over before the second was refused.
    EXPECT_EQ(out.size(), limit / 2);
}

namespace {

// A delta whose header brings the given code table and cache sizes, then
// the given windows.
std::string WithCodeTable(const appatlas::vcdiff::CodeTable& table, uint8_t nearSize, uint8_t sameSize)
{
    // The custom table travels as a delta against the serialized default table. The header
    // therefore carries indicator 0x02, then the near and same cache sizes, then that delta.
    std::string defaultBytes(appatlas::vcdiff::CodeTable::kSerializedSize, '\0');
    std::string customBytes(defaultBytes.size(), '\0');
    appatlas::vcdiff::CodeTable::Default().Serialize(reinterpret_cast<uint8_t*>(&defaultBytes[0]));
    table.Serialize(reinterpret_cast<uint8_t*>(&customBytes[0]));
    return FileHeader(0, 0x02) + static_cast<char>(nearSize) + static_cast<char>(sameSize) +
        appatlas::vcdiff::EncodeDelta(defaultBytes.data(), defaultBytes.size(), customBytes.data(), customBytes.size());
}

}  // namespace

TEST(DecoderTest, CustomCodeTableIsUsed)
{
    appatlas::vcdiff::CodeTable table = appatlas::vcdiff::CodeTable::Default();
    table.size1[2] = 30;  // opcode 2 is now ADD 30 instead of ADD 1
    Window w;
    w.targetLength = 30;
    w.instructions = "\x02";
    w.data = std::string(30, 'z');
    std::string out;
    ASSERT_TRUE(Decode("", WithCodeTable(table, 4, 3) + w.Bytes(), &out));
    EXPECT_EQ(out, std::string(30, 'z'));
    // With the default table opcode 2 is ADD 1, which leaves the 30-byte window short, so decoding
    // fails.
    EXPECT_FALSE(Decode("", FileHeader() + w.Bytes(), &out));
}

TEST(DecoderTest, CustomCodeTableModesMustFitItsCaches)
{
    appatlas::vcdiff::CodeTable table = appatlas::vcdiff::CodeTable::Default();
    Window w = BaseWindow();
    std::string out;
    // Without caches only SELF and HERE remain; the default table's other
    // modes are out of range.
    EXPECT_EQ(DecodeRefusal::BadCodeTable, DecodeOrRefuse(kBaseSource, WithCodeTable(table, 0, 0) + w.Bytes(), &out));
    for (int op = 0; op < 256; ++op) {
        // mode % 2 maps every mode to SELF or HERE, the only modes left when both caches are
        // empty.
        table.mode1[op] %= 2;
        table.mode2[op] %= 2;
    }
    ASSERT_TRUE(Decode(kBaseSource, WithCodeTable(table, 0, 0) + w.Bytes(), &out));
    EXPECT_EQ(out, "0123456789abc");
    // A table's own delta may not bring another table.
    std::string nested = WithCodeTable(table, 0, 0);
    // The table's delta follows the five header bytes and the two cache
    // sizes; its own header now asks for a table.
    nested.replace(7, 5, FileHeader(0, 0x02));
    EXPECT_EQ(DecodeRefusal::NestedCodeTable, DecodeOrRefuse(kBaseSource, nested + w.Bytes(), &out));
}

TEST(DecoderTest, HandsOverEveryDecodedByteAtTheEndOfEachCall)
{
    // Interleaved windows are decoded as their bytes come; standard ones
    // once complete.
    std::string source(20000, 'x'), target;
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 % 253);
    // Fifty pieces, each 200 source bytes out of every 300 followed by "new" and its index, so the
    // target mixes copies and adds.
    for (int i = 0; i < 50; ++i) target += source.substr(i * 300, 200) + "new" + std::to_string(i);
    for (bool interleaved : {false, true}) {
        appatlas::vcdiff::EncodeOptions options;
        options.interleaved = interleaved;
        options.windowSize = 4000;
        const std::string delta =
            appatlas::vcdiff::EncodeDelta(source.data(), source.size(), target.data(), target.size(), options);
        open_vcdiff::VCDiffStreamingDecoder decoder;
        StringSink sink;
        decoder.StartDecoding(source.data(), source.size());
        bool sawPartialWindow = false;
        for (size_t i = 0; i < delta.size(); ++i) {
            ASSERT_TRUE(decoder.DecodeChunkToInterface(&delta[i], 1, &sink));
            // After every byte the sink holds a prefix of the target: nothing handed over is ever
            // wrong or taken back.
            ASSERT_EQ(sink.text, target.substr(0, sink.text.size()));
            // A hand-over that is neither a multiple of the 4000-byte window nor the whole target
            // can only happen inside a window.
            sawPartialWindow = sawPartialWindow || (sink.text.size() % 4000 != 0 && sink.text.size() != target.size());
        }
        EXPECT_TRUE(decoder.FinishDecoding());
        EXPECT_EQ(sink.text, target);
        EXPECT_EQ(sawPartialWindow, interleaved);
        if (interleaved) {
            // When interleaved, sink.reserved reaches at least the full target size.
            EXPECT_GE(sink.reserved, target.size());
        }
    }
}

namespace {

// A target larger than the decoder sets aside at first, whose third window
// takes its VCD_TARGET segment across the join of the first two, copies
// across the end of that segment into its own start, repeats a pattern it
// is writing and ends in a run.
struct LongTargetDelta {
    std::string source;
    std::string delta;
    std::string target;

    LongTargetDelta()
    {
        // Multiplying by 2654435761 and keeping the top byte gives varied bytes with few repeats.
        for (uint32_t i = 0; i < 120000; ++i) source += static_cast<char>((i * 2654435761u) >> 24);
        Window first;
        first.indicator = 0x01;
        first.segmentLength = 60000;
        first.targetLength = 60000;
        // CopyOp(0) carries no size, so the varint size follows it in the instructions.
        first.instructions = CopyOp(0) + Varint(60000);
        first.addresses = Varint(0);
        Window second = first;
        second.segmentLength = 10000;
        second.segmentPosition = 100000;
        second.targetLength = 10000;
        second.instructions = CopyOp(0) + Varint(10000);
        // After two windows the target is 70000 bytes: source 0 to 59999, then source 100000 to
        // 109999.
        target = source.substr(0, 60000) + source.substr(100000, 10000);

        Window third;
        third.indicator = 0x02;
        third.segmentLength = 10000;
        third.segmentPosition = 55000;
        // The window is 10000 + 20 + 500 + 100 = 10620 bytes. The segment, target 55000 to 64999,
        // straddles the join at 60000. The 20-byte copy from 9990 reads the segment's last 10
        // bytes, then the window's own first 10 (addresses 10000 to 10009). here is then 10020, so
        // HERE 3 starts the 500-byte copy at 10017.
        third.targetLength = 10620;
        third.instructions =
            CopyOp(0) + Varint(10000) + CopyOp(0) + Varint(20) + CopyOp(1) + Varint(500) + kRunOp + Varint(100);
        third.addresses = Varint(0) + Varint(9990) + Varint(3);  // 3: back from here
        third.data = "r";
        const std::string segment = target.substr(55000, 10000);
        std::string window = segment + segment.substr(9990, 10) + segment.substr(0, 10);
        // Each appended byte equals the one three before it, which is what the overlapping copy
        // produces.
        for (size_t i = 0; i < 500; ++i) window += window[window.size() - 3];
        window += std::string(100, 'r');
        target += window;
        delta = FileHeader() + first.Bytes() + second.Bytes() + third.Bytes();
    }
};

}  // namespace

TEST(DecoderTest, AnySplitOfTheInputGivesTheSameTarget)
{
    struct Case {
        const char* name;
        std::string source;
        std::string delta;
        std::string target;
    };
    std::vector<Case> cases;
    {
        ModeDelta m;
        cases.push_back({"every mode", m.source, m.delta, m.target});
    }
    {
        TargetSegmentDelta t;
        cases.push_back({"target segment", "", t.Delta(), t.target});
    }
    {
        std::string source = Source300(), target;
        for (int i = 0; i < 8; ++i)
            target += source.substr(i * 30, 40) + static_cast<char>('0' + i) + std::string(9, '=');
        appatlas::vcdiff::EncodeOptions options;
        options.interleaved = true;
        options.checksum = true;
        options.windowSize = 150;
        cases.push_back(
            {"interleaved with checksums", source,
             appatlas::vcdiff::EncodeDelta(source.data(), source.size(), target.data(), target.size(), options),
             target});
    }
    {
        LongTargetDelta l;
        cases.push_back({"long target", l.source, l.delta, l.target});
    }
    {
        appatlas::vcdiff::CodeTable table = appatlas::vcdiff::CodeTable::Default();
        table.size1[2] = 30;
        Window w;
        w.targetLength = 30;
        w.instructions = "\x02";
        w.data = std::string(30, 'z');
        cases.push_back({"custom code table", "", WithCodeTable(table, 4, 3) + w.Bytes(), std::string(30, 'z')});
    }

    for (const Case& c : cases) {
        std::string out;
        // First the whole delta arrives one byte per call.
        ASSERT_TRUE(Decode(c.source, c.delta, &out, 1)) << c.name;
        EXPECT_EQ(out, c.target) << c.name;
        // A sink that reads back lets the decoder forget the target between
        // calls; a later window's target segment then comes from the sink.
        int readBacks = 0;
        // Then every split into two calls, including an empty first or second chunk, is fed to a
        // sink that keeps everything and to one that reads back.
        for (size_t split = 0; split <= c.delta.size(); ++split) {
            StringSink keeping;
            ReadBackSink forgetting;
            for (StringSink* sink : {&keeping, static_cast<StringSink*>(&forgetting)}) {
                open_vcdiff::VCDiffStreamingDecoder decoder;
                decoder.StartDecoding(c.source.data(), c.source.size());
                ASSERT_TRUE(decoder.DecodeChunkToInterface(c.delta.data(), split, sink)) << c.name << " " << split;
                ASSERT_TRUE(decoder.DecodeChunkToInterface(c.delta.data() + split, c.delta.size() - split, sink))
                    << c.name << " " << split;
                ASSERT_TRUE(decoder.FinishDecoding()) << c.name << " " << split;
                ASSERT_EQ(sink->text, c.target) << c.name << " " << split;
            }
            readBacks += forgetting.readBacks;
        }
        // The decoder forgets what a sink can give back.
        const bool targetSegments = c.name == std::string("target segment") || c.name == std::string("long target");
        // Only deltas with a target segment make the decoder ask the sink for earlier bytes; the
        // others never read back, whatever the split.
        EXPECT_EQ(targetSegments, readBacks > 0) << c.name;
    }
}

}  // namespace appatlas
