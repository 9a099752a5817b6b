#pragma once
#include <string>
#include <string_view>

namespace appatlas {

// A text between double quotes, as the text output shows the library's
// names and descriptions.
inline std::wstring Quoted(std::wstring_view text)
{
    std::wstring quoted;
    quoted.reserve(text.size() + 2);
    return quoted.append(1, L'"').append(text).append(1, L'"');
}

}  // namespace appatlas
