#include "identify/DirectoryKeys.h"

#include "environment/TextUtils.h"
#include "platform/AsciiFold.h"

namespace appatlas {

namespace {

// Whether two texts of the same length are equal ignoring the case of A-Z;
// inline, as the matcher compares for every candidate of every query.
inline bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

}  // namespace

DirectoryKeys::DirectoryKeys(std::wstring_view path)
{
    // The components from the last one backwards: the keys need the three
    // last ones and whether a fourth precedes them, so the walk stops there.
    std::wstring_view last[3];  // the file, its holder, the holder's parent
    int count = 0;
    size_t end = path.size();
    while (count < 3) {
        size_t start = end;
        while (start > 0 && path[start - 1] != L'\\') --start;
        const std::wstring_view token = TrimSpaces(path.substr(start, end - start));
        if (!token.empty()) last[count++] = token;
        if (start == 0) break;
        end = start - 1;
    }
    if (count < 3) return;
    holder_ = last[1];
    // A fourth component exists when anything but separators and spaces
    // precedes the third: its first such character settles it.
    for (size_t at = size_t(last[2].data() - path.data()); at > 0; --at)
        if (path[at - 1] != L'\\' && path[at - 1] != L' ') {
            parent_ = last[2];
            return;
        }
}

bool DirectoryKeys::Matches(std::wstring_view pathText) const
{
    // The keys' components hold no backslash, so a text equal to the
    // one-level key has none either, and one equal to parent\holder has its
    // first at parent's length. The lengths decide first: most candidates'
    // texts are never read.
    if (pathText.size() == holder_.size()) return SameIgnoringAsciiCase(pathText, holder_);

    // With three components the two-level key is the single name T[1],
    // which no text holding a backslash can equal; with fewer it is empty.
    const size_t slash = parent_.size();
    if (parent_.empty() || pathText.size() != slash + 1 + holder_.size() || pathText[slash] != L'\\') return false;
    return SameIgnoringAsciiCase(pathText.substr(0, slash), parent_) &&
        SameIgnoringAsciiCase(pathText.substr(slash + 1), holder_);
}

}  // namespace appatlas
