/*
 * Gives each load refusal a short text for reports; any value that the switch does not list is
 * described as unknown.
 */
#include "library/LoadRefusal.h"

namespace appatlas {

const wchar_t* DescribeLoadRefusal(LoadRefusal refusal)
{
    switch (refusal) {
    case LoadRefusal::None: return L"loaded";
    case LoadRefusal::DocumentShape: return L"the document's shape is refused before parsing";
    case LoadRefusal::XmlError: return L"the XML does not parse";
    case LoadRefusal::SectionMissing: return L"a section is missing or not an element";
    case LoadRefusal::SectionStartsWrongly: return L"a section's first child is missing or not an element";
    case LoadRefusal::RepeatedSignNameId: return L"a SignNames id appears twice";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return L"unknown";
}

}  // namespace appatlas
