#pragma once

namespace appatlas {

// The module's only case folding: the ASCII capitals A-Z become a-z, every
// other code unit stays as it is, whatever the system's locale says.
inline wchar_t FoldAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

inline char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace appatlas
