#include "vcdiff/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace appatlas {
namespace vcdiff {

void ByteBuffer::Free::operator()(uint8_t* p) const
{
    std::free(p);
}

void ByteBuffer::Reserve(size_t capacity)
{
    if (capacity <= capacity_) return;
    size_t grown = capacity_ + capacity_ / 2;
    if (grown < capacity) grown = capacity;
    // A fresh block and a copy of only the bytes in use: realloc would copy
    // the whole old block, and some C runtimes do that a byte at a time.
    std::unique_ptr<uint8_t, Free> bigger(static_cast<uint8_t*>(std::malloc(grown)));
    if (!bigger) throw std::bad_alloc();
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = grown;
}

void ByteBuffer::Append(const uint8_t* bytes, size_t count)
{
    if (count == 0) return;
    Reserve(size_ + count);
    std::memcpy(data_.get() + size_, bytes, count);
    size_ += count;
}

uint8_t* ByteBuffer::Extend(size_t count)
{
    Reserve(size_ + count);
    uint8_t* place = data_.get() + size_;
    size_ += count;
    return place;
}

void ByteBuffer::Consume(size_t count)
{
    if (count >= size_) {
        size_ = 0;
        return;
    }
    std::memmove(data_.get(), data_.get() + count, size_ - count);
    size_ -= count;
}

void ByteBuffer::Release()
{
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

}  // namespace vcdiff
}  // namespace appatlas
