#pragma once
#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

namespace appatlas {

// How deep the XML parser really nests the elements of a text, walked
// without recursion, so that a guard's measure can be checked against it.
inline size_t ParsedDepth(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    size_t deepest = 0;
    std::vector<std::pair<const TiXmlNode*, size_t>> pending{{&document, 0}};
    while (!pending.empty()) {
        const auto next = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = next.first->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->ToElement() == nullptr) continue;
            if (next.second + 1 > deepest) deepest = next.second + 1;
            pending.push_back({child, next.second + 1});
        }
    }
    return deepest;
}

}  // namespace appatlas
