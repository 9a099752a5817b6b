#pragma once
#include "library/LibraryFileHeader.h"
#include "library/VqDatLibContent.h"

#include <string>

namespace appatlas {

// Why a data file's header was refused, in the order the tests run. The
// module itself only reports valid or not; the tool names the reason.
enum class HeaderVerdict {
    Valid,
    CannotOpen,
    TooSmall,
    ShortHeaderRead,
    BadMagic,
    SizeMismatch,
    OffsetBeyondFile,
    RegionBeyondFile,
};

const wchar_t* DescribeHeaderVerdict(HeaderVerdict verdict);

// Runs the header tests on the file at path (opened exactly as given, read
// sharing only). The header receives the bytes read whatever the verdict.
HeaderVerdict InspectLibraryFileHeader(const std::wstring& path, LibraryFileHeader& header);

// Whether the header is valid.
bool CheckLibraryFileHeader(const std::wstring& path, LibraryFileHeader& header);

// Why the payload of a file whose header passed could not be read, in the
// order the steps run.
enum class PayloadVerdict {
    Read,
    TooLong,        // DataLength leaves no room for the terminating zero
    OutOfMemory,
    CannotSeek,
    ShortRead,
    UnknownScramble,  // ScrambleMethod is not XOR
};

const wchar_t* DescribePayloadVerdict(PayloadVerdict verdict);

// What reading a data file found: the header's verdict and, when the header
// passed, the payload's.
struct LibraryFileRead {
    HeaderVerdict Header = HeaderVerdict::CannotOpen;
    PayloadVerdict Payload = PayloadVerdict::Read;
    bool Succeeded() const { return Header == HeaderVerdict::Valid && Payload == PayloadVerdict::Read; }
};

// Validates the header, reads the payload and descrambles it into content.
// When refused, the content holds no text.
LibraryFileRead InspectLibraryFile(const std::wstring& path, VqDatLibContent& content);
// The same, true on success.
bool ReadLibraryFile(const std::wstring& path, VqDatLibContent& content);

// The same from a file the caller holds open (a HANDLE) with read access,
// read from its start, as a writer checks what it wrote before letting go.
bool ReadOpenLibraryFile(void* file, VqDatLibContent& content);

}  // namespace appatlas
