#include "identify/SignerNameCache.h"

namespace appatlas {

namespace {

// A namespace-scope object, so it exists from module load to unload rather
// than from first use.
SignerNameCache g_signerNames;

}  // namespace

bool SignerNameCache::Find(const std::wstring& path, const FileIdentity& identity, std::wstring& name)
{
    CriticalSectionLock lock(lock_);
    const auto found = byPath_.find(path);
    if (found == byPath_.end()) return false;
    const Recency::iterator entry = found->second;
    if (entry->Identity != identity) {
        // Another file now, or none: the answer was for its predecessor.
        byPath_.erase(found);
        recency_.erase(entry);
        return false;
    }
    recency_.splice(recency_.begin(), recency_, entry);
    name = entry->Name;
    return true;
}

void SignerNameCache::Store(const std::wstring& path, const FileIdentity& identity, const std::wstring& name)
{
    if (capacity_ == 0) return;
    CriticalSectionLock lock(lock_);
    const auto found = byPath_.find(path);
    if (found != byPath_.end()) {
        const Recency::iterator entry = found->second;
        entry->Identity = identity;
        entry->Name = name;
        recency_.splice(recency_.begin(), recency_, entry);
        return;
    }
    if (recency_.size() == capacity_) {
        byPath_.erase(recency_.back().Path);
        recency_.pop_back();
    }
    recency_.push_front(Entry{path, identity, name});
    byPath_.emplace(recency_.front().Path, recency_.begin());
}

size_t SignerNameCache::Size()
{
    CriticalSectionLock lock(lock_);
    return recency_.size();
}

SignerNameCache& TheSignerNameCache()
{
    return g_signerNames;
}

}  // namespace appatlas
