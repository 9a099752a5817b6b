#include "identify/DirectoryKeys.h"

#include "environment/TextUtils.h"

DirectoryKeys::DirectoryKeys(std::wstring_view path)
{
    // The last three components, newest last, and how many there are (up
    // to four is all the keys need to know).
    std::wstring_view last[3];
    int count = 0;
    const std::wstring_view text = path;
    size_t position = 0;
    for (;;) {
        const size_t found = text.find(L'\\', position);
        const size_t end = found == std::wstring_view::npos ? text.size() : found;
        const std::wstring_view token = TrimSpaces(text.substr(position, end - position));
        if (!token.empty()) {
            last[0] = last[1];
            last[1] = last[2];
            last[2] = token;
            if (count < 4) ++count;
        }
        if (found == std::wstring_view::npos) break;
        position = found + 1;
    }
    if (count >= 3) holder_ = last[1];
    if (count >= 4) parent_ = last[0];
}

bool DirectoryKeys::Matches(std::wstring_view pathText) const
{
    const size_t slash = pathText.find(L'\\');
    if (slash == std::wstring_view::npos) return EqualsIgnoreAsciiCase(pathText, holder_);

    // With three components the two-level key is the single name T[1],
    // which no text holding a backslash can equal; with fewer it is empty.
    if (parent_.empty()) return false;
    return slash == parent_.size() && EqualsIgnoreAsciiCase(pathText.substr(0, slash), parent_) &&
           EqualsIgnoreAsciiCase(pathText.substr(slash + 1), holder_);
}
