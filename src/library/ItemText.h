#pragma once
#include <string>
#include <string_view>

namespace appatlas {

// A text of a library item: a view into the store's text pool, which lives
// as long as the store. It reads as a string_view; a std::wstring of it is a
// copy, so it is made only where a caller asks for one by name.
class ItemText : public std::wstring_view {
public:
    using std::wstring_view::basic_string_view;
    ItemText() = default;
    ItemText(std::wstring_view text) : std::wstring_view(text) {}

    explicit operator std::wstring() const { return std::wstring(data(), size()); }

    friend std::wstring operator+(const std::wstring& a, const ItemText& b) { return a + std::wstring(b); }
    friend std::wstring operator+(const wchar_t* a, const ItemText& b) { return a + std::wstring(b); }
    friend std::wstring operator+(const ItemText& a, const std::wstring& b) { return std::wstring(a) + b; }
    friend std::wstring operator+(const ItemText& a, const wchar_t* b) { return std::wstring(a) + b; }
};

}  // namespace appatlas
