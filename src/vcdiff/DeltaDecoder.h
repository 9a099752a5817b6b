// Reads a VCDIFF delta, file header and windows, from bytes the caller
// buffers. It consumes only whole units (a header field, a standard window,
// an interleaved instruction), so the caller keeps what was not consumed
// and offers it again with more bytes behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vcdiff/AddressCache.h"
#include "vcdiff/ByteBuffer.h"
#include "vcdiff/CodeTable.h"
#include "vcdiff/DecodeRefusal.h"
#include "vcdiff/OutputReadBack.h"
#include "vcdiff/TargetStore.h"
#include "vcdiff/WindowDecoder.h"

namespace appatlas {
namespace vcdiff {

// The largest target, and window, a delta may decode to: an update that
// would make a larger library is refused.
const size_t kMaxTargetSize = 64u << 20;

struct DecoderLimits {
    size_t maxTargetFileSize = kMaxTargetSize;
    size_t maxTargetWindowSize = kMaxTargetSize;
    bool allowTargetSource = true;
    // When non-zero, the target must reach exactly this size, and decoding
    // stops there, leaving any later bytes unconsumed.
    size_t plannedTargetSize = 0;
    // A custom code table is itself a delta; it may not bring another one.
    bool allowCustomCodeTable = true;
};

class DeltaDecoder {
public:
    enum class Status { kNeedMore, kDone, kError };

    DeltaDecoder(const uint8_t* dictionary, size_t dictionaryLength, const DecoderLimits& limits);
    ~DeltaDecoder();

    // Consumes what it can of [*p, end), advancing *p. earlier, when given,
    // holds the target bytes that ForgetTarget dropped.
    Status Consume(const uint8_t** p, const uint8_t* end, OutputReadBack* earlier = nullptr);

    // Between windows, drops the decoded target from memory: the caller has
    // handed it all to a sink that can read it back, and passes that sink
    // to every later Consume.
    void ForgetTarget();

    // Fewer buffered bytes than this cannot make progress; the caller may
    // skip calling Consume until it has them.
    size_t BytesNeeded() const { return bytesNeeded_; }

    // True between units: no header or window is partly read.
    bool AtBoundary() const;

    const TargetStore& Target() const { return target_; }
    // Bytes of the target decoded so far, including an interleaved window's
    // decoded part.
    size_t Decoded() const;
    // End of the last window completed (and checksum-verified).
    size_t Committed() const { return target_.size(); }
    // Total size of the window being decoded, or 0 between windows.
    size_t WindowEnd() const { return inWindow_ ? windowStart_ + windowLength_ : 0; }
    // Why Consume returned kError; None before that.
    DecodeRefusal Refusal() const { return refusal_; }

private:
    enum class State {
        kMagic,
        kHeaderIndicator,
        kCacheSizes,
        kCodeTable,
        kWindowHeader,
        kInterleavedBody,
        kDone,
        kError
    };

    struct WindowHeader;
    // What one unit's parse leads to.
    enum class Step { kContinue, kNeedMore, kError };

    Step Fail(DecodeRefusal why);
    Step NeedMore(const uint8_t* p, const uint8_t* end);
    Step ConsumeHeaderField(const uint8_t** p, const uint8_t* end);
    Step ConsumeCodeTable(const uint8_t** p, const uint8_t* end);
    Step ConsumeWindow(const uint8_t** p, const uint8_t* end);
    Step ConsumeInterleaved(const uint8_t** p, const uint8_t* end);
    Step ParseWindowHeader(const uint8_t** p, const uint8_t* end, WindowHeader* header);
    // Reads one header number into value; otherwise says, in step, whether
    // the number is refused or not all here.
    bool ReadNumber(const uint8_t** c, const uint8_t* start, const uint8_t* end, uint64_t max, uint64_t* value,
                    Step* step);
    // False when the window's target segment cannot be had.
    bool BeginWindow(const WindowHeader& header);
    const uint8_t* TargetSegment(size_t position, size_t length);
    Step FinishWindow();

    const uint8_t* dictionary_;
    size_t dictionaryLength_;
    DecoderLimits limits_;
    State state_ = State::kMagic;
    DecodeRefusal refusal_ = DecodeRefusal::None;
    unsigned magicRead_ = 0;
    bool extended_ = false;
    size_t bytesNeeded_ = 1;

    CodeTable customTable_;
    const CodeTable* table_ = &CodeTable::Default();
    uint8_t nearSize_ = AddressCache::kDefaultNearSize;
    uint8_t sameSize_ = AddressCache::kDefaultSameSize;
    std::unique_ptr<DeltaDecoder> tableDecoder_;
    std::unique_ptr<AddressCache> cache_;
    std::unique_ptr<WindowDecoder> window_;

    // The whole target decoded so far: VCD_TARGET windows copy from it.
    TargetStore target_;
    // A VCD_TARGET segment that spans blocks of the store or lies partly
    // in the sink, gathered.
    ByteBuffer targetSegment_;
    OutputReadBack* earlier_ = nullptr;
    bool inWindow_ = false;
    size_t windowStart_ = 0;
    uint8_t* windowBytes_ = nullptr;
    size_t windowLength_ = 0;
    size_t interleavedLeft_ = 0;
    bool hasChecksum_ = false;
    uint32_t checksum_ = 0;
};

}  // namespace vcdiff
}  // namespace appatlas
