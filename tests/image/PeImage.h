#pragma once
// A reader of the parts of a PE image (PE32 or PE32+) that the image checks
// need, written against the file format itself rather than windows.h, so
// that it builds and runs on Linux as well. Every read is bounds-checked;
// a malformed image throws std::runtime_error.

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace appatlas {

class PeImage {
public:
    static PeImage FromFile(const std::string& path);
    explicit PeImage(std::string bytes);

    uint16_t Machine() const { return machine_; }
    uint16_t Characteristics() const { return characteristics_; }
    uint16_t OptionalMagic() const { return magic_; }
    bool IsPe32Plus() const { return magic_ == kPe32PlusMagic; }

    // Imported DLL name (upper case) to the names it imports ("#n" for an
    // import by ordinal).
    std::map<std::string, std::set<std::string>> Imports() const;
    // Exported name to ordinal.
    std::map<std::string, unsigned> Exports() const;

    static const uint16_t kMachineI386 = 0x014C;
    static const uint16_t kMachineAmd64 = 0x8664;
    static const uint16_t kPe32Magic = 0x010B;
    static const uint16_t kPe32PlusMagic = 0x020B;
    static const uint16_t kFileDll = 0x2000;

private:
    struct Directory {
        uint32_t rva = 0;
        uint32_t size = 0;
    };

    uint16_t U16(size_t offset) const;
    uint32_t U32(size_t offset) const;
    uint64_t U64(size_t offset) const;
    size_t Offset(uint32_t rva) const;
    std::string Str(uint32_t rva) const;
    Directory DataDirectory(unsigned index) const;

    std::string bytes_;
    uint16_t machine_ = 0;
    uint16_t characteristics_ = 0;
    uint16_t magic_ = 0;
    size_t optional_ = 0;
    size_t sections_ = 0;
    unsigned sectionCount_ = 0;
};

}  // namespace appatlas
