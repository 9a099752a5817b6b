#pragma once
#include <memory>
#include <string_view>
#include <vector>

namespace appatlas {

// Wide texts stored end to end in large blocks, so that a library's hundreds
// of thousands of short texts cost neither a heap block each nor a string
// object each. A block never moves: the views handed out stay valid until
// Clear or the pool's end.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    std::wstring_view Add(std::wstring_view text);

    // The UTF-8 text converted as Utf8ToWideOrEmpty converts it; null and
    // text that does not convert give an empty view.
    std::wstring_view AddUtf8(const char* text);

    // The same as Add and AddUtf8, with A-Z folded to a-z.
    std::wstring_view AddFolded(std::wstring_view text);
    std::wstring_view AddFoldedUtf8(const char* text);

    void Clear();

private:
    // Room for length characters at the end of the current block.
    wchar_t* Reserve(size_t length);

    std::vector<std::unique_ptr<wchar_t[]>> blocks_;
    size_t used_ = 0;      // characters used in the last block
    size_t capacity_ = 0;  // characters in the last block
};

}  // namespace appatlas
