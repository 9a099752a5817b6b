#include "identify/DirectoryKeys.h"

#include "environment/TextUtils.h"

namespace appatlas {

namespace {

// A plain loop: the library's search calls out per character, and the
// matcher looks at every candidate's text on every query.
size_t FindBackslash(std::wstring_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == L'\\') return i;
    return std::wstring_view::npos;
}

}  // namespace

DirectoryKeys::DirectoryKeys(std::wstring_view path)
{
    // The components from the last one backwards: the keys need the three
    // last ones and whether a fourth precedes them, so the walk stops there.
    std::wstring_view last[3];  // the file, its holder, the holder's parent
    int count = 0;
    size_t end = path.size();
    while (count < 4) {
        size_t start = end;
        while (start > 0 && path[start - 1] != L'\\') --start;
        const std::wstring_view token = TrimSpaces(path.substr(start, end - start));
        if (!token.empty()) {
            if (count < 3) last[count] = token;
            ++count;
        }
        if (start == 0) break;
        end = start - 1;
    }
    if (count >= 3) holder_ = last[1];
    if (count >= 4) parent_ = last[2];
}

bool DirectoryKeys::Matches(std::wstring_view pathText) const
{
    const size_t slash = FindBackslash(pathText);
    if (slash == std::wstring_view::npos) return EqualsIgnoreAsciiCase(pathText, holder_);

    // With three components the two-level key is the single name T[1],
    // which no text holding a backslash can equal; with fewer it is empty.
    if (parent_.empty()) return false;
    return slash == parent_.size() && EqualsIgnoreAsciiCase(pathText.substr(0, slash), parent_) &&
        EqualsIgnoreAsciiCase(pathText.substr(slash + 1), holder_);
}

}  // namespace appatlas
