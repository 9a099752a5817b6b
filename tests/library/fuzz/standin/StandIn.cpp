#include "windows.h"

#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

// One open handle: the shared bytes and a read position of its own, so two handles on the same
// buffer read independently.
struct File {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// The buffer that every later CreateFileW hands out; it is not copied, so it must outlive the
// handles opened on it.
const uint8_t* fileData = nullptr;
size_t fileSize = 0;
// Raised by each open and lowered by each close; zero after a run means every path closed what it
// opened.
int openHandles = 0;
// Kept for the whole process rather than per thread.
DWORD lastError = 0;

}  // namespace

void StandInSetFile(const uint8_t* data, size_t size)
{
    fileData = data;
    fileSize = size;
}

int StandInOpenHandles()
{
    return openHandles;
}

HANDLE CreateFileW(LPCWSTR, DWORD, DWORD, void*, DWORD, DWORD, HANDLE)
{
    // Every open succeeds, whatever the path or flags, so INVALID_HANDLE_VALUE is never returned.
    File* file = new File;
    file->data = fileData;
    file->size = fileSize;
    ++openHandles;
    return file;
}

BOOL CloseHandle(HANDLE handle)
{
    delete static_cast<File*>(handle);
    --openHandles;
    return 1;
}

DWORD GetFileSize(HANDLE handle, DWORD* high)
{
    const File* file = static_cast<File*>(handle);
    // The size is split into halves, e.g. 0x100000010 gives a high half of 1 and a returned low
    // half of 0x10.
    if (high != nullptr) *high = DWORD(uint64_t(file->size) >> 32);
    return DWORD(file->size);
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, void*)
{
    File* file = static_cast<File*>(handle);
    // After a seek past the end, available is 0 rather than wrapping, so ReadFile returns 1 with
    // *read set to 0, as at end of file.
    const size_t available = file->position < file->size ? file->size - file->position : 0;
    const size_t n = count < available ? count : available;
    if (n != 0) memcpy(buffer, file->data + file->position, n);
    file->position += n;
    *read = DWORD(n);
    return 1;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* high, DWORD)
{
    File* file = static_cast<File*>(handle);
    // The move method is ignored and every seek is from the start; distance is taken as unsigned,
    // so -1 with a null high gives position 0xFFFFFFFF.
    const uint64_t position = (uint64_t(high != nullptr ? uint32_t(*high) : 0) << 32) | uint32_t(distance);
    file->position = size_t(position);
    return DWORD(position);
}

void SetLastError(DWORD error)
{
    lastError = error;
}

DWORD GetLastError()
{
    return lastError;
}

// UTF-8 to UTF-16 code units; malformed sequences become U+FFFD. A length of
// -1 converts up to and with the terminating zero.
int MultiByteToWideChar(UINT, DWORD, const char* text, int length, wchar_t* out, int capacity)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const size_t n = length < 0 ? strlen(text) + 1 : size_t(length);
    int written = 0;
    // put counts every unit even when out is null or full, so a call with a null out returns the
    // number of units needed.
    auto put = [&](uint32_t unit) {
        if (out != nullptr && written < capacity) out[written] = wchar_t(unit);
        ++written;
    };
    for (size_t i = 0; i < n;) {
        const uint8_t lead = p[i];
        // An extra of 4 marks bytes that cannot begin a sequence: continuation bytes, the overlong
        // leads 0xC0 and 0xC1, and 0xF5 and above.
        size_t extra = lead < 0x80        ? 0
            : lead >= 0xC2 && lead < 0xE0 ? 1
            : lead >= 0xE0 && lead < 0xF0 ? 2
            : lead >= 0xF0 && lead < 0xF5 ? 3
                                          : 4;
        uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // A sequence cut off by the end of the input is invalid.
        bool valid = extra < 4 && i + extra < n;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (p[i + k] & 0x3F);
        }
        // This rejects overlong and surrogate three-byte forms and out-of-range four-byte forms;
        // e.g. E0 80 80 decodes to 0, which is below 0x800.
        if (valid &&
            ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code < 0xE000))) ||
             (extra == 3 && (code < 0x10000 || code > 0x10FFFF))))
            valid = false;
        // Only the lead byte is skipped, so the bytes after it are read again as leads; e.g. E2 41
        // gives U+FFFD and then 'A'.
        if (!valid) {
            put(0xFFFD);
            ++i;
            continue;
        }
        // For U+1F600, subtracting 0x10000 gives 0xF600, which splits into the high unit D83D and
        // the low unit DE00.
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
        i += extra + 1;
    }
    // When out is too small, as much as fits is written and 0 is returned.
    if (out != nullptr && written > capacity) return 0;
    return written;
}

DWORD GetTickCount()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The value is milliseconds cut to 32 bits, so it wraps like the platform's tick count.
    return DWORD(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

void Sleep(DWORD milliseconds)
{
    usleep(useconds_t(milliseconds) * 1000);
}

// Reserving maps the range inaccessible; committing opens part of it; the
// size of a range is kept in front of it for the release.
void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD)
{
    // A commit only makes read-write a part of a range reserved here; the requested protection is
    // ignored.
    if (type == MEM_COMMIT) return mprotect(address, size, PROT_READ | PROT_WRITE) == 0 ? address : nullptr;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // One extra page is mapped in front and made writable to hold the mapping's total length,
    // which VirtualFree reads back; the rest stays inaccessible until committed.
    void* mapped = mmap(nullptr, size + page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    if (mprotect(mapped, page, PROT_READ | PROT_WRITE) != 0) return nullptr;
    *static_cast<size_t*>(mapped) = size + page;
    return static_cast<char*>(mapped) + page;
}

BOOL VirtualFree(void* address, size_t, DWORD)
{
    // The header page just before the address is found, and the whole mapping is unmapped whatever
    // size or type is passed.
    char* mapped = static_cast<char*>(address) - size_t(sysconf(_SC_PAGESIZE));
    return munmap(mapped, *reinterpret_cast<size_t*>(mapped)) == 0;
}

namespace {
// Each thread's copy has its own address, which serves as the per-thread block identity.
thread_local char threadBlock;
std::atomic<DWORD> nextThreadId{1};
thread_local DWORD threadId = 0;
}  // namespace

DWORD GetCurrentThreadId()
{
    // Ids are handed out on each thread's first call, counting from 1, so 0 never names a thread.
    if (threadId == 0) threadId = nextThreadId++;
    return threadId;
}

void* NtCurrentTeb()
{
    return &threadBlock;
}

LONG InterlockedCompareExchange(volatile LONG* target, LONG value, LONG comparand)
{
    // The builtin takes the comparand before the new value, the reverse of the Windows order; both
    // return the previous value.
    return __sync_val_compare_and_swap(target, comparand, value);
}

LONG InterlockedExchange(volatile LONG* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

void* InterlockedExchangePointer(void* volatile* target, void* value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
