/*
 * Maps each DecodeRefusal to a fixed English sentence; every result is a string literal that lives
 * for the whole program and is never freed by the caller.
 */
#include "vcdiff/DecodeRefusal.h"

namespace appatlas {
namespace vcdiff {

const char* DescribeDecodeRefusal(DecodeRefusal refusal)
{
    switch (refusal) {
    // None has a text as well, so a caller may describe whatever ApplyDeltaToFile left in its
    // Refusal output without testing it first.
    case DecodeRefusal::None: return "no refusal";
    case DecodeRefusal::NotStarted: return "decoding was not started";
    case DecodeRefusal::NotADelta: return "not a VCDIFF delta (its first bytes are not the VCDIFF magic)";
    case DecodeRefusal::UnknownVersion: return "a VCDIFF version this decoder does not read";
    case DecodeRefusal::SecondaryCompression: return "the delta needs a secondary decompressor, which is not supported";
    case DecodeRefusal::NestedCodeTable: return "a custom code table brings a code table of its own";
    case DecodeRefusal::BadCodeTable: return "the custom code table is damaged or does not fit its address caches";
    case DecodeRefusal::SourceAndTargetSegment: return "a window names both a source and a target segment";
    case DecodeRefusal::TargetSegmentNotAllowed: return "a window copies from the target where that is not allowed";
    case DecodeRefusal::SegmentOutsideItsData:
        // The parenthesis gives the reading this text offers: the delta was made from a larger
        // source than the file it was applied to.
        return "a window's segment lies outside the source (the delta was made from a larger file)";
    case DecodeRefusal::BadNumber: return "a number in a window header is malformed or out of range";
    // The 64 MiB figure exists only as text in this sentence and must be kept in step with the
    // decoder's limit.
    case DecodeRefusal::TargetTooLarge: return "the target is larger than the decoder's limit of 64 MiB";
    case DecodeRefusal::TargetBeyondPlannedSize: return "a window goes past the target's planned size";
    case DecodeRefusal::CompressedSections: return "a window's sections are compressed, which is not supported";
    case DecodeRefusal::WindowLengthMismatch: return "a window's length does not match its sections";
    case DecodeRefusal::EarlierTargetUnreadable: return "target bytes written earlier could not be read back";
    case DecodeRefusal::BadInstructions:
        return "a window's instructions, addresses and data do not agree with its target";
    case DecodeRefusal::ChecksumMismatch:
        return "a window's checksum does not match what was decoded: the delta was made from another source";
    case DecodeRefusal::EndsInsideAWindow: return "the delta ends inside its header or a window";
    case DecodeRefusal::OutOfMemory: return "not enough memory to decode";
    }
    // The switch has no default, so a compiler can warn of an enumerator without a case; this line
    // answers any value outside the listed ones.
    return "an unknown refusal";
}

}  // namespace vcdiff
}  // namespace appatlas
