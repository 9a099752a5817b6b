#include "update/Output2File2.h"

#include "FileFixtures.h"
#include "TempDirectory.h"
#include "platform/UniqueResource.h"

#include <gtest/gtest.h>

namespace appatlas {

namespace {

UniqueHandle Open(const std::wstring& path, DWORD access)
{
    return UniqueHandle(CreateFileW(path.c_str(), access, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(Output2File2, WritesEveryByteAndReportsThePosition)
{
    TempDirectory temp;
    const std::wstring path = temp.File(L"out");
    {
        UniqueHandle file = Open(path, GENERIC_READ | GENERIC_WRITE);
        const HANDLE handle = file.Get();
        Output2File2 sink(handle);
        EXPECT_EQ(0u, sink.size());
        EXPECT_EQ(&sink, &sink.append("abc", 3));
        sink.push_back('d');
        sink.ReserveAdditionalBytes(100);
        sink.clear();
        EXPECT_EQ(4u, sink.size());
        EXPECT_EQ(S_OK, sink.WriteResult());
    }
    EXPECT_EQ("abcd", ReadBytes(path));
}

// What the decoder forgot comes back from the file, and the next write still
// goes after the last.
TEST(Output2File2, ReadsBackWhatItWroteAndWritesOnAtTheEnd)
{
    TempDirectory temp;
    const std::wstring path = temp.File(L"out");
    {
        UniqueHandle file = Open(path, GENERIC_READ | GENERIC_WRITE);
        const HANDLE handle = file.Get();
        Output2File2 sink(handle);
        sink.append("abcdef", 6);
        uint8_t back[4] = {};
        ASSERT_TRUE(sink.ReadBack(2, back, 3));
        EXPECT_EQ(std::string("cde"), std::string(reinterpret_cast<char*>(back), 3));
        ASSERT_TRUE(sink.ReadBack(0, back, 0));
        EXPECT_FALSE(sink.ReadBack(4, back, 3));  // beyond what was written
        EXPECT_FALSE(sink.ReadBack(7, back, 0));
        EXPECT_EQ(6u, sink.size());
        sink.append("gh", 2);
        EXPECT_EQ(S_OK, sink.WriteResult());
    }
    EXPECT_EQ("abcdefgh", ReadBytes(path));

    // After a failed write the file no longer holds the target as handed
    // over.
    TempDirectory other;
    UniqueHandle readOnly = Open(other.File(L"ro"), GENERIC_READ);
    const HANDLE handle = readOnly.Get();
    Output2File2 failed(handle);
    failed.append("abc", 3);
    uint8_t byte;
    EXPECT_FALSE(failed.ReadBack(0, &byte, 0));
}

// The decoder cannot hear of a failed write, so the sink keeps the first
// one; later writes that work must not hide it.
TEST(Output2File2, KeepsTheFirstFailedWrite)
{
    TempDirectory temp;
    UniqueHandle readOnly = Open(temp.File(L"ro"), GENERIC_READ);
    UniqueHandle writable = Open(temp.File(L"rw"), GENERIC_WRITE);
    HANDLE handle = readOnly.Get();
    Output2File2 sink(handle);
    sink.append("abc", 3);
    const HRESULT first = sink.WriteResult();
    EXPECT_TRUE(FAILED(first));
    handle = writable.Get();
    sink.append("abc", 3);
    sink.push_back('d');
    EXPECT_EQ(first, sink.WriteResult());

    HANDLE other = readOnly.Get();
    Output2File2 byteSink(other);
    byteSink.push_back('x');
    EXPECT_TRUE(FAILED(byteSink.WriteResult()));
}

}  // namespace

}  // namespace appatlas
