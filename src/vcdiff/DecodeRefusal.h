// Why the decoder refused a delta: the first fault it met. The module's
// result for any refusal stays one code; the reason is for the people who
// made the delta or try it.
#pragma once

namespace appatlas {
namespace vcdiff {

enum class DecodeRefusal {
    None,
    NotStarted,
    NotADelta,
    UnknownVersion,
    SecondaryCompression,
    NestedCodeTable,
    BadCodeTable,
    SourceAndTargetSegment,
    TargetSegmentNotAllowed,
    SegmentOutsideItsData,
    BadNumber,
    TargetTooLarge,
    TargetBeyondPlannedSize,
    CompressedSections,
    WindowLengthMismatch,
    EarlierTargetUnreadable,
    BadInstructions,
    ChecksumMismatch,
    EndsInsideAWindow,
    OutOfMemory,
};

const char* DescribeDecodeRefusal(DecodeRefusal refusal);

}  // namespace vcdiff
}  // namespace appatlas
