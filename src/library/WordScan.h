#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace appatlas {

// Byte tests eight bytes at a time. The C runtime's string functions are
// not always word-wise, and the load walks tens of megabytes of text.

const uint64_t kEveryByte = 0x0101010101010101ull;

inline uint64_t LoadWord(const char* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline void StoreWord(char* at, uint64_t word)
{
    std::memcpy(at, &word, sizeof word);
}

// Non-zero when any byte of the word is zero.
inline uint64_t ZeroByteIn(uint64_t word)
{
    return (word - kEveryByte) & ~word & (kEveryByte * 0x80);
}

// Non-zero when any byte of the word equals c.
inline uint64_t ByteIn(uint64_t word, unsigned char c)
{
    return ZeroByteIn(word ^ (kEveryByte * c));
}

// strnlen: the bytes before the first zero, at most limit.
inline size_t BoundedLength(const char* text, size_t limit)
{
    size_t at = 0;
    while (limit - at >= sizeof(uint64_t) && ZeroByteIn(LoadWord(text + at)) == 0) at += sizeof(uint64_t);
    while (at < limit && text[at] != '\0') ++at;
    return at;
}

}  // namespace appatlas
