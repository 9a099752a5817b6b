// Encodes one target window as ADD, RUN and COPY instructions: a match
// search over the source and the window's own earlier bytes, each candidate
// judged by the bytes it saves once its instruction is paid for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vcdiff/InstructionWriter.h"
#include "vcdiff/SourceIndex.h"
#include "vcdiff/TargetIndex.h"

namespace appatlas {
namespace vcdiff {

class WindowEncoder {
public:
    // sourceIndex may be null (no source, or one too short to index).
    WindowEncoder(const uint8_t* source, size_t sourceLength, SourceIndex* sourceIndex, TargetIndex* targetIndex,
                  bool interleaved);

    // Encodes target[start, end); the window may copy from the whole source
    // and from itself.
    void Encode(const uint8_t* target, size_t start, size_t end);
    void Finish(std::string* data, std::string* instructions, std::string* addresses)
    {
        writer_.Finish(data, instructions, addresses);
    }

private:
    struct Match {
        size_t at = 0;  // target position the COPY starts at
        size_t length = 0;
        size_t from = 0;  // position in the source or the target
        bool inSource = false;
        ptrdiff_t value = 0;  // bytes saved against ADDs from the search's origin
    };

    Match BestAt(size_t i);
    // A candidate: target[i...] against source or target from `from`; its
    // value counts the bytes from origin up to the match as ADDs.
    void Consider(Match* best, size_t origin, size_t i, size_t from, bool inSource);
    void ConsiderSource(Match* best, size_t i);
    void IndexUpTo(size_t position);
    // Writes the match found by a search from origin, with what precedes
    // it as ADDs and shorter COPYs.
    void Emit(const Match& match, size_t origin);
    void CoverGap(size_t from, size_t to);

    const uint8_t* source_;
    size_t sourceLength_;
    SourceIndex* sourceIndex_;
    TargetIndex* targetIndex_;
    InstructionWriter writer_;

    const uint8_t* target_ = nullptr;
    size_t start_ = 0;
    size_t end_ = 0;
    size_t limit_ = 0;            // matches end here: the window's end, or a gap's
    uint64_t windowBase_ = 0;     // address of target position p is p + windowBase_
    size_t literalStart_ = 0;     // first byte not yet covered by an instruction
    bool targetIndexed_ = false;  // the window's index is in use
    size_t indexed_ = 0;          // target positions below this are indexed
    size_t sourceEnd_ = 0;        // where the last source COPY ended
    size_t targetEnd_ = 0;        // and where its output ended
};

}  // namespace vcdiff
}  // namespace appatlas
