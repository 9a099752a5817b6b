#pragma once
#include "platform/AsciiFold.h"

#include <string>

class TiXmlElement;

namespace appatlas {

// Attribute access as the library document defines it. Names match with
// ASCII letter case ignored, and the first such attribute in document order
// wins, although the XML parser itself treats "value" and "Value" as two.

// The raw UTF-8 value of the first attribute called name, or null.
const char* FindAttributeValue(const TiXmlElement& element, const char* name);

// Inline: the load compares millions of item attribute names.
inline bool AttributeNameIs(const char* actual, const char* wanted)
{
    for (;; ++actual, ++wanted) {
        if (FoldAscii(*actual) != FoldAscii(*wanted)) return false;
        if (*actual == '\0') return true;
    }
}

// A decimal integer: leading white space, optional sign, digits up to the
// first non-digit; no digits give 0, out-of-range values the nearest 32-bit
// limit. Null (an absent attribute) reads as 0.
int ParseIntegerText(const char* text);

int ReadIntegerAttribute(const TiXmlElement& element, const char* name);
std::wstring ReadTextAttribute(const TiXmlElement& element, const char* name);

}  // namespace appatlas
