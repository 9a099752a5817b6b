#include "identify/ImageVersionResource.h"

#include "platform/UniqueResource.h"

#include <cstring>

namespace appatlas {

namespace {

const DWORD kResourceDirectoryIndex = 2;  // IMAGE_DIRECTORY_ENTRY_RESOURCE
const WORD kVersionType = 16;             // RT_VERSION
const WORD kVersionInfoId = 1;            // VS_VERSION_INFO
const DWORD kSubdirectory = 0x80000000u;  // an entry's offset names a directory
const DWORD kNamedEntry = 0x80000000u;    // an entry's name is a string

WORD Word(const BYTE* at)
{
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

DWORD Dword(const BYTE* at)
{
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Reads exactly size bytes at offset, or fails.
bool ReadAt(HANDLE file, DWORD offset, void* into, DWORD size)
{
    OVERLAPPED at = {};
    at.Offset = offset;
    DWORD read = 0;
    return ReadFile(file, into, size, &read, &at) && read == size;
}

class Image {
public:
    explicit Image(HANDLE file) : file_(file) {}

    // Reads the headers and the section table; false unless they are a PE
    // image's.
    bool ReadHeaders()
    {
        BYTE dos[64];
        if (!ReadAt(file_, 0, dos, sizeof dos) || Word(dos) != 0x5A4D) return false;
        const DWORD pe = Dword(dos + 0x3C);
        // The signature, the file header and the larger optional header's
        // fields up to the data directory's end.
        BYTE headers[4 + 20 + 240];
        if (pe > 0x10000000u || !ReadAt(file_, pe, headers, 4 + 20)) return false;
        if (Dword(headers) != 0x00004550) return false;
        const WORD sectionCount = Word(headers + 4 + 2);
        const WORD optionalSize = Word(headers + 4 + 16);
        if (optionalSize < 2 || optionalSize > 240 || sectionCount == 0 || sectionCount > 96) return false;
        BYTE* optional = headers + 24;
        if (!ReadAt(file_, pe + 24, optional, optionalSize)) return false;
        // PE32 and PE32+ differ in where the data directory starts.
        DWORD countAt, directoryAt;
        switch (Word(optional)) {
        case 0x10B: countAt = 92, directoryAt = 96; break;
        case 0x20B: countAt = 108, directoryAt = 112; break;
        default: return false;
        }
        const DWORD entryAt = directoryAt + 8 * kResourceDirectoryIndex;
        if (optionalSize < entryAt + 8 || Dword(optional + countAt) <= kResourceDirectoryIndex) return false;
        resourceRva_ = Dword(optional + entryAt);
        if (resourceRva_ == 0 || Dword(optional + entryAt + 4) == 0) return false;

        sections_.resize(size_t(sectionCount) * 40);
        return ReadAt(file_, pe + 24 + optionalSize, sections_.data(), DWORD(sections_.size()));
    }

    // Reads size bytes at an address of the image, as the loader finds
    // them in a file mapped as data: through the section that holds them.
    bool ReadRva(DWORD rva, void* into, DWORD size) const
    {
        for (size_t s = 0; s < sections_.size(); s += 40) {
            const BYTE* section = sections_.data() + s;
            const DWORD start = Dword(section + 12), rawSize = Dword(section + 16), raw = Dword(section + 20);
            if (rva < start || rva - start >= rawSize) continue;
            const DWORD offset = rva - start;
            if (size > rawSize - offset || raw > 0xFFFFFFFFu - offset) return false;
            return ReadAt(file_, raw + offset, into, size);
        }
        return false;
    }

    // The entry with the numeric id in the resource directory at offset
    // (from the resource section's start): the offset it holds, or false.
    // With id 0 the directory must hold exactly one entry, which is taken.
    bool FindEntry(DWORD directory, WORD id, DWORD& found) const
    {
        BYTE header[16];
        if (!ReadRva(resourceRva_ + directory, header, sizeof header)) return false;
        const DWORD named = Word(header + 12), ids = Word(header + 14);
        if (id == 0) {
            if (named + ids != 1) return false;
            BYTE entry[8];
            if (!ReadRva(resourceRva_ + directory + 16, entry, sizeof entry)) return false;
            found = Dword(entry + 4);
            return true;
        }
        if (ids == 0) return false;
        std::vector<BYTE> entries(size_t(ids) * 8);
        if (!ReadRva(resourceRva_ + directory + 16 + named * 8, entries.data(), DWORD(entries.size()))) return false;
        for (size_t e = 0; e < entries.size(); e += 8) {
            const DWORD name = Dword(&entries[e]);
            if ((name & kNamedEntry) == 0 && name == id) {
                found = Dword(&entries[e] + 4);
                return true;
            }
        }
        return false;
    }

    // The version resource's address and size.
    bool FindVersionResource(DWORD& rva, DWORD& size) const
    {
        // Types named by a string include "MUI", the configuration of an
        // image whose version strings Windows may take from a language
        // file: such images are left to the version API.
        BYTE root[16];
        if (!ReadRva(resourceRva_, root, sizeof root) || Word(root + 12) != 0) return false;
        DWORD types, names, language;
        if (!FindEntry(0, kVersionType, types) || (types & kSubdirectory) == 0) return false;
        if (!FindEntry(types & ~kSubdirectory, kVersionInfoId, names) || (names & kSubdirectory) == 0) return false;
        if (!FindEntry(names & ~kSubdirectory, 0, language) || (language & kSubdirectory) != 0) return false;
        BYTE data[16];
        if (!ReadRva(resourceRva_ + language, data, sizeof data)) return false;
        rva = Dword(data);
        size = Dword(data + 4);
        return true;
    }

private:
    HANDLE file_;
    DWORD resourceRva_ = 0;
    std::vector<BYTE> sections_;
};

}  // namespace

bool ReadImageVersionResource(const wchar_t* path, std::vector<BYTE>& buffer)
{
    // The sharing the loader asks for when it maps a file as data.
    const UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    Image image(file.Get());
    DWORD rva = 0, size = 0;
    if (!image.ReadHeaders() || !image.FindVersionResource(rva, size)) return false;
    const DWORD copied = size < buffer.size() ? size : DWORD(buffer.size());
    if (!image.ReadRva(rva, buffer.data(), copied)) return false;
    // The version API marks a 32-bit block's end where the buffer has room;
    // a 16-bit block has its key's first character where a 32-bit one has
    // its type.
    static const char kMark[4] = {'F', 'E', '2', 'X'};
    if (buffer.size() >= 6 && buffer[4] < ' ') {
        const size_t end = Word(buffer.data());
        if (buffer.size() >= end + sizeof kMark) std::memcpy(buffer.data() + end, kMark, sizeof kMark);
    }
    return true;
}

}  // namespace appatlas
