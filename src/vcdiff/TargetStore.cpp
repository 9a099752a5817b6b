#include "vcdiff/TargetStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace appatlas {
namespace vcdiff {
namespace {

// Blocks grow with the target, so a target of many small windows takes few
// blocks, but no larger than this ahead of what the windows need.
constexpr size_t kMinBlock = 64u << 10;
constexpr size_t kMaxBlock = 8u << 20;

}  // namespace

void TargetStore::Free::operator()(uint8_t* p) const
{
    std::free(p);
}

uint8_t* TargetStore::PlaceWindow(size_t length, size_t ceiling)
{
    if (!blocks_.empty()) {
        Block& last = blocks_.back();
        if (last.capacity - last.used >= length) return last.bytes.get() + last.used;
        // A forgotten block too small for this window holds nothing.
        if (last.used == 0) blocks_.pop_back();
    }
    const size_t room = ceiling > size_ ? ceiling - size_ : 0;
    const size_t ahead = std::min(std::min(std::max(size_, kMinBlock), kMaxBlock), room);
    const size_t capacity = std::max(ahead, length);
    // Room for one more block first, so that a failure leaks nothing.
    blocks_.reserve(blocks_.size() + 1);
    void* bytes = std::malloc(capacity == 0 ? 1 : capacity);
    if (!bytes) throw std::bad_alloc();
    blocks_.push_back(Block{std::unique_ptr<uint8_t, Free>(static_cast<uint8_t*>(bytes)), size_, 0, capacity});
    return blocks_.back().bytes.get();
}

void TargetStore::CommitWindow(size_t length)
{
    if (length == 0) return;
    blocks_.back().used += length;
    size_ += length;
}

void TargetStore::Forget()
{
    if (blocks_.empty()) return;
    blocks_.erase(blocks_.begin(), blocks_.end() - 1);
    blocks_.back().start = size_;
    blocks_.back().used = 0;
    forgotten_ = size_;
}

const TargetStore::Block& TargetStore::BlockAt(size_t offset) const
{
    // The last block whose start is at or before offset; the window being
    // decoded lies in the last block.
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), offset,
                                  [](size_t value, const Block& block) { return value < block.start; });
    return *(after - 1);
}

const uint8_t* TargetStore::Piece(size_t offset, size_t end, size_t* length) const
{
    const Block& block = BlockAt(offset);
    const size_t blockEnd = &block == &blocks_.back() ? block.start + block.capacity : block.start + block.used;
    *length = std::min(end, blockEnd) - offset;
    return block.bytes.get() + (offset - block.start);
}

const uint8_t* TargetStore::Contiguous(size_t offset, size_t length, ByteBuffer* scratch) const
{
    if (length == 0) return nullptr;
    const Block& first = BlockAt(offset);
    if (offset + length <= first.start + first.used) return first.bytes.get() + (offset - first.start);
    scratch->Clear();
    scratch->Reserve(length);
    for (size_t at = offset, end = offset + length; at < end;) {
        size_t n;
        const uint8_t* piece = Piece(at, end, &n);
        scratch->Append(piece, n);
        at += n;
    }
    return scratch->data();
}

}  // namespace vcdiff
}  // namespace appatlas
