#pragma once

namespace appatlas {

// Which check of a document's load refused it, in the order they run. The
// store's LoadFailure adds what the check found (the line, the id, the
// section).
enum class LoadRefusal {
    None,
    DocumentShape,         // refused before parsing: too deep, too many attributes
    XmlError,              // the parser refused the text
    SectionMissing,        // a table section is absent or not an element
    SectionStartsWrongly,  // a section's first child is missing or not an element
    RepeatedSignNameId,
};

const wchar_t* DescribeLoadRefusal(LoadRefusal refusal);

}  // namespace appatlas
