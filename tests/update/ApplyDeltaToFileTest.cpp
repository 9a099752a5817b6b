/*
 * Tests ApplyDeltaToFile, which writes an output file from a source file and a delta held in the
 * update container, and FeedDeltaChunks, which hands a delta to a callback in consecutive pieces
 * of at most 16384 bytes. The fixture gives every test a fresh temporary directory with fixed
 * source, delta and output paths. Apply calls the three-path overload, while tests that inject a
 * write function or collect a decoder refusal pass a DeltaApplication. The cases cover decoding
 * across size boundaries, copies from target already written, replacing a stale output, early
 * failures, a full volume, files held open elsewhere, decoder refusals and null arguments.
 */
#include "update/ApplyDeltaToFile.h"
#include "update/DeltaChunks.h"
#include "library/LibraryFile.h"

#include "DeltaBuilder.h"
#include "FileFixtures.h"
#include "TempDirectory.h"
#include "UpdateFixtures.h"
#include "platform/UniqueResource.h"
#include "vcdiff/DeltaEncoder.h"

#include <gtest/gtest.h>

#include <vector>

#include <functional>

namespace appatlas {

namespace {

// The result these tests expect for a delta that is missing, unreadable, outside the container or
// refused by the decoder.
const HRESULT kBadFormat = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

bool Exists(const std::wstring& path)
{
    // Any failure to read attributes counts as absent, which is what the no-output checks need.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // Deterministic bytes that differ by seed; the i / 97 term grows by 2 or 3 over any 256
    // positions, so the byte 256 places on never equals this one and the pattern has no short
    // period. Example: seed 1 gives 7 at i = 0 and (3007 + 7 + 1) & 0xFF = 199 at i = 97.
    for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 31 + seed * 7 + i / 97) & 0xFF);
    return bytes;
}

// A delta of exactly deltaSize bytes: one window that adds its whole
// target, so every byte of the delta matters to the result.
std::string AddOnlyDelta(size_t deltaSize, std::string& target)
{
    // The header and window framing add a few bytes that depend on varint widths, so lengths up to
    // 40 below the wanted size are tried until the encoded delta lands exactly on deltaSize; if
    // none does, the empty result fails the caller's size assertion.
    for (size_t length = deltaSize - 40; length <= deltaSize; ++length) {
        vcdiff_test::Window window;
        window.targetLength = length;
        window.data = Pattern(length, 3);
        // A single ADD of the whole length, so the window's data section is the entire target.
        window.instructions = std::string(1, vcdiff_test::kAddOp) + vcdiff_test::Varint(length);
        const std::string delta = vcdiff_test::FileHeader() + window.Bytes();
        if (delta.size() == deltaSize) {
            target = window.data;
            return delta;
        }
    }
    return std::string();
}

class ApplyDeltaToFileTest : public ::testing::Test {
protected:
    // Output, source and delta go in that order.
    HRESULT Apply() { return ApplyDeltaToFile(output.c_str(), source.c_str(), delta.c_str()); }

    TempDirectory temp;
    const std::wstring source = temp.File(L"source.dat");
    const std::wstring delta = temp.File(L"update.upd");
    const std::wstring output = temp.File(L"source.dat.0");
};

TEST_F(ApplyDeltaToFileTest, DecodesSourcesHeldInlineAndOnTheHeap)
{
    // 255, 256 and 257 straddle the 256-byte boundary between source storage held inline and on
    // the heap; 1 and 300000 are far on either side.
    for (size_t size : {size_t(1), size_t(255), size_t(256), size_t(257), size_t(300000)}) {
        const std::string old = Pattern(size, 1);
        // Swapping the two halves and inserting bytes makes the delta copy from the source out of
        // order rather than only add.
        std::string target = old.substr(size / 2) + "inserted" + old.substr(0, size / 2);
        WriteBytes(source, old);
        WriteBytes(delta, UpdateFile(old, target, true));
        ASSERT_EQ(S_OK, Apply()) << size;
        EXPECT_EQ(target, ReadBytes(output)) << size;
        // The source file must come through unchanged.
        EXPECT_EQ(old, ReadBytes(source)) << size;
    }
}

