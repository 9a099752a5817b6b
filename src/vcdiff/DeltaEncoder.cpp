#include "vcdiff/DeltaEncoder.h"

#include <algorithm>
#include <memory>

#include "vcdiff/Adler32.h"
#include "vcdiff/Format.h"
#include "vcdiff/SourceIndex.h"
#include "vcdiff/TargetIndex.h"
#include "vcdiff/WindowEncoder.h"
#include "vcdiff/Varint.h"

namespace appatlas {
namespace vcdiff {
namespace {

// Source keys are long enough to be telling in text. Every source position
// is indexed up to this many (a 64 MiB source at every eighth): the index
// takes 4 bytes an entry and its building time grows with it.
constexpr size_t kSourceKey = 8;
constexpr size_t kMaxSourceEntries = size_t(1) << 23;
constexpr size_t kTargetKey = 6;

}  // namespace

std::string EncodeDelta(const char* sourceChars, size_t sourceLength, const char* targetChars, size_t targetLength,
                        const EncodeOptions& options)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(sourceChars);
    const uint8_t* target = reinterpret_cast<const uint8_t*>(targetChars);
    const bool extended = options.checksum || options.interleaved;
    const size_t windowSize = std::max<size_t>(options.windowSize, 1);

    std::string delta(reinterpret_cast<const char*>(kMagic), sizeof kMagic);
    delta.push_back(static_cast<char>(extended ? kVersionExtended : kVersionStandard));
    delta.push_back(0);  // Hdr_Indicator: default code table, no compression
    if (targetLength == 0) return delta;

    std::unique_ptr<SourceIndex> sourceIndex;
    if (sourceLength >= kKeyReach)
        sourceIndex.reset(new SourceIndex(source, sourceLength, kSourceKey, kMaxSourceEntries));
    TargetIndex targetIndex(kTargetKey, std::min(targetLength, windowSize));
    WindowEncoder encoder(source, sourceLength, sourceIndex.get(), &targetIndex, options.interleaved);

    std::string data, instructions, addresses, body;
    for (size_t start = 0; start < targetLength; start += windowSize) {
        const size_t end = std::min(targetLength, start + windowSize);
        encoder.Encode(target, start, end);
        encoder.Finish(&data, &instructions, &addresses);

        uint8_t indicator = 0;
        if (sourceLength > 0) indicator |= kWinSource;
        if (options.checksum) indicator |= kWinChecksum;
        body.clear();
        WriteVarint(end - start, &body);
        body.push_back(0);  // Delta_Indicator: no section is compressed
        WriteVarint(data.size(), &body);
        WriteVarint(instructions.size(), &body);
        WriteVarint(addresses.size(), &body);
        if (options.checksum) WriteVarint(Adler32(0, target + start, end - start), &body);

        delta.push_back(static_cast<char>(indicator));
        if (sourceLength > 0) {
            WriteVarint(sourceLength, &delta);
            WriteVarint(0, &delta);
        }
        WriteVarint(body.size() + data.size() + instructions.size() + addresses.size(), &delta);
        delta += body;
        delta += data;
        delta += instructions;
        delta += addresses;
    }
    return delta;
}

}  // namespace vcdiff
}  // namespace appatlas
