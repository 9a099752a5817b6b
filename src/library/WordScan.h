#pragma once
#include <cstddef>
#include <cstring>

namespace appatlas {

// Byte tests a machine word at a time. The C runtime's string functions are
// not always word-wise, and the load walks tens of megabytes of text.

using Word = size_t;

const Word kEveryByte = ~Word(0) / 0xFF;  // 0x0101...01

inline Word LoadWord(const char* at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline void StoreWord(char* at, Word word)
{
    std::memcpy(at, &word, sizeof word);
}

// Non-zero when any byte of the word is zero.
inline Word ZeroByteIn(Word word)
{
    return (word - kEveryByte) & ~word & (kEveryByte * 0x80);
}

// Non-zero when any byte of the word equals c.
inline Word ByteIn(Word word, unsigned char c)
{
    return ZeroByteIn(word ^ (kEveryByte * c));
}

}  // namespace appatlas
