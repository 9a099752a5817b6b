// Runs the streaming decoder the way its callers do.
#pragma once

#include <algorithm>
#include <string>

#include "StringSink.h"
#include "vcdiff/VCDiffStreamingDecoder.h"

namespace appatlas {

namespace vcdiff_test {

// Decodes delta in chunks of chunkSize bytes; None when every call and the
// finish succeeded, else why the decoder refused.
inline appatlas::vcdiff::DecodeRefusal DecodeOrRefuse(const std::string& dictionary, const std::string& delta,
                                                      std::string* target, size_t chunkSize = std::string::npos)
{
    open_vcdiff::VCDiffStreamingDecoder decoder;
    StringSink sink;
    decoder.StartDecoding(dictionary.data(), dictionary.size());
    bool ok = true;
    for (size_t at = 0; ok && at < delta.size(); at += chunkSize) {
        size_t n = std::min(chunkSize, delta.size() - at);
        ok = decoder.DecodeChunkToInterface(delta.data() + at, n, &sink);
    }
    ok = ok && decoder.FinishDecoding();
    *target = sink.text;
    return ok ? appatlas::vcdiff::DecodeRefusal::None : decoder.Refusal();
}

// The same; true when the delta decoded.
inline bool Decode(const std::string& dictionary, const std::string& delta, std::string* target,
                   size_t chunkSize = std::string::npos)
{
    return DecodeOrRefuse(dictionary, delta, target, chunkSize) == appatlas::vcdiff::DecodeRefusal::None;
}

}  // namespace vcdiff_test

}  // namespace appatlas
