#pragma once
#include <windows.h>

namespace appatlas {

// Owns one platform resource and releases it on every exit path. Traits
// says what the resource is:
//   using Type;                       the handle type
//   static Type Empty();              the value that owns nothing
//   static bool IsValid(Type value);  whether value needs releasing
//   static void Close(Type value);    releases a valid value
template <class Traits> class UniqueResource {
public:
    using Type = typename Traits::Type;

    UniqueResource() = default;
    explicit UniqueResource(Type value) : value_(value) {}
    ~UniqueResource() { Reset(); }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Type Get() const { return value_; }
    bool Valid() const { return Traits::IsValid(value_); }
    // Gives up ownership without releasing.
    Type Release()
    {
        const Type value = value_;
        value_ = Traits::Empty();
        return value;
    }
    void Reset(Type value = Traits::Empty())
    {
        if (Valid()) Traits::Close(value_);
        value_ = value;
    }
    // For an API's out-parameter; releases what is owned first.
    Type* Receive()
    {
        Reset();
        return &value_;
    }

private:
    Type value_ = Traits::Empty();
};

// Traits of a resource whose failure value, and empty value, is null; the
// resource's traits add Close.
template <class T> struct NullEmptyTraits {
    using Type = T;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type value) { return value != nullptr; }
};

// A kernel handle. Empty is INVALID_HANDLE_VALUE, the failure value of
// CreateFileW; null, the failure value of most other creators, is not valid
// either.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Empty() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type value) { return value != INVALID_HANDLE_VALUE && value != nullptr; }
    static void Close(Type value) { CloseHandle(value); }
};

// A kernel handle (file, event, mutex, process), closed on every exit path.
using UniqueHandle = UniqueResource<KernelHandleTraits>;

// A directory search from FindFirstFileW, which fails with
// INVALID_HANDLE_VALUE and is closed with FindClose, not CloseHandle.
struct FindHandleTraits : KernelHandleTraits {
    static void Close(Type value) { FindClose(value); }
};
using UniqueFindHandle = UniqueResource<FindHandleTraits>;
// The same, named for an event where that is what it holds.
using UniqueEvent = UniqueResource<KernelHandleTraits>;

struct RegistryKeyTraits : NullEmptyTraits<HKEY> {
    static void Close(Type value) { RegCloseKey(value); }
};
using UniqueRegKey = UniqueResource<RegistryKeyTraits>;

// Memory the system allocated with LocalAlloc for the caller (security
// descriptors, for one).
struct LocalMemoryTraits : NullEmptyTraits<void*> {
    static void Close(Type value) { LocalFree(value); }
};
using UniqueLocalMemory = UniqueResource<LocalMemoryTraits>;

}  // namespace appatlas
