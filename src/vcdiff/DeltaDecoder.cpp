/*
 * Decodes a VCDIFF delta incrementally as a state machine. Consume dispatches on state_ to the
 * handlers for the file header, an optional custom code table, window headers and interleaved
 * window bodies, and loops while each returns kContinue. A custom code table is decoded by a
 * nested DeltaDecoder against the default table's serialized bytes; the address cache and window
 * decoder are then rebuilt around the new table. Each window header is checked against the limits,
 * then BeginWindow places the window in target_ and gives its source segment to the WindowDecoder:
 * a standard window is decoded whole once buffered, an interleaved one piece by piece.
 * FinishWindow checks an optional Adler-32 and commits the window.
 */
#include "vcdiff/DeltaDecoder.h"

#include "vcdiff/Adler32.h"
#include "vcdiff/Format.h"
#include "vcdiff/Varint.h"

namespace appatlas {
namespace vcdiff {
namespace {

// A custom code table is a delta against the default table's bytes.
const uint8_t* DefaultTableBytes()
{
    // Built once, on the first call, and kept for the program's life, so a nested decoder may hold
    // this pointer as its dictionary.
    static const struct Bytes {
        uint8_t data[CodeTable::kSerializedSize];
        Bytes() { CodeTable::Default().Serialize(data); }
    } bytes;
    return bytes.data;
}

}  // namespace

struct DeltaDecoder::WindowHeader {
    uint8_t indicator = 0;
    uint64_t segmentLength = 0;
    uint64_t segmentPosition = 0;
    uint64_t targetLength = 0;
    uint64_t dataLength = 0;
    uint64_t instructionsLength = 0;
    uint64_t addressesLength = 0;
    bool hasChecksum = false;
    uint32_t checksum = 0;
};

// window_ takes *table_ and *cache_ by reference; this works because both are declared before
// window_ and so are set first, with the default table and default cache sizes.
DeltaDecoder::DeltaDecoder(const uint8_t* dictionary, size_t dictionaryLength, const DecoderLimits& limits)
    : dictionary_(dictionary), dictionaryLength_(dictionaryLength), limits_(limits), cache_(new AddressCache()),
      window_(new WindowDecoder(*table_, *cache_))
{
}

DeltaDecoder::~DeltaDecoder() = default;

bool DeltaDecoder::AtBoundary() const
{
    // kMagic with nothing read is the very start; kHeaderIndicator, kCacheSizes, kCodeTable and
    // kInterleavedBody are all mid-unit, and kError is not a boundary.
    return state_ == State::kWindowHeader || state_ == State::kDone || (state_ == State::kMagic && magicRead_ == 0);
}

size_t DeltaDecoder::Decoded() const
{
    // During a window target_.size() still excludes it, so the window decoder's output is added:
    // windowStart_ 1000 with 250 bytes produced gives 1250.
    return inWindow_ ? windowStart_ + window_->Produced() : target_.size();
}

void DeltaDecoder::ForgetTarget()
{
    // An open window already sits in the store through PlaceWindow and is still being written, so
    // nothing is dropped until it is committed.
    if (!inWindow_) target_.Forget();
}

DeltaDecoder::Status DeltaDecoder::Consume(const uint8_t** p, const uint8_t* end, OutputReadBack* earlier)
{
    // Set on every call because TargetSegment reads forgotten bytes through it during this call; a
    // caller that used ForgetTarget must keep passing the sink.
    earlier_ = earlier;
    for (;;) {
        Step step = Step::kError;
        switch (state_) {
        case State::kMagic:
        case State::kHeaderIndicator:
        case State::kCacheSizes: step = ConsumeHeaderField(p, end); break;
        case State::kCodeTable: step = ConsumeCodeTable(p, end); break;
        case State::kWindowHeader: step = ConsumeWindow(p, end); break;
        case State::kInterleavedBody: step = ConsumeInterleaved(p, end); break;
        case State::kDone: return Status::kDone;
        case State::kError: return Status::kError;
        }
        if (step == Step::kNeedMore) return Status::kNeedMore;
        if (step == Step::kError) return Status::kError;
    }
}

DeltaDecoder::Step DeltaDecoder::Fail(DecodeRefusal why)
{
    // Only the first refusal is kept; a later Fail cannot overwrite the reason.
    if (state_ != State::kError) refusal_ = why;
    state_ = State::kError;
    return Step::kError;
}

DeltaDecoder::Step DeltaDecoder::NeedMore(const uint8_t* p, const uint8_t* end)
{
    // The unit did not fit in what is buffered from p, so at least one byte more is needed: 5
    // bytes left from p gives 6.
    bytesNeeded_ = static_cast<size_t>(end - p) + 1;
    return Step::kNeedMore;
}

DeltaDecoder::Step DeltaDecoder::ConsumeHeaderField(const uint8_t** p, const uint8_t* end)
{
    if (state_ == State::kMagic) {
        // Each byte is judged as it arrives, so a stream that is no delta at
        // all is refused at once.
        while (magicRead_ < 4) {
            // Magic bytes are consumed one at a time and counted in magicRead_, so a partial magic
            // is resumed on the next call.
            if (*p == end) return NeedMore(*p, end);
            uint8_t byte = **p;
            if (magicRead_ < 3) {
                if (byte != kMagic[magicRead_]) return Fail(DecodeRefusal::NotADelta);
            } else if (byte == kVersionExtended) {
                // The extended version turns on the window checksum field and interleaved windows.
                extended_ = true;
            } else if (byte != kVersionStandard) {
                return Fail(DecodeRefusal::UnknownVersion);
            }
            ++*p;
            ++magicRead_;
        }
        state_ = State::kHeaderIndicator;
        return Step::kContinue;
    }
    if (state_ == State::kHeaderIndicator) {
        if (*p == end) return NeedMore(*p, end);
        uint8_t indicator = *(*p)++;
        if (indicator & kHdrDecompress) return Fail(DecodeRefusal::SecondaryCompression);
        if (indicator & kHdrCodeTable) {
            // A nested table decoder has this flag off, so a table that brings its own table is
            // refused here.
            if (!limits_.allowCustomCodeTable) return Fail(DecodeRefusal::NestedCodeTable);
            state_ = State::kCacheSizes;
        } else {
            state_ = State::kWindowHeader;
        }
        return Step::kContinue;
    }
    // The two cache sizes that the custom table's modes are counted against.
    if (end - *p < 2) return NeedMore(*p, end);
    // Both sizes are read together, so nothing is consumed until both bytes are here.
    nearSize_ = (*p)[0];
    sameSize_ = (*p)[1];
    *p += 2;
    // The nested decoder must produce exactly one serialized table; its planned size makes it stop
    // there, leaving the following window bytes unconsumed for this decoder.
    DecoderLimits nested;
    nested.maxTargetFileSize = CodeTable::kSerializedSize;
    nested.maxTargetWindowSize = CodeTable::kSerializedSize;
    nested.plannedTargetSize = CodeTable::kSerializedSize;
    nested.allowCustomCodeTable = false;
    tableDecoder_.reset(new DeltaDecoder(DefaultTableBytes(), CodeTable::kSerializedSize, nested));
    state_ = State::kCodeTable;
    return Step::kContinue;
}

DeltaDecoder::Step DeltaDecoder::ConsumeCodeTable(const uint8_t** p, const uint8_t* end)
{
    switch (tableDecoder_->Consume(p, end)) {
    // The nested decoder reads the same buffer, so its need is this decoder's need.
    case Status::kNeedMore: bytesNeeded_ = tableDecoder_->BytesNeeded(); return Step::kNeedMore;
    case Status::kError:
        // A table that brings its own table says so; any other fault of the
        // table's delta is a bad table.
        return Fail(tableDecoder_->Refusal() == DecodeRefusal::NestedCodeTable ? DecodeRefusal::NestedCodeTable
                                                                                : DecodeRefusal::BadCodeTable);
    case Status::kDone: break;
    }
    // The table's modes are counted against these sizes, so the cache is rebuilt first and its
    // ModeCount bounds Deserialize.
    cache_.reset(new AddressCache(nearSize_, sameSize_));
    ByteBuffer gathered;
    // Contiguous may gather the bytes into gathered when they span store blocks; tableBytes is
    // read before gathered or the nested decoder go away.
    const uint8_t* tableBytes = tableDecoder_->Target().Contiguous(0, CodeTable::kSerializedSize, &gathered);
    if (!customTable_.Deserialize(tableBytes, cache_->ModeCount())) return Fail(DecodeRefusal::BadCodeTable);
    tableDecoder_.reset();
    table_ = &customTable_;
    // The window decoder is rebuilt so that it binds the new table and cache.
    window_.reset(new WindowDecoder(*table_, *cache_));
    state_ = State::kWindowHeader;
    return Step::kContinue;
}

bool DeltaDecoder::ReadNumber(const uint8_t** c, const uint8_t* start, const uint8_t* end, uint64_t max,
                              uint64_t* value, Step* step)
{
    const VarintResult read = ReadVarint(c, end, max, value);
    if (read == VarintResult::kOk) return true;
    *step = read == VarintResult::kInvalid ? Fail(DecodeRefusal::BadNumber) : NeedMore(start, end);
    return false;
}

DeltaDecoder::Step DeltaDecoder::ParseWindowHeader(const uint8_t** p, const uint8_t* end, WindowHeader* h)
{
    // Every field is checked as soon as it is read, so a bad window is
    // refused before the rest of it has arrived.
    const uint8_t* c = *p;
    Step step = Step::kContinue;
    if (c == end) return NeedMore(*p, end);
    h->indicator = *c++;
    const uint8_t sourceBits = h->indicator & (kWinSource | kWinTarget);
    // A window copies from the source or from the target, never both.
    if (sourceBits == (kWinSource | kWinTarget)) return Fail(DecodeRefusal::SourceAndTargetSegment);
    if ((sourceBits & kWinTarget) && !limits_.allowTargetSource) return Fail(DecodeRefusal::TargetSegmentNotAllowed);
    if (sourceBits) {
        const uint64_t available = sourceBits == kWinSource ? dictionaryLength_ : target_.size();
        if (!ReadNumber(&c, *p, end, kMaxLengthVarint, &h->segmentLength, &step)) return step;
        // The length is checked first so that available - segmentLength cannot wrap; with 100
        // available and length 30, the position must be at most 70.
        if (h->segmentLength > available) return Fail(DecodeRefusal::SegmentOutsideItsData);
        if (!ReadNumber(&c, *p, end, kMaxLengthVarint, &h->segmentPosition, &step)) return step;
        if (h->segmentPosition > available - h->segmentLength) return Fail(DecodeRefusal::SegmentOutsideItsData);
    }
    uint64_t deltaLength;
    if (!ReadNumber(&c, *p, end, kMaxLengthVarint, &deltaLength, &step)) return step;
    // The delta length counts the bytes from here to the window's end.
    const uint8_t* deltaStart = c;
    if (!ReadNumber(&c, *p, end, kMaxLengthVarint, &h->targetLength, &step)) return step;
    const uint64_t done = target_.size();
    // Subtracting done rather than adding it to targetLength keeps the test from overflowing; with
    // a 64 MiB limit and 60 MiB done, a window may be at most 4 MiB.
    if (h->targetLength > limits_.maxTargetWindowSize || h->targetLength > limits_.maxTargetFileSize - done)
        return Fail(DecodeRefusal::TargetTooLarge);
    // With 1000 planned and 800 done, a window may bring at most 200 bytes.
    if (limits_.plannedTargetSize != 0 && h->targetLength > limits_.plannedTargetSize - done)
        return Fail(DecodeRefusal::TargetBeyondPlannedSize);
    if (c == end) return NeedMore(*p, end);
    if (*c++ & kDeltaCompressedSections) return Fail(DecodeRefusal::CompressedSections);
    if (!ReadNumber(&c, *p, end, kMaxLengthVarint, &h->dataLength, &step)) return step;
    if (!ReadNumber(&c, *p, end, kMaxLengthVarint, &h->instructionsLength, &step)) return step;
    if (!ReadNumber(&c, *p, end, kMaxLengthVarint, &h->addressesLength, &step)) return step;
    // The checksum field exists only in the extended format and when the window flags it.
    if (extended_ && (h->indicator & kWinChecksum)) {
        uint64_t checksum;
        if (!ReadNumber(&c, *p, end, kMaxChecksumVarint, &checksum, &step)) return step;
        h->hasChecksum = true;
        h->checksum = static_cast<uint32_t>(checksum);
    }
    // Each term is below 2^31, so the sum cannot overflow.
    const uint64_t headerLength = static_cast<uint64_t>(c - deltaStart);
    // For a header part of 6 bytes and sections of 10, 20 and 5, the delta length must be 41.
    if (deltaLength != headerLength + h->dataLength + h->instructionsLength + h->addressesLength)
        return Fail(DecodeRefusal::WindowLengthMismatch);
    *p = c;
    return Step::kContinue;
}

const uint8_t* DeltaDecoder::TargetSegment(size_t position, size_t length)
{
    // Bytes before Forgotten() were dropped by ForgetTarget; a segment wholly after them comes
    // from the store, gathered into targetSegment_ if it spans blocks.
    const size_t held = target_.Forgotten();
    if (position >= held || length == 0) return target_.Contiguous(position, length, &targetSegment_);
    // Without a sink the dropped bytes cannot be had, and the window is refused.
    if (earlier_ == nullptr) return nullptr;
    // With 100 forgotten, position 90 and length 30, 10 bytes come from the sink and 20 from the
    // store starting at 100.
    const size_t fromSink = length < held - position ? length : held - position;
    targetSegment_.Clear();
    targetSegment_.Reserve(length);
    if (!earlier_->ReadBack(position, targetSegment_.Extend(fromSink), fromSink)) return nullptr;
    // The remainder is read from the store piece by piece, since it may span blocks.
    for (size_t at = held, end = position + length; at < end;) {
        size_t n;
        const uint8_t* piece = target_.Piece(at, end, &n);
        targetSegment_.Append(piece, n);
        at += n;
    }
    return targetSegment_.data();
}

bool DeltaDecoder::BeginWindow(const WindowHeader& h)
{
    windowStart_ = target_.size();
    windowLength_ = static_cast<size_t>(h.targetLength);
    // The window is decoded straight into the store at windowBytes_, but joins target_.size() only
    // in FinishWindow.
    windowBytes_ = target_.PlaceWindow(windowLength_, limits_.maxTargetFileSize);
    const uint8_t* source = nullptr;
    if (h.indicator & kWinSource) {
        // ParseWindowHeader has already kept the segment inside the dictionary.
        source = dictionary_ + h.segmentPosition;
    } else if (h.indicator & kWinTarget) {
        source = TargetSegment(static_cast<size_t>(h.segmentPosition), static_cast<size_t>(h.segmentLength));
        // An empty segment needs no bytes, so a null pointer is accepted for it.
        if (source == nullptr && h.segmentLength != 0) return false;
    }
    window_->Begin(source, static_cast<size_t>(h.segmentLength), windowBytes_, windowLength_);
    // Kept for FinishWindow, since an interleaved window finishes in a later call.
    hasChecksum_ = h.hasChecksum;
    checksum_ = h.checksum;
    inWindow_ = true;
    return true;
}

DeltaDecoder::Step DeltaDecoder::ConsumeWindow(const uint8_t** p, const uint8_t* end)
{
    if (*p == end) return NeedMore(*p, end);
    const uint8_t* c = *p;
    WindowHeader h;
    // Parsed on a copy of the pointer, so *p moves only once the header is accepted.
    Step step = ParseWindowHeader(&c, end, &h);
    if (step != Step::kContinue) return step;

    // An interleaved window carries everything in its instructions section; only the header is
    // consumed now, and the body is decoded in later units.
    if (extended_ && h.dataLength == 0 && h.addressesLength == 0) {
        *p = c;
        if (!BeginWindow(h)) return Fail(DecodeRefusal::EarlierTargetUnreadable);
        interleavedLeft_ = static_cast<size_t>(h.instructionsLength);
        state_ = State::kInterleavedBody;
        return Step::kContinue;
    }

    // A standard window is decoded only once all of it is here.
    const uint64_t body = h.dataLength + h.instructionsLength + h.addressesLength;
    // For a 12-byte header and a 500-byte body, bytesNeeded_ becomes 512, counted from *p.
    if (static_cast<uint64_t>(end - c) < body) {
        bytesNeeded_ = static_cast<size_t>((c - *p) + body);
        return Step::kNeedMore;
    }
    if (!BeginWindow(h)) return Fail(DecodeRefusal::EarlierTargetUnreadable);
    const uint8_t* data = c;
    const uint8_t* instructions = data + h.dataLength;
    const uint8_t* addresses = instructions + h.instructionsLength;
    const uint8_t* windowEnd = addresses + h.addressesLength;
    WindowDecoder::Result result =
        window_->DecodeSections({instructions, addresses}, {data, instructions}, {addresses, windowEnd});
    if (result != WindowDecoder::Result::kDone) return Fail(DecodeRefusal::BadInstructions);
    *p = windowEnd;
    return FinishWindow();
}

DeltaDecoder::Step DeltaDecoder::ConsumeInterleaved(const uint8_t** p, const uint8_t* end)
{
    // The decoder is bounded to this window's body so the next window's bytes are never read as
    // instructions; complete says that bound is the body's end, not just the buffer's.
    const size_t available = static_cast<size_t>(end - *p);
    const bool complete = available >= interleavedLeft_;
    const uint8_t* start = *p;
    WindowDecoder::Result result =
        window_->DecodeInterleaved(p, start + (complete ? interleavedLeft_ : available), complete);
    // Only what the decoder consumed is taken off the body's remaining length.
    interleavedLeft_ -= static_cast<size_t>(*p - start);
    switch (result) {
    case WindowDecoder::Result::kError: return Fail(DecodeRefusal::BadInstructions);
    // A partly buffered instruction starts at *p, so the need is measured from there.
    case WindowDecoder::Result::kNeedMore: return NeedMore(*p, end);
    case WindowDecoder::Result::kDone: break;
    }
    return FinishWindow();
}

DeltaDecoder::Step DeltaDecoder::FinishWindow()
{
    // The checksum is checked before the commit, so a mismatching window never joins the target.
    if (hasChecksum_ && Adler32(0, windowBytes_, windowLength_) != checksum_)
        return Fail(DecodeRefusal::ChecksumMismatch);
    target_.CommitWindow(windowLength_);
    inWindow_ = false;
    // A following window header needs at least one byte.
    bytesNeeded_ = 1;
    // Reaching the planned size ends decoding and leaves any later bytes unconsumed; this is how a
    // nested table decoder stops.
    if (limits_.plannedTargetSize != 0 && target_.size() == limits_.plannedTargetSize)
        state_ = State::kDone;
    else
        state_ = State::kWindowHeader;
    return Step::kContinue;
}

}  // namespace vcdiff
}  // namespace appatlas