TEST_F(ApplyDeltaToFileTest, WalksTheDeltaInChunksAroundTheChunkSize)
{
    WriteBytes(source, "source");
    // One below, at and one above the chunk size, then three full chunks plus a single byte.
    for (size_t size : {size_t(16383), size_t(16384), size_t(16385), size_t(3 * 16384 + 1)}) {
        std::string target;
        const std::string body = AddOnlyDelta(size, target);
        ASSERT_EQ(size, body.size());
        WriteBytes(delta, WrapDelta(body));
        ASSERT_EQ(S_OK, Apply()) << size;
        EXPECT_EQ(target, ReadBytes(output)) << size;
    }
}

// The decoder forgets the target it has written; windows that copy from
// earlier target bytes (VCD_TARGET) get them back from the output file,
// whole or across the join with bytes still held.
TEST_F(ApplyDeltaToFileTest, WindowsCopyFromTargetAlreadyWritten)
{
    using vcdiff_test::CopyOp;
    using vcdiff_test::Varint;
    using vcdiff_test::Window;
    const std::string old = Pattern(1000, 5);
    // The first window ends in the third chunk of the delta, the second in
    // the fourth, so the first is written and forgotten in between.
    Window first;
    // Indicator 0x01 is VCD_SOURCE: the window's copies address a segment of the source, here all
    // 1000 bytes from position 0.
    first.indicator = 0x01;
    first.segmentLength = old.size();
    first.targetLength = 40000;
    first.data = Pattern(39000, 9);
    // Copies the whole source, then adds 39000 new bytes, giving the 40000-byte target length.
    first.instructions = CopyOp(0) + Varint(1000) + vcdiff_test::kAddOp + Varint(39000);
    first.addresses = Varint(0);
    Window second;
    second.targetLength = 12000;
    second.data = Pattern(12000, 11);
    second.instructions = vcdiff_test::kAddOp + Varint(12000);
    std::string target = old + first.data + second.data;
    // Builds a VCD_TARGET window (indicator 0x02) copying length bytes from position of the target
    // already produced, and appends those same bytes to the expected target so it keeps pace with
    // the windows built.
    auto fromTarget = [&](size_t position, size_t length) {
        Window w;
        w.indicator = 0x02;
        w.segmentPosition = position;
        w.segmentLength = length;
        w.targetLength = length;
        w.instructions = CopyOp(0) + Varint(length);
        w.addresses = Varint(0);
        target += target.substr(position, length);
        return w.Bytes();
    };
    // 35000 to 45000 runs past the first window's end at 40000 into the second window, while 10000
    // to 30000 lies wholly in the first, already forgotten, window.
    const std::string across = fromTarget(35000, 10000);
    const std::string earlier = fromTarget(10000, 20000);
    const std::string body = vcdiff_test::FileHeader() + first.Bytes() + second.Bytes() + across + earlier;
    // Guards the layout the comment above relies on: the first window's 39000 data bytes end past
    // 32768, in the third chunk, and the second's end near 51000, in the fourth.
    ASSERT_GT(body.size(), 3 * kDeltaChunkSize);
    WriteBytes(source, old);
    WriteBytes(delta, WrapDelta(body));
    ASSERT_EQ(S_OK, Apply());
    EXPECT_EQ(target, ReadBytes(output));
}

