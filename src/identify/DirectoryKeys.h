#pragma once
#include <string>
#include <string_view>

namespace appatlas {

// The last directory names of an executable path, as the matcher compares
// them with Paths texts. The path is split at backslashes into components
// T[0..n-1], each without leading and trailing spaces, empty ones dropped
// (forward slashes do not split). The one-level key is T[n-2] when n >= 3;
// the two-level key is T[n-3]\T[n-2] when n >= 4 and T[1] when n == 3; both
// are empty otherwise. The keys are views into the path, which must outlive
// them; nothing is allocated.
class DirectoryKeys {
public:
    explicit DirectoryKeys(std::wstring_view path);

    // Whether a Paths text names the path's directory, ignoring the case of
    // A-Z: a text with a backslash against the two-level key, any other
    // against the one-level key.
    bool Matches(std::wstring_view pathText) const;

    // The name of the directory that holds the file (T[n-2]) and of its
    // parent (T[n-3]); empty when the path has too few components. A text
    // without a backslash matches when it equals the first, ignoring A-Z
    // case; a text with one when it equals parent\holder.
    std::wstring_view Holder() const { return holder_; }
    std::wstring_view Parent() const { return parent_; }

    // The keys as texts, for showing them: T[n-2], and T[n-3]\T[n-2] (T[1]
    // when n == 3).
    std::wstring OneLevel() const { return std::wstring(holder_); }
    std::wstring TwoLevel() const
    {
        return parent_.empty() ? std::wstring(holder_) : std::wstring(parent_) + L'\\' + std::wstring(holder_);
    }

private:
    std::wstring_view holder_;  // T[n-2], when n >= 3
    std::wstring_view parent_;  // T[n-3], when n >= 4
};

}  // namespace appatlas
