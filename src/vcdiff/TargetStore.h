// The target decoded so far, which VCD_TARGET windows may copy from. It is
// kept in blocks that never move: growing it never copies decoded bytes
// (a reallocation's copy costs as much as decoding them), and a window,
// once placed, stays contiguous where it is. When the bytes can be had
// elsewhere (the sink keeps them), the store may forget them and place the
// next windows in memory it has already touched: fresh pages cost more than
// decoding into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vcdiff/ByteBuffer.h"

namespace appatlas {
namespace vcdiff {

class TargetStore {
public:
    // Room for a window of length bytes right after the stored ones,
    // contiguous; ceiling bounds the whole store, beyond which no room is
    // set aside ahead. Throws std::bad_alloc.
    uint8_t* PlaceWindow(size_t length, size_t ceiling);
    // The placed window is decoded: it becomes part of the store.
    void CommitWindow(size_t length);

    // Drops every committed byte; the last block stays, for the next
    // windows to reuse from its start. Only between windows.
    void Forget();

    size_t size() const { return size_; }
    // Offsets below this are no longer held.
    size_t Forgotten() const { return forgotten_; }

    // The bytes from offset (not forgotten) on that lie together in one
    // block, ending no later than end; *length gets their count. Offsets
    // beyond size() reach into the window being decoded.
    const uint8_t* Piece(size_t offset, size_t end, size_t* length) const;

    // The stored bytes [offset, offset + length) (not forgotten) in one
    // piece: in place when one block holds them, else gathered into scratch.
    const uint8_t* Contiguous(size_t offset, size_t length, ByteBuffer* scratch) const;

private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    struct Block {
        std::unique_ptr<uint8_t, Free> bytes;
        size_t start;  // target offset of its first byte
        size_t used;   // bytes of committed windows
        size_t capacity;
    };

    const Block& BlockAt(size_t offset) const;

    std::vector<Block> blocks_;
    size_t size_ = 0;
    size_t forgotten_ = 0;
};

}  // namespace vcdiff
}  // namespace appatlas
