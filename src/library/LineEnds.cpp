#include "library/LineEnds.h"

#include <cstring>

size_t NormaliseLineEnds(char* text, size_t length)
{
    const size_t end = strnlen(text, length);
    const void* cr = std::memchr(text, '\r', end);
    if (cr == nullptr) {
        text[end] = '\0';
        return end;
    }
    // Runs between CRs move down by the number of CR LF pairs seen so far.
    size_t from = size_t(static_cast<const char*>(cr) - text);
    size_t to = from;
    while (from < end) {
        // text[from] is a CR.
        text[to++] = '\n';
        ++from;
        if (from < end && text[from] == '\n') ++from;
        const void* next = std::memchr(text + from, '\r', end - from);
        const size_t at = next ? size_t(static_cast<const char*>(next) - text) : end;
        std::memmove(text + to, text + from, at - from);
        to += at - from;
        from = at;
    }
    text[to] = '\0';
    return to;
}