TEST(DeltaChunks, SplitAtTheChunkSizeWithTheRemainderLast)
{
    // Long enough for the largest case, so every walk stays inside one buffer.
    const std::string body(3 * 16384 + 1, 'd');
    const struct {
        uint32_t length;
        std::vector<uint32_t> chunks;
    } cases[] = {
        {0, {}},
        {1, {1}},
        {16383, {16383}},
        {16384, {16384}},
        {16385, {16384, 1}},
        {3 * 16384 + 1, {16384, 16384, 16384, 1}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> fed;
        const char* expectedAt = body.data();
        // Chunks must be pointers into body itself, each starting where the last ended, not
        // copies.
        EXPECT_TRUE(FeedDeltaChunks(body.data(), c.length, [&](const char* chunk, uint32_t length) {
            EXPECT_EQ(expectedAt, chunk) << "chunks are consecutive, in place";
            expectedAt += length;
            fed.push_back(length);
            return true;
        }));
        // A zero length gives no callback at all and still counts as success.
        EXPECT_EQ(c.chunks, fed) << c.length;
    }
    // The first refusal stops the walk.
    int calls = 0;
    // The callback agrees on its first call (1 < 2) and refuses on its second, so only two of the
    // four chunks are offered and the walk reports failure.
    EXPECT_FALSE(
        FeedDeltaChunks(body.data(), uint32_t(body.size()), [&](const char*, uint32_t) { return ++calls < 2; }));
    EXPECT_EQ(2, calls);
}

TEST_F(ApplyDeltaToFileTest, ReplacesAnExistingOutputRatherThanAppending)
{
    WriteBytes(source, Pattern(1000, 1));
    // The stale output is longer than the 700-byte target, so leftover bytes would show if the
    // file were not truncated.
    WriteBytes(output, Pattern(5000, 9));
    const std::string target = Pattern(700, 1);
    WriteBytes(delta, UpdateFile(Pattern(1000, 1), target, false));
    ASSERT_EQ(S_OK, Apply());
    EXPECT_EQ(target, ReadBytes(output));
}

// Every failure before the output is created leaves no output file.
TEST_F(ApplyDeltaToFileTest, FailuresBeforeTheOutputCreateNothing)
{
    const std::string old = Pattern(500, 1);
    const std::string update = UpdateFile(old, Pattern(600, 2), false);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        HRESULT expected;
    };
    const Case cases[] = {
        {"missing delta", [&] { WriteBytes(source, old); }, kBadFormat},
        {"delta not in the container",
         [&] {
             WriteBytes(source, old);
             WriteBytes(delta, "\xD6\xC3\xC4");
         },
         kBadFormat},
        {"container with an empty delta",
         [&] {
             WriteBytes(source, old);
             WriteBytes(delta, WrapDelta(""));
         },
         kBadFormat},
        {"missing source", [&] { WriteBytes(delta, update); }, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"empty source",
         [&] {
             WriteBytes(source, "");
             WriteBytes(delta, update);
         },
         E_OUTOFMEMORY},
    };
    // Removing all three files first means each case starts with only what its setUp writes.
    for (const Case& c : cases) {
        DeleteFileW(source.c_str());
        DeleteFileW(delta.c_str());
        DeleteFileW(output.c_str());
        c.setUp();
        EXPECT_EQ(c.expected, Apply()) << c.name;
        EXPECT_FALSE(Exists(output)) << c.name;
    }
}

// A volume with room for g_room more bytes, as a full one answers: the
// write that reaches the end comes back short, the next ones fail.
size_t g_room = 0;
// Forwards writes capped at g_room and counts down by what was actually written. Example: with
// room 1 a 16384-byte write writes 1 byte and succeeds, leaving room 0; the next non-empty write
// fails with ERROR_DISK_FULL. Zero-byte writes pass through even with no room.
BOOL WINAPI WriteToFillingVolume(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (count > 0 && g_room == 0) {
        *written = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    const DWORD fits = DWORD(count < g_room ? count : g_room);
    const BOOL ok = WriteFile(file, bytes, fits, written, overlapped);
    g_room -= *written;
    return ok;
}

// A full volume fails the update with the platform's code and gets back
// whatever of the new file was written; the source is untouched and still
// reads as a library.
TEST_F(ApplyDeltaToFileTest, AFullVolumeFailsAndLeavesNoPartialOutput)
{
    const std::string old = DataFile(LibraryDocument("app.exe"));
    const std::string target = DataFile(LibraryDocument("other.exe") + std::string(200000, ' '));
    WriteBytes(source, old);
    WriteBytes(delta, UpdateFile(old, target, true));
    DeltaApplication filling;
    filling.Write = WriteToFillingVolume;
    // No room, one byte, half the target and one byte short; every one must fail and remove the
    // partial output.
    for (size_t room : {size_t(0), size_t(1), target.size() / 2, target.size() - 1}) {
        g_room = room;
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DISK_FULL),
                  ApplyDeltaToFile(output.c_str(), source.c_str(), delta.c_str(), filling))
            << room;
        EXPECT_FALSE(Exists(output)) << room;
        EXPECT_EQ(old, ReadBytes(source));
        // The source must still parse as a library, not merely keep its bytes.
        VqDatLibContent content;
        EXPECT_TRUE(ReadLibraryFile(source, content));
    }
    // Exactly enough room succeeds, showing the failures came from the room and not from the
    // injected write itself.
    g_room = target.size();
    EXPECT_EQ(S_OK, ApplyDeltaToFile(output.c_str(), source.c_str(), delta.c_str(), filling));
    EXPECT_EQ(target, ReadBytes(output));
}

