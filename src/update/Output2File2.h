#pragma once
#include "vcdiff/OutputReadBack.h"
#include "vcdiff/OutputStringInterface.h"

#include <windows.h>

namespace appatlas {

// Streams decoded bytes straight into an open file, one write per call and
// no buffer of its own. The handle belongs to the caller. The interface has
// no way to report a failed write, so the first one is kept for the caller
// to collect after decoding, and nothing more is written after it. A write
// that comes back short means the volume is full. The file (opened with
// read access too) gives the bytes back when a later window copies from
// them, so the decoder need not hold the whole target.
class Output2File2 : public open_vcdiff::OutputStringInterface, public vcdiff::OutputReadBack {
public:
    // How bytes reach the file: WriteFile, or a test's stand-in for a
    // volume that fills up.
    using WriteFunction = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);

    explicit Output2File2(const HANDLE& file, WriteFunction write = ::WriteFile) : file_(file), write_(write) {}

    Output2File2& append(const char* s, size_t n) override;
    void clear() override {}
    void push_back(char c) override;
    void ReserveAdditionalBytes(size_t) override {}
    // Bytes written so far: the low 32 bits of the file position, 0 when it
    // cannot be read.
    size_t size() const override;

    // Reads back what was written, from the file's start, and leaves the
    // position where the next write goes. Nothing after a failed write.
    bool ReadBack(size_t offset, uint8_t* into, size_t count) override;

    // S_OK, or the HRESULT of the first write that failed (0x80070070,
    // ERROR_DISK_FULL, for one that came back short).
    HRESULT WriteResult() const { return writeResult_; }

private:
    void Write(const char* s, size_t n);

    const HANDLE& file_;
    const WriteFunction write_;
    HRESULT writeResult_ = S_OK;
};

}  // namespace appatlas
