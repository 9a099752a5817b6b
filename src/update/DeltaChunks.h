#pragma once
#include <stdint.h>

namespace appatlas {

// The delta body goes to the decoder in place, in consecutive chunks of this
// many bytes, the last one holding the remainder; an empty body is no chunk.
const uint32_t kDeltaChunkSize = 16384;

// Calls feed(chunk, length) for each chunk until it returns false; false
// then, true when every chunk was fed.
template <class Feed> bool FeedDeltaChunks(const char* body, uint32_t length, Feed feed)
{
    for (uint32_t offset = 0; offset < length; offset += kDeltaChunkSize) {
        const uint32_t remaining = length - offset;
        if (!feed(body + offset, remaining < kDeltaChunkSize ? remaining : kDeltaChunkSize)) return false;
    }
    return true;
}

}  // namespace appatlas
