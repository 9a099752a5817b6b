#pragma once
#include "platform/UniqueResource.h"

#include <string>

namespace appatlas {

// Serialises the updates of one data file across threads and processes,
// from the creation of the new file to its move into place: a second
// updater that finds the lock taken does not wait, it is told that the file
// is in use, as it would be by the new file's sharing mode.
class UpdateLock {
public:
    explicit UpdateLock(const std::wstring& dataPath);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    // S_OK when this object holds the lock, the sharing error when another
    // updater does, or the error that kept the lock from being made.
    HRESULT Result() const { return result_; }

private:
    // The lock's name for a data file path: one per file, whatever the
    // letter case of its path.
    static std::wstring NameFor(const std::wstring& dataPath);

    UniqueHandle mutex_;
    HRESULT result_;
};

}  // namespace appatlas