TEST_F(ApplyDeltaToFileTest, DeltaHeldOpenForWritingIsUnreadable)
{
    WriteBytes(source, "source");
    WriteBytes(delta, UpdateFile("source", "target", false));
    // Another writer holds the delta open while sharing reading and writing.
    UniqueHandle writer(CreateFileW(delta.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer.Valid());
    EXPECT_EQ(kBadFormat, Apply());
    EXPECT_FALSE(Exists(output));
}

TEST_F(ApplyDeltaToFileTest, DecoderRefusalsReturnBadFormatWithTheirReason)
{
    using vcdiff::DecodeRefusal;
    const std::string old = Pattern(4000, 1);
    const std::string target = Pattern(5000, 2) + old;
    // The checksum lets the decoder tell a wrong source of the same size from the right one.
    const std::string good = appatlas::vcdiff::EncodeDelta(old.data(), old.size(), target.data(), target.size(), [] {
        appatlas::vcdiff::EncodeOptions o;
        o.checksum = true;
        return o;
    }());
    struct Case {
        const char* name;
        std::string source;
        std::string delta;
        DecodeRefusal reason;
    };
    // A same-sized but different source, the last byte cut off, an altered third magic byte, and a
    // source 1000 bytes shorter than the one the delta was made from.
    const Case cases[] = {
        {"checksum against another source", Pattern(4000, 5), good, DecodeRefusal::ChecksumMismatch},
        {"truncated delta", old, good.substr(0, good.size() - 1), DecodeRefusal::EndsInsideAWindow},
        {"bad magic", old, "\xD6\xC3\xC5" + good.substr(3), DecodeRefusal::NotADelta},
        {"made from a larger source", old.substr(0, 3000), good, DecodeRefusal::SegmentOutsideItsData},
    };
    for (const Case& c : cases) {
        WriteBytes(source, c.source);
        WriteBytes(delta, WrapDelta(c.delta));
        // Starts as None so a refusal that is never reported fails the comparison.
        DecodeRefusal refusal = DecodeRefusal::None;
        DeltaApplication with;
        with.Refusal = &refusal;
        EXPECT_EQ(kBadFormat, ApplyDeltaToFile(output.c_str(), source.c_str(), delta.c_str(), with)) << c.name;
        EXPECT_EQ(c.reason, refusal) << c.name << ": " << vcdiff::DescribeDecodeRefusal(refusal);
        EXPECT_EQ(c.source, ReadBytes(source)) << c.name;
    }
}

TEST_F(ApplyDeltaToFileTest, OutputHeldOpenByAnotherWriterIsASharingViolation)
{
    WriteBytes(source, "source");
    WriteBytes(delta, UpdateFile("source", "target", false));
    WriteBytes(output, "before");
    // The holder already shares reading and writing, yet applying must fail with a sharing
    // violation and leave the old bytes in place.
    UniqueHandle holder(CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder.Valid());
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), Apply());
    holder.Reset();
    EXPECT_EQ("before", ReadBytes(output));
}

TEST_F(ApplyDeltaToFileTest, NullPathsAreInvalidArguments)
{
    // Each of the three paths is checked null on its own.
    EXPECT_EQ(E_INVALIDARG, ApplyDeltaToFile(nullptr, source.c_str(), delta.c_str()));
    EXPECT_EQ(E_INVALIDARG, ApplyDeltaToFile(output.c_str(), nullptr, delta.c_str()));
    EXPECT_EQ(E_INVALIDARG, ApplyDeltaToFile(output.c_str(), source.c_str(), nullptr));
}

}  // namespace

}  // namespace appatlas
