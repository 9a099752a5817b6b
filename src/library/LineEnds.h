#pragma once
#include <cstddef>

namespace appatlas {

// Turns each CR LF pair into LF and each other CR into LF, in place, the way
// the XML library's own file loader does (its Parse does not). The text ends
// at its first zero byte or after length bytes, whichever comes first; the
// result is zero-terminated there, so the buffer must hold length + 1 bytes.
// Returns the new length.
size_t NormaliseLineEnds(char* text, size_t length);

}  // namespace appatlas
