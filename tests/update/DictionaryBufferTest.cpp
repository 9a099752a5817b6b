/*
 * Tests DictionaryBuffer, whose Allocate sets the size of its storage and whose ReadFrom then
 * fills exactly that many bytes from a file handle, read back through Data and Size. A zero
 * allocation must report size zero. A file shorter than the allocation must fail with
 * ERROR_HANDLE_EOF instead of passing unread bytes on as source. Sizes on either side of 256 bytes
 * must read back byte for byte.
 */
#include "update/DictionaryBuffer.h"

#include "FileFixtures.h"
#include "TempDirectory.h"
#include "platform/UniqueResource.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

TEST(DictionaryBuffer, EmptySourceGetsNoStorage)
{
    DictionaryBuffer buffer;
    buffer.Allocate(0);
    EXPECT_EQ(0u, buffer.Size());
}

// A file that shrank between the size query and the read must not leave
// the rest of the buffer to the decoder as if it were source bytes.
TEST(DictionaryBuffer, ReadingFewerBytesThanTheSizeFails)
{
    TempDirectory temp;
    const std::wstring path = temp.File(L"source");
    WriteBytes(path, std::string(200, 'x'));
    // Every size is above the 200-byte file, from one byte over to past the 256-byte boundary.
    for (uint32_t size : {201u, 256u, 257u, 4096u}) {
        UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.Valid());
        DictionaryBuffer buffer;
        buffer.Allocate(size);
        ASSERT_EQ(size, buffer.Size());
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), buffer.ReadFrom(file.Get())) << size;
    }
}

TEST(DictionaryBuffer, ReadsTheWholeFileInlineOrOnTheHeap)
{
    TempDirectory temp;
    for (uint32_t size : {1u, 256u, 257u}) {
        // The fill letter changes with size ('b', 'w', 'x'), so bytes left over from a previous
        // round would not match.
        const std::string bytes(size, char('a' + size % 26));
        const std::wstring path = temp.File(L"source");
        WriteBytes(path, bytes);
        UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        DictionaryBuffer buffer;
        buffer.Allocate(size);
        ASSERT_EQ(S_OK, buffer.ReadFrom(file.Get()));
        EXPECT_EQ(bytes, std::string(buffer.Data(), buffer.Size()));
    }
}

}  // namespace

}  // namespace appatlas
