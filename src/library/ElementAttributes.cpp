/*
 * Reads attributes of a parsed element: a lookup finds the first attribute whose name matches
 * ignoring ASCII case, and the readers turn its raw value into a clamped int or a wide string, so
 * an absent attribute reaches them as null.
 */
#include "library/ElementAttributes.h"

#include "environment/TextUtils.h"

#include <tinyxml.h>

#include <climits>

namespace appatlas {

const char* FindAttributeValue(const TiXmlElement& element, const char* name)
{
    for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        if (AttributeNameIs(a->Name(), name)) return a->Value();
    }
    return nullptr;
}

int ParseIntegerText(const char* text)
{
    if (text == nullptr) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;

    bool negative = false;
    if (*text == '+' || *text == '-') negative = (*text++ == '-');

    // Accumulate in 64 bits and stop growing once past the 32-bit range, so
    // arbitrarily long digit runs saturate instead of overflowing.
    const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Growth stops once past the limit but digits are still consumed; the value stays below
        // limit*10+10, so 64 bits never overflow.
        if (value <= limit) value = value * 10 + (*text - '0');
    }
    if (value > limit) value = limit;
    // For "-2147483648" the limit is 2147483648, so negating gives exactly INT_MIN.
    return int(negative ? -value : value);
}

int ReadIntegerAttribute(const TiXmlElement& element, const char* name)
{
    return ParseIntegerText(FindAttributeValue(element, name));
}

std::wstring ReadTextAttribute(const TiXmlElement& element, const char* name)
{
    return Utf8ToWideOrEmpty(FindAttributeValue(element, name));
}

}  // namespace appatlas
