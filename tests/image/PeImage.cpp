/*
 * Parses just enough of a PE32 or PE32+ image held in memory to answer the image checks. The
 * constructor reads the DOS, COFF and optional header fields and records where the optional header
 * and the section table begin. Imports and Exports then walk the import and export directories.
 * Each address they meet is an RVA that Offset turns into a file offset through the section table
 * before it is read. All reads go down to U16, which throws std::runtime_error for any offset
 * outside the bytes, so a damaged image ends in an exception rather than a stray read.
 */
#include "PeImage.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace appatlas {

namespace {

// Indexes into the optional header's data directory table, and record sizes, as the PE format
// fixes them.
const unsigned kExportDirectory = 0;
const unsigned kImportDirectory = 1;
const size_t kSectionHeaderSize = 40;
const size_t kImportDescriptorSize = 20;

}  // namespace

PeImage PeImage::FromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream bytes;
    // Copies the whole file into memory, and the constructor then parses that copy.
    bytes << in.rdbuf();
    return PeImage(bytes.str());
}

PeImage::PeImage(std::string bytes) : bytes_(std::move(bytes))
{
    if (U16(0) != 0x5A4D) throw std::runtime_error("no MZ header");
    // Offset 0x3C of the DOS header holds the file offset of the PE signature.
    const size_t nt = U32(0x3C);
    if (U32(nt) != 0x00004550) throw std::runtime_error("no PE signature");
    const size_t file = nt + 4;
    machine_ = U16(file);
    sectionCount_ = U16(file + 2);
    const size_t optionalSize = U16(file + 16);
    characteristics_ = U16(file + 18);
    // The COFF header is 20 bytes long. The optional header starts right after it, and the section
    // table starts right after the optional header's declared size.
    optional_ = file + 20;
    magic_ = U16(optional_);
    if (magic_ != kPe32Magic && magic_ != kPe32PlusMagic) throw std::runtime_error("unknown optional header");
    sections_ = optional_ + optionalSize;
}

uint16_t PeImage::U16(size_t offset) const
{
    // Testing offset > size first keeps size - offset from wrapping. For example, with 68 bytes,
    // offset 68 passes the first test and fails the second (0 < 2).
    if (offset > bytes_.size() || bytes_.size() - offset < 2) throw std::runtime_error("read outside the image");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t PeImage::U32(size_t offset) const
{
    return U16(offset) | static_cast<uint32_t>(U16(offset + 2)) << 16;
}

uint64_t PeImage::U64(size_t offset) const
{
    return U32(offset) | static_cast<uint64_t>(U32(offset + 4)) << 32;
}

size_t PeImage::Offset(uint32_t rva) const
{
    for (unsigned i = 0; i < sectionCount_; ++i) {
        const size_t s = sections_ + i * kSectionHeaderSize;
        const uint32_t virtualSize = U32(s + 8), address = U32(s + 12);
        const uint32_t rawSize = U32(s + 16), rawPointer = U32(s + 20);
        // An RVA falls in a section when it lies in [address, address + max(virtualSize,
        // rawSize)). For example, a section at 0x1000 with raw data at 0x400 maps RVA 0x1234 to
        // offset 0x634.
        if (rva >= address && rva - address < std::max(virtualSize, rawSize)) return rva - address + rawPointer;
    }
    // Also reached at once when the image declares no sections.
    throw std::runtime_error("address outside every section");
}

std::string PeImage::Str(uint32_t rva) const
{
    const size_t begin = Offset(rva);
    const size_t end = bytes_.find('\0', begin);
    // find from an offset past the end returns npos, so both tests throw the same error.
    if (begin >= bytes_.size() || end == std::string::npos) throw std::runtime_error("unterminated name");
    return bytes_.substr(begin, end - begin);
}

PeImage::Directory PeImage::DataDirectory(unsigned index) const
{
    // The directory count and table follow the fields whose width differs
    // between PE32 and PE32+.
    const size_t count = optional_ + (IsPe32Plus() ? 108 : 92);
    // An index past the declared count yields rva 0, which Imports and Exports treat as no
    // directory.
    if (index >= U32(count)) return Directory();
    const size_t entry = count + 4 + index * 8;
    Directory d;
    d.rva = U32(entry);
    d.size = U32(entry + 4);
    return d;
}

std::map<std::string, std::set<std::string>> PeImage::Imports() const
{
    std::map<std::string, std::set<std::string>> imports;
    const Directory dir = DataDirectory(kImportDirectory);
    if (dir.rva == 0) return imports;
    const size_t thunkSize = IsPe32Plus() ? 8 : 4;
    // Descriptors are 20 bytes each, and the list ends at the first one whose name RVA at offset
    // 12 is zero.
    for (size_t d = Offset(dir.rva); U32(d + 12) != 0; d += kImportDescriptorSize) {
        std::string dll = Str(U32(d + 12));
        std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::toupper(c); });
        // The DLL gets an entry even when its thunk list turns out empty.
        auto& names = imports[dll];
        // Reads the lookup table at offset 0, or the address table at offset 16 when the first is
        // zero.
        const uint32_t thunks = U32(d) != 0 ? U32(d) : U32(d + 16);
        for (size_t t = Offset(thunks);; t += thunkSize) {
            const uint64_t thunk = IsPe32Plus() ? U64(t) : U32(t);
            if (thunk == 0) break;
            // The top bit of a thunk marks an import by ordinal, so PE32 thunk 0x80000005 becomes
            // "#5". Otherwise the thunk is the RVA of a 2-byte hint followed by the name.
            const uint64_t byOrdinal = IsPe32Plus() ? 1ull << 63 : 1ull << 31;
            if (thunk & byOrdinal)
                names.insert("#" + std::to_string(thunk & 0xFFFF));
            else
                names.insert(Str(static_cast<uint32_t>(thunk) + 2));  // skip the hint
        }
    }
    return imports;
}

std::map<std::string, unsigned> PeImage::Exports() const
{
    std::map<std::string, unsigned> exports;
    const Directory dir = DataDirectory(kExportDirectory);
    if (dir.rva == 0) return exports;
    const size_t e = Offset(dir.rva);
    // Base sits at 16 and the name count at 24. Only named exports are listed, so an export by
    // ordinal alone never appears.
    const uint32_t base = U32(e + 16), count = U32(e + 24);
    if (count == 0) return exports;
    const size_t names = Offset(U32(e + 32)), ordinals = Offset(U32(e + 36));
    // The ordinal is Base plus the name's entry in the ordinal table, so Base 1 and entry 0 give
    // ordinal 1. A repeated name keeps the last ordinal.
    for (uint32_t i = 0; i < count; ++i) exports[Str(U32(names + 4 * i))] = base + U16(ordinals + 2 * i);
    return exports;
}

}  // namespace appatlas
