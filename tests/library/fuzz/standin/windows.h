// A native stand-in for the few platform calls that the data file container
// and the document reader make, so that they build and run under libFuzzer
// on Linux: files are read from memory, UTF-8 is decoded here.
#pragma once
#include <stddef.h>
#include <stdint.h>

typedef void* HANDLE;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int BOOL;
typedef unsigned int UINT;
typedef const wchar_t* LPCWSTR;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 1u
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_BEGIN 0u
#define NO_ERROR 0u
#define ERROR_SHARING_VIOLATION 32u
#define CP_UTF8 65001u
#define MEM_COMMIT 0x1000u
#define MEM_RESERVE 0x2000u
#define MEM_RELEASE 0x8000u
#define PAGE_READWRITE 0x04u

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security, DWORD creation, DWORD flags,
                   HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);
DWORD GetFileSize(HANDLE file, DWORD* high);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
void SetLastError(DWORD error);
DWORD GetLastError();
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, wchar_t* out, int capacity);

// The momentary-refusal retry's clock; the stand-in's files never refuse.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// What the parse arena needs: reserved and committed memory, the thread's
// identity, and interlocked updates of its shared state.
void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD protect);
BOOL VirtualFree(void* address, size_t size, DWORD type);
DWORD GetCurrentThreadId();
void* NtCurrentTeb();
LONG InterlockedCompareExchange(volatile LONG* target, LONG value, LONG comparand);
LONG InterlockedExchange(volatile LONG* target, LONG value);
void* InterlockedExchangePointer(void* volatile* target, void* value);

// Named by the shared handle owners, never called by the reader: declared
// only, so that a call would fail to link rather than pretend.
typedef struct HKEY__* HKEY;
BOOL FindClose(HANDLE find);
LONG RegCloseKey(HKEY key);
void* LocalFree(void* memory);

// The fuzzer's file: the bytes that CreateFileW opens, whatever the path.
void StandInSetFile(const uint8_t* data, size_t size);
// Open handles, to check that every path closes what it opened.
int StandInOpenHandles();
