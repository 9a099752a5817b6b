#include "vcdiff/WindowEncoder.h"

#include <algorithm>

#include "vcdiff/Varint.h"

namespace appatlas {
namespace vcdiff {
namespace {

constexpr size_t kMinMatch = 4;
constexpr size_t kMinRun = 8;
// Keys are looked up this far on, until one has few occurrences; at most
// this many occurrences of the rarest are tried.
constexpr size_t kProbeReach = 64;
constexpr size_t kRareEnough = 16;
constexpr size_t kAllCandidates = 256;
constexpr size_t kNearProbes = 32;
constexpr size_t kNearAfter = 64;
constexpr size_t kNearBefore = 4;
constexpr size_t kTargetDepth = 16;
// A match this long is taken without looking for a better one.
constexpr size_t kGoodEnough = 1024;

}  // namespace

WindowEncoder::WindowEncoder(const uint8_t* source, size_t sourceLength, SourceIndex* sourceIndex,
                             TargetIndex* targetIndex, bool interleaved)
    : source_(source), sourceLength_(sourceLength), sourceIndex_(sourceIndex), targetIndex_(targetIndex),
      writer_(interleaved)
{
}

void WindowEncoder::Consider(Match* best, size_t origin, size_t i, size_t from, bool inSource)
{
    const uint8_t* base = inSource ? source_ : target_;
    if (i >= limit_) return;
    size_t limit = limit_ - i;
    if (inSource) limit = std::min(limit, sourceLength_ - from);
    size_t length = MatchLength(base + from, target_ + i, limit);
    if (length < kMinMatch) return;
    // Grow the match backwards over bytes not yet covered.
    size_t at = i;
    const size_t floor = inSource ? 0 : start_;
    while (at > literalStart_ && from > floor && target_[at - 1] == base[from - 1]) {
        --at;
        --from;
        ++length;
    }
    // Bytes between the origin and a match found further on stay ADDs.
    const size_t left = at > origin ? at - origin : 0;
    // A COPY costs at least an opcode and an address byte.
    if (static_cast<ptrdiff_t>(length) - static_cast<ptrdiff_t>(2 + left) <= best->value && best->length > 0 &&
        at + length > best->at)
        return;
    const uint64_t address = inSource ? from : from + windowBase_;
    const size_t cost = 1 + writer_.AddressCost(address, at + windowBase_) + (length > 18 ? VarintLength(length) : 0);
    const ptrdiff_t value = static_cast<ptrdiff_t>(length) - static_cast<ptrdiff_t>(cost + left);
    // Of two matches one after the other, the first is taken now and the
    // second found again when its turn comes; only overlapping ones compete.
    const bool after = best->length > 0 && at >= best->at + best->length;
    const bool before = best->length > 0 && at + length <= best->at;
    if (value > 0 && !after && (before || value > best->value)) {
        best->at = at;
        best->length = length;
        best->from = from;
        best->inSource = inSource;
        best->value = value;
    }
}

void WindowEncoder::ConsiderSource(Match* best, size_t i)
{
    // Where the file goes on as before, and where an insertion ends.
    const size_t expected = sourceEnd_ + (i - targetEnd_);
    if (expected < sourceLength_) Consider(best, i, i, expected, true);
    if (sourceEnd_ < sourceLength_ && sourceEnd_ != expected) Consider(best, i, i, sourceEnd_, true);
    if (!sourceIndex_ || best->length >= kGoodEnough) return;
    sourceIndex_->Build();
    // A common key says little about where a match is; a key further on
    // is often rarer, and its matches grow back to here. Every occurrence
    // of the rarest key is tried; of the first keys, the occurrences
    // nearest the previous COPY's end: after a deletion the source goes on
    // a little further on, and the ones just before cover a block moved
    // back.
    SourceIndex::Range rarest{nullptr, nullptr};
    size_t rarestProbe = 0;
    for (size_t probe = 0; probe < kProbeReach && best->length < kGoodEnough; probe += kKeyReach) {
        if (i + probe + kKeyReach > end_ || i + probe >= limit_) break;
        const SourceIndex::Range range = sourceIndex_->Find(target_ + i + probe);
        const size_t count = static_cast<size_t>(range.end - range.begin);
        if (probe == 0 || count < static_cast<size_t>(rarest.end - rarest.begin)) {
            rarest = range;
            rarestProbe = probe;
        }
        if (probe < kNearProbes && count > kNearBefore + kNearAfter) {
            const uint32_t* near = std::lower_bound(range.begin, range.end, static_cast<uint32_t>(sourceEnd_ + probe));
            const uint32_t* last = near + std::min<size_t>(kNearAfter, range.end - near);
            for (const uint32_t* p = near - std::min<size_t>(kNearBefore, near - range.begin); p != last; ++p)
                Consider(best, i, i + probe, *p, true);
        }
        if (count <= kRareEnough) break;
    }
    if (static_cast<size_t>(rarest.end - rarest.begin) <= kAllCandidates) {
        for (const uint32_t* p = rarest.begin; p != rarest.end && best->length < kGoodEnough; ++p)
            Consider(best, i, i + rarestProbe, *p, true);
    }
}

void WindowEncoder::IndexUpTo(size_t position)
{
    // Not before the window's first search: a window the source covers
    // whole needs no index.
    if (!targetIndexed_) {
        targetIndex_->Reset(start_);
        targetIndexed_ = true;
    }
    const size_t last = std::min(position, end_ >= kKeyReach ? end_ - kKeyReach + 1 : start_);
    for (; indexed_ < last; ++indexed_) targetIndex_->Insert(target_ + indexed_, indexed_);
    indexed_ = std::max(indexed_, position);
}

WindowEncoder::Match WindowEncoder::BestAt(size_t i)
{
    Match best;
    ConsiderSource(&best, i);
    if (best.length < kGoodEnough && i + kKeyReach <= end_) {
        IndexUpTo(i);
        // A gap's search may find positions indexed past it: skip them.
        size_t p = targetIndex_->First(target_ + i);
        while (p != TargetIndex::kNone && p >= i) p = targetIndex_->Next(p);
        for (size_t depth = 0; p != TargetIndex::kNone && depth < kTargetDepth; p = targetIndex_->Next(p), ++depth) {
            Consider(&best, i, i, p, false);
            if (best.length >= kGoodEnough) break;
        }
    }
    return best;
}

void WindowEncoder::Emit(const Match& match, size_t origin)
{
    CoverGap(origin, match.at);
    writer_.Add(target_ + literalStart_, match.at - literalStart_);
    const uint64_t address = match.inSource ? match.from : match.from + windowBase_;
    writer_.Copy(address, match.length, match.at + windowBase_);
    literalStart_ = match.at + match.length;
    if (match.inSource) {
        sourceEnd_ = match.from + match.length;
        targetEnd_ = literalStart_;
    }
}

void WindowEncoder::CoverGap(size_t from, size_t to)
{
    // The best match often starts a little after the bytes it leaves to an
    // ADD; shorter matches that end before it can still cover them. Bytes
    // before the search's origin had no match at all.
    limit_ = to;
    for (size_t i = std::max(from, literalStart_); i + kMinMatch <= to;) {
        Match match = BestAt(i);
        if (match.value <= 0) {
            ++i;
            continue;
        }
        writer_.Add(target_ + literalStart_, match.at - literalStart_);
        const uint64_t address = match.inSource ? match.from : match.from + windowBase_;
        writer_.Copy(address, match.length, match.at + windowBase_);
        literalStart_ = i = match.at + match.length;
    }
    limit_ = end_;
}

void WindowEncoder::Encode(const uint8_t* target, size_t start, size_t end)
{
    target_ = target;
    start_ = start;
    end_ = end;
    limit_ = end;
    // In 64 bits: a window may start past the source's end.
    windowBase_ = static_cast<uint64_t>(sourceLength_) - start;
    literalStart_ = start;
    indexed_ = start;
    targetIndexed_ = false;
    // A new window starts where the previous one left the source: windows
    // follow the source as the file does.
    targetEnd_ = start;

    size_t i = start;
    while (i + kMinMatch <= end) {
        const size_t origin = i;
        Match match = BestAt(i);
        if (match.value > 0) {
            // Lazy evaluation: one byte later may start a match that saves
            // more, even after the byte it leaves to an ADD.
            while (match.length < kGoodEnough && i + 1 + kMinMatch <= end) {
                Match next = BestAt(i + 1);
                if (next.at >= match.at + match.length || next.value - 1 <= match.value) break;
                ++i;
                match = next;
            }
            Emit(match, origin);
            i = literalStart_;
            continue;
        }

        size_t run = 1;
        while (i + run < end && target[i + run] == target[i]) ++run;
        if (run >= kMinRun) {
            writer_.Add(target + literalStart_, i - literalStart_);
            writer_.Run(target[i], run);
            i += run;
            literalStart_ = i;
            continue;
        }
        ++i;
    }
    writer_.Add(target + literalStart_, end - literalStart_);
}

}  // namespace vcdiff
}  // namespace appatlas
