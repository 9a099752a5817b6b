#include "library/LineEnds.h"

#include "library/WordScan.h"

namespace appatlas {

size_t NormaliseLineEnds(char* text, size_t length)
{
    // One pass that finds the end, the line ends and moves the text down
    // behind the CRs it drops; a library has a line end every few dozen
    // bytes, so whole words without CR or zero are moved at once.
    size_t from = 0;
    size_t to = 0;
    for (;;) {
        while (length - from >= sizeof(Word)) {
            const Word word = LoadWord(text + from);
            if (ZeroByteIn(word) != 0 || ByteIn(word, '\r') != 0) break;
            if (to != from) StoreWord(text + to, word);
            from += sizeof word;
            to += sizeof word;
        }
        if (from == length || text[from] == '\0') break;
        const char c = text[from++];
        if (c != '\r') {
            text[to++] = c;
            continue;
        }
        text[to++] = '\n';
        if (from < length && text[from] == '\n') ++from;
    }
    text[to] = '\0';
    return to;
}

}  // namespace appatlas
