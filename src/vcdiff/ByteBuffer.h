// A growable byte array that, unlike std::vector, does not zero what it
// reserves: every byte is written before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace appatlas {
namespace vcdiff {

class ByteBuffer {
public:
    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Ensures room for capacity bytes; grows at least geometrically so that
    // repeated small appends stay linear overall. May move the bytes.
    void Reserve(size_t capacity);
    void Append(const uint8_t* bytes, size_t count);
    // Adds count bytes, left for the caller to fill, and gives their place.
    uint8_t* Extend(size_t count);
    // Drops the first count bytes, keeping the rest.
    void Consume(size_t count);
    void Clear() { size_ = 0; }
    // Gives the memory back as well.
    void Release();

private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    // malloc'd: no constructor runs over bytes about to be overwritten.
    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace vcdiff
}  // namespace appatlas
