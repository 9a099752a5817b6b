#include "library/LineEnds.h"

#include <cstring>

namespace appatlas {

size_t NormaliseLineEnds(char* text, size_t length)
{
    const size_t end = strnlen(text, length);
    const void* cr = std::memchr(text, '\r', end);
    if (cr == nullptr) {
        text[end] = '\0';
        return end;
    }
    // One pass from the first CR on, byte by byte: a library has a line end
    // every few dozen bytes, too often for a call per line to pay.
    size_t to = size_t(static_cast<const char*>(cr) - text);
    for (size_t from = to; from < end; ++from) {
        const char c = text[from];
        if (c == '\r') {
            text[to++] = '\n';
            if (from + 1 < end && text[from + 1] == '\n') ++from;
        } else {
            text[to++] = c;
        }
    }
    text[to] = '\0';
    return to;
}

}  // namespace appatlas
