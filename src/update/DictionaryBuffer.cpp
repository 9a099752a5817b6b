/*
 * Holds a delta's source bytes: Allocate picks inline or heap storage and sets the size only once
 * storage exists, then ReadFrom fills all of it in one read.
 */
#include "update/DictionaryBuffer.h"

#include "platform/Win32Error.h"

#include <new>

namespace appatlas {

DictionaryBuffer::~DictionaryBuffer()
{
    if (onHeap_) delete[] data_;
}

void DictionaryBuffer::Allocate(uint32_t size)
{
    if (size == 0) return;
    if (size <= kInlineSize) {
        data_ = inline_;
    } else {
        data_ = new (std::nothrow) char[size];
        // size_ stays 0 here, which LoadSource reports as E_OUTOFMEMORY.
        if (data_ == nullptr) return;
        onHeap_ = true;
    }
    size_ = size;
}

HRESULT DictionaryBuffer::ReadFrom(HANDLE file)
{
    DWORD read = 0;
    if (!ReadFile(file, data_, size_, &read, nullptr)) return HresultFromLastError();
    if (read != size_) return HresultFromWin32Error(ERROR_HANDLE_EOF);
    return S_OK;
}

}  // namespace appatlas
