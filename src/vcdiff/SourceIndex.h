// Where the source's keys occur, every occurrence kept and sorted by
// position within its hash bucket, so that the encoder can look at the
// occurrences nearest to where the previous COPY left the source: an edited
// file goes on where the old one did, a little further or a little back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcdiff/KeyHash.h"

namespace appatlas {
namespace vcdiff {

class SourceIndex {
public:
    // Will index source positions at a stride that keeps at most
    // maxEntries of them; a stride above 1 finds a match from a few bytes
    // into it.
    SourceIndex(const uint8_t* source, size_t length, size_t keyLength, size_t maxEntries);

    // Indexes the source, once: not before the first search needs it, so
    // that a target the source rebuilds as it stands costs no index.
    void Build();

    struct Range {
        const uint32_t* begin;
        const uint32_t* end;
    };
    // After Build: positions whose key hashes like the key at p (p must
    // have kKeyReach readable bytes), in increasing order; some may hold
    // another key.
    Range Find(const uint8_t* p) const
    {
        const size_t bucket = hash_(p);
        return Range{positions_.data() + starts_[bucket], positions_.data() + starts_[bucket + 1]};
    }

private:
    const uint8_t* source_;
    size_t length_;
    size_t stride_;
    bool built_ = false;
    KeyHash hash_;
    std::vector<uint32_t> starts_;
    std::vector<uint32_t> positions_;
};

}  // namespace vcdiff
}  // namespace appatlas
