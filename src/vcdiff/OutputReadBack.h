// A sink that can give back what it was handed. With one, the decoder need
// not hold the whole target in memory for windows that copy from earlier
// target bytes (VCD_TARGET): it keeps only what it has not yet handed over
// and reads an older segment back from the sink, so a large target is
// decoded through memory that is reused window after window.
#pragma once

#include <cstddef>
#include <cstdint>

namespace appatlas {
namespace vcdiff {

class OutputReadBack {
public:
    virtual ~OutputReadBack() {}
    // Copies count bytes that were handed over, from offset (counted from
    // the first byte handed over) on, into into. False when they cannot be
    // had exactly as they were handed over.
    virtual bool ReadBack(size_t offset, uint8_t* into, size_t count) = 0;
};

}  // namespace vcdiff
}  // namespace appatlas
