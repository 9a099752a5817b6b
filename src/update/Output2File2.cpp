#include "update/Output2File2.h"

#include "platform/Win32Error.h"

namespace appatlas {

Output2File2& Output2File2::append(const char* s, size_t n)
{
    Write(s, n);
    return *this;
}

void Output2File2::push_back(char c)
{
    Write(&c, 1);
}

size_t Output2File2::size() const
{
    const DWORD position = SetFilePointer(file_, 0, nullptr, FILE_CURRENT);
    return position == INVALID_SET_FILE_POINTER ? 0 : position;
}

bool Output2File2::ReadBack(size_t offset, uint8_t* into, size_t count)
{
    if (FAILED(writeResult_)) return false;
    const DWORD end = SetFilePointer(file_, 0, nullptr, FILE_CURRENT);
    if (end == INVALID_SET_FILE_POINTER || offset > end || count > end - offset) return false;
    if (SetFilePointer(file_, LONG(offset), nullptr, FILE_BEGIN) != offset) return false;
    DWORD read = 0;
    const BOOL ok = ReadFile(file_, into, DWORD(count), &read, nullptr);
    // The next write must land after the last, whatever the read did.
    if (SetFilePointer(file_, LONG(end), nullptr, FILE_BEGIN) != end) {
        writeResult_ = HresultFromLastError();
        return false;
    }
    return ok && read == count;
}

void Output2File2::Write(const char* s, size_t n)
{
    // Past a failure the file no longer holds the target as handed over;
    // writing on would only fill the volume further.
    if (FAILED(writeResult_)) return;
    DWORD written = 0;
    if (!write_(file_, s, DWORD(n), &written, nullptr))
        writeResult_ = HresultFromLastError();
    else if (written != n)
        writeResult_ = HresultFromWin32Error(ERROR_DISK_FULL);
}

}  // namespace appatlas
