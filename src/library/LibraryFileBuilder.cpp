/*
 * Builds a data file in memory: an 80-byte header, zeroed apart from its magic, compatibility
 * level, sizes, offset and XOR key, followed by the payload with each byte XOR-ed with the key.
 */
#include "library/LibraryFileBuilder.h"

#include "library/LibraryFileHeader.h"

#include <cstring>
#include <stdexcept>

namespace appatlas {

std::string BuildLibraryFile(const std::string& payload, uint8_t key, uint32_t compatLevel)
{
    // The whole file's size must fit the header's 32-bit FileSize, so the largest payload accepted
    // is 0xFFFFFFFF - 80 bytes, giving a FileSize of exactly 0xFFFFFFFF.
    if (payload.size() > 0xFFFFFFFFu - sizeof(LibraryFileHeader))
        throw std::length_error("payload too large for a data file");

    LibraryFileHeader header;
    std::memset(&header, 0, sizeof header);
    header.Magic = kLibraryFileMagic;
    header.CompatLevel = compatLevel;
    header.FileSize = uint32_t(sizeof header + payload.size());
    header.DataOffset = sizeof header;
    header.DataLength = uint32_t(payload.size());
    header.ScrambleMethod = kScrambleXor;
    header.ScrambleKey = key;

    std::string file(reinterpret_cast<const char*>(&header), sizeof header);
    file.reserve(sizeof header + payload.size());
    for (char c : payload) file.push_back(char(c ^ char(key)));
    return file;
}

}  // namespace appatlas
