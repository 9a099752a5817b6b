#pragma once
#include <cstddef>

namespace appatlas {

// The memory of the records handed to hosts. A host mostly releases a
// record soon after its query, so a few released blocks are kept for the
// next record instead of going back to the heap, which under Wine costs a
// lock and a search on every call. Blocks come from the process heap; any
// thread may take or return one, and a block may be returned long after the
// query object that took it is gone. What is kept is bounded: at most
// kKeptBlocks blocks of kBlockBytes; a larger block, or one beyond that
// count, goes back to the heap.
namespace RecordBlockCache {

const size_t kBlockBytes = 1024;
const long kKeptBlocks = 32;

// At least bytes of memory aligned for any record; throws std::bad_alloc.
void* Take(size_t bytes);
// Releases what Take gave; null is ignored.
void Return(void* block) noexcept;
// How many released blocks are kept now, for tests.
long Kept() noexcept;

}  // namespace RecordBlockCache

}  // namespace appatlas
