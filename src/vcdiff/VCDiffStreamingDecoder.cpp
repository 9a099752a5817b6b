#include "vcdiff/VCDiffStreamingDecoder.h"

#include "platform/Boundary.h"
#include "vcdiff/ByteBuffer.h"
#include "vcdiff/DeltaDecoder.h"
#include "vcdiff/OutputReadBack.h"

namespace open_vcdiff {

using appatlas::vcdiff::ByteBuffer;
using appatlas::vcdiff::DecodeRefusal;
using appatlas::vcdiff::DecoderLimits;
using appatlas::vcdiff::DeltaDecoder;
using appatlas::vcdiff::OutputReadBack;

class VCDiffStreamingDecoder::Impl {
public:
    Impl(const char* dictionary, size_t length)
        : decoder_(reinterpret_cast<const uint8_t*>(dictionary), length, DecoderLimits())
    {
    }

    bool Decode(const uint8_t* data, size_t length, OutputStringInterface* output);
    bool Finish() { return !failed_ && pending_.empty() && decoder_.AtBoundary(); }
    DecodeRefusal Refusal() const { return decoder_.Refusal(); }

private:
    void HandOver(size_t upTo, OutputStringInterface* output);

    DeltaDecoder decoder_;
    // Input that did not yet make a whole unit.
    ByteBuffer pending_;
    size_t handedOver_ = 0;
    size_t reservedFor_ = 0;
    bool failed_ = false;
};

bool VCDiffStreamingDecoder::Impl::Decode(const uint8_t* data, size_t length, OutputStringInterface* output)
{
    if (failed_) return false;
    // A sink that keeps what it was handed spares the decoder holding the
    // whole target.
    OutputReadBack* const readBack = dynamic_cast<OutputReadBack*>(output);
    DeltaDecoder::Status status = DeltaDecoder::Status::kNeedMore;
    if (pending_.empty()) {
        // The usual case: decode straight from the caller's chunk, keeping
        // only an unfinished tail.
        const uint8_t* p = data;
        status = decoder_.Consume(&p, data + length, readBack);
        if (status == DeltaDecoder::Status::kNeedMore) pending_.Append(p, static_cast<size_t>(data + length - p));
    } else {
        pending_.Append(data, length);
        if (pending_.size() >= decoder_.BytesNeeded()) {
            const uint8_t* p = pending_.data();
            status = decoder_.Consume(&p, pending_.data() + pending_.size(), readBack);
            pending_.Consume(static_cast<size_t>(p - pending_.data()));
        }
    }
    failed_ = status != DeltaDecoder::Status::kNeedMore;
    HandOver(failed_ ? decoder_.Committed() : decoder_.Decoded(), output);
    if (failed_)
        pending_.Release();
    else if (readBack)
        decoder_.ForgetTarget();
    return !failed_;
}

void VCDiffStreamingDecoder::Impl::HandOver(size_t upTo, OutputStringInterface* output)
{
    if (upTo <= handedOver_) return;
    const size_t windowEnd = decoder_.WindowEnd();
    if (upTo < windowEnd && reservedFor_ != windowEnd) {
        output->ReserveAdditionalBytes(windowEnd - handedOver_);
        reservedFor_ = windowEnd;
    }
    // One append for each block of the target the bytes lie in.
    while (handedOver_ < upTo) {
        size_t length;
        const uint8_t* piece = decoder_.Target().Piece(handedOver_, upTo, &length);
        output->append(reinterpret_cast<const char*>(piece), length);
        handedOver_ += length;
    }
}

VCDiffStreamingDecoder::VCDiffStreamingDecoder() = default;
VCDiffStreamingDecoder::~VCDiffStreamingDecoder() = default;

// Like open-vcdiff's, these calls report failure by their result, never by
// an exception: an allocation that fails is a refusal for want of memory.
void VCDiffStreamingDecoder::StartDecoding(const char* dictionary_ptr, size_t dictionary_size)
{
    impl_.reset();
    refusal_ = appatlas::CallAtBoundary(DecodeRefusal::OutOfMemory, [&] {
        impl_.reset(new Impl(dictionary_ptr, dictionary_size));
        return DecodeRefusal::None;
    });
}

bool VCDiffStreamingDecoder::DecodeChunkToInterface(const char* data, size_t len, OutputStringInterface* output)
{
    if (!impl_ || !output || (!data && len > 0)) {
        if (refusal_ == DecodeRefusal::None) refusal_ = DecodeRefusal::NotStarted;
        return false;
    }
    const DecodeRefusal refusal = appatlas::CallAtBoundary(DecodeRefusal::OutOfMemory, [&] {
        return impl_->Decode(reinterpret_cast<const uint8_t*>(data), len, output) ? DecodeRefusal::None
                                                                                   : impl_->Refusal();
    });
    if (refusal == DecodeRefusal::None) return true;
    // After a failed allocation the decoder's state is not to be trusted.
    if (refusal == DecodeRefusal::OutOfMemory) impl_.reset();
    if (refusal_ == DecodeRefusal::None) refusal_ = refusal;
    return false;
}

bool VCDiffStreamingDecoder::FinishDecoding()
{
    const bool ok = impl_ && impl_->Finish();
    if (!ok && refusal_ == DecodeRefusal::None) refusal_ = DecodeRefusal::EndsInsideAWindow;
    impl_.reset();
    return ok;
}

}  // namespace open_vcdiff
