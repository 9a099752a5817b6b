#include "library/LibraryFile.h"

#include "platform/MomentaryRetry.h"
#include "platform/UniqueResource.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace appatlas {

namespace {

// The header tests on an open file, read from its current position.
HeaderVerdict CheckHeader(HANDLE file, LibraryFileHeader& header)
{
    const DWORD size = GetFileSize(file, nullptr);
    if (size < sizeof header) return HeaderVerdict::TooSmall;

    DWORD read = 0;
    if (!ReadFile(file, &header, sizeof header, &read, nullptr) || read != sizeof header)
        return HeaderVerdict::ShortHeaderRead;
    if (header.Magic != kLibraryFileMagic) return HeaderVerdict::BadMagic;
    if (header.FileSize != size) return HeaderVerdict::SizeMismatch;
    if (header.DataOffset > size) return HeaderVerdict::OffsetBeyondFile;
    // In 64 bits, so a huge DataLength cannot wrap around into range.
    if (uint64_t(header.DataOffset) + header.DataLength > size) return HeaderVerdict::RegionBeyondFile;
    return HeaderVerdict::Valid;
}

// An open that meets an update's renaming handle is refused for sharing for
// a moment; it is tried again, so a load that coincides with an update
// reads one library or the other instead of none.
HANDLE OpenForReading(const std::wstring& path)
{
    return RetryWhileMomentary(
        [&] {
            return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        },
        [](HANDLE file) { return file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION; });
}

HeaderVerdict OpenAndCheck(const std::wstring& path, LibraryFileHeader& header, UniqueHandle& file)
{
    std::memset(&header, 0, sizeof header);
    file.Reset(OpenForReading(path));
    if (!file.Valid()) return HeaderVerdict::CannotOpen;
    return CheckHeader(file.Get(), header);
}

// The payload of a file whose header passed the tests.
PayloadVerdict ReadPayload(HANDLE file, VqDatLibContent& content)
{
    const LibraryFileHeader& header = content.Header;
    // The header tests bound DataLength by the file size, which GetFileSize
    // reports in 32 bits; DataLength + 1 must not wrap to a tiny buffer.
    if (header.DataLength == 0xFFFFFFFFu) return PayloadVerdict::TooLong;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(header.DataLength) + 1]);
    if (!buffer) return PayloadVerdict::OutOfMemory;

    // With a high part of 0 the offset counts as unsigned, up to 4 GiB.
    LONG high = 0;
    SetLastError(NO_ERROR);
    if (SetFilePointer(file, LONG(header.DataOffset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return PayloadVerdict::CannotSeek;
    DWORD read = 0;
    if (!ReadFile(file, buffer.get(), header.DataLength, &read, nullptr) || read != header.DataLength)
        return PayloadVerdict::ShortRead;
    if (header.ScrambleMethod != kScrambleXor) return PayloadVerdict::UnknownScramble;

    // The length is held in a local: a store through char* may alias the
    // header, and re-reading it on every byte would keep the loop from being
    // vectorised.
    const char key = char(header.ScrambleKey);
    const uint32_t length = header.DataLength;
    char* text = buffer.get();
    for (uint32_t i = 0; i < length; ++i) text[i] ^= key;
    text[length] = '\0';

    content.Text = std::move(buffer);
    content.TextLength = header.DataLength;
    return PayloadVerdict::Read;
}

}  // namespace

const wchar_t* DescribeHeaderVerdict(HeaderVerdict verdict)
{
    switch (verdict) {
    case HeaderVerdict::Valid: return L"valid";
    case HeaderVerdict::CannotOpen: return L"cannot be opened for reading";
    case HeaderVerdict::TooSmall: return L"is smaller than the 80-byte header";
    case HeaderVerdict::ShortHeaderRead: return L"header could not be read";
    case HeaderVerdict::BadMagic: return L"does not start with RWQF";
    case HeaderVerdict::SizeMismatch: return L"FileSize differs from the file's size";
    case HeaderVerdict::OffsetBeyondFile: return L"DataOffset lies beyond the end of the file";
    case HeaderVerdict::RegionBeyondFile: return L"DataOffset + DataLength lies beyond the end of the file";
    }
    return L"unknown";
}

const wchar_t* DescribePayloadVerdict(PayloadVerdict verdict)
{
    switch (verdict) {
    case PayloadVerdict::Read: return L"read";
    case PayloadVerdict::TooLong: return L"DataLength leaves no room to read the payload";
    case PayloadVerdict::OutOfMemory: return L"there is no memory for the payload";
    case PayloadVerdict::CannotSeek: return L"the payload's offset cannot be reached";
    case PayloadVerdict::ShortRead: return L"the payload could not be read whole";
    case PayloadVerdict::UnknownScramble: return L"ScrambleMethod is not 1 (XOR)";
    }
    return L"unknown";
}

HeaderVerdict InspectLibraryFileHeader(const std::wstring& path, LibraryFileHeader& header)
{
    UniqueHandle file;
    return OpenAndCheck(path, header, file);
}

bool CheckLibraryFileHeader(const std::wstring& path, LibraryFileHeader& header)
{
    return InspectLibraryFileHeader(path, header) == HeaderVerdict::Valid;
}

LibraryFileRead InspectLibraryFile(const std::wstring& path, VqDatLibContent& content)
{
    content.Text.reset();
    content.TextLength = 0;
    UniqueHandle file;
    LibraryFileRead read;
    read.Header = OpenAndCheck(path, content.Header, file);
    if (read.Header == HeaderVerdict::Valid) read.Payload = ReadPayload(file.Get(), content);
    return read;
}

bool ReadLibraryFile(const std::wstring& path, VqDatLibContent& content)
{
    return InspectLibraryFile(path, content).Succeeded();
}

bool ReadOpenLibraryFile(void* file, VqDatLibContent& content)
{
    content.Text.reset();
    content.TextLength = 0;
    std::memset(&content.Header, 0, sizeof content.Header);
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0) return false;
    if (CheckHeader(file, content.Header) != HeaderVerdict::Valid) return false;
    return ReadPayload(file, content) == PayloadVerdict::Read;
}

}  // namespace appatlas
