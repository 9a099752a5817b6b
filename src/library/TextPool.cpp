#include "library/TextPool.h"

#include "environment/TextUtils.h"
#include "platform/AsciiFold.h"

#include <algorithm>
#include <cstring>

namespace appatlas {

namespace {
// Blocks double from a small first one, so a small library holds little;
// from a few hundred KiB on the allocator serves each from pages of its own,
// which it returns whole when the pool goes.
const size_t kFirstBlockCharacters = 2048;
const size_t kLargestBlockCharacters = 512 * 1024;
}  // namespace

wchar_t* TextPool::Reserve(size_t length)
{
    if (capacity_ - used_ < length) {
        const size_t next = std::min(kLargestBlockCharacters, std::max(kFirstBlockCharacters, capacity_ * 2));
        const size_t size = std::max(next, length);
        blocks_.emplace_back(new wchar_t[size]);
        used_ = 0;
        capacity_ = size;
    }
    wchar_t* at = blocks_.back().get() + used_;
    used_ += length;
    return at;
}

std::wstring_view TextPool::Add(std::wstring_view text)
{
    if (text.empty()) return std::wstring_view();
    wchar_t* at = Reserve(text.size());
    std::memcpy(at, text.data(), text.size() * sizeof(wchar_t));
    return std::wstring_view(at, text.size());
}

std::wstring_view TextPool::AddUtf8(const char* text)
{
    if (text == nullptr || *text == '\0') return std::wstring_view();
    // ASCII, what library texts mostly are, widens one to one in place.
    const char* end = text;
    while (*end > 0) ++end;
    if (*end != '\0') return Add(Utf8ToWideOrEmpty(text));
    const size_t length = size_t(end - text);
    wchar_t* at = Reserve(length);
    for (size_t i = 0; i < length; ++i) at[i] = wchar_t(static_cast<unsigned char>(text[i]));
    return std::wstring_view(at, length);
}

namespace {
// A copy the pool has just made, so it is folded where it lies.
std::wstring_view FoldedInPlace(std::wstring_view added)
{
    wchar_t* const at = const_cast<wchar_t*>(added.data());
    for (size_t i = 0; i < added.size(); ++i) at[i] = FoldAscii(at[i]);
    return added;
}
}  // namespace

std::wstring_view TextPool::AddFolded(std::wstring_view text)
{
    return FoldedInPlace(Add(text));
}

std::wstring_view TextPool::AddFoldedUtf8(const char* text)
{
    return FoldedInPlace(AddUtf8(text));
}

void TextPool::Clear()
{
    blocks_.clear();
    used_ = 0;
    capacity_ = 0;
}

}  // namespace appatlas
