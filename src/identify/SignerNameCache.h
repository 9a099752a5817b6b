#pragma once
#include "identify/FileIdentity.h"
#include "platform/CriticalSection.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace appatlas {

// Signer names found per path, exactly as the caller spelled the path, each
// with the identity of the file it was found for. Empty names are answers
// too. An answer is given only while the file under the path still has that
// identity, and at most Capacity answers are kept, the least recently used
// going first, so a host that asks about millions of paths holds no more
// than a bounded set. The lock is held only for a lookup or a store, never
// while a signature is verified.
class SignerNameCache {
public:
    static const size_t kDefaultCapacity = 4096;

    explicit SignerNameCache(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}
    SignerNameCache(const SignerNameCache&) = delete;
    SignerNameCache& operator=(const SignerNameCache&) = delete;

    // True with the stored name when path has an answer found for a file of
    // this identity. An answer for another identity is dropped.
    bool Find(const std::wstring& path, const FileIdentity& identity, std::wstring& name);
    // Stores name for path and identity, replacing what another thread
    // stored meanwhile.
    void Store(const std::wstring& path, const FileIdentity& identity, const std::wstring& name);

    size_t Size();
    size_t Capacity() const { return capacity_; }

private:
    struct Entry {
        std::wstring Path;
        FileIdentity Identity;
        std::wstring Name;
    };
    using Recency = std::list<Entry>;  // most recently used first

    const size_t capacity_;
    CriticalSection lock_;
    Recency recency_;
    // Keys are views of the entries' own paths: list nodes do not move.
    std::unordered_map<std::wstring_view, Recency::iterator> byPath_;
};

// The process-wide cache, built when the module is loaded and destroyed when
// it is unloaded.
SignerNameCache& TheSignerNameCache();

}  // namespace appatlas
