#include "library/ItemPositions.h"

#include "library/DocumentShape.h"
#include "library/ElementAttributes.h"
#include "library/LineEnds.h"
#include "library/ProcessLibData.h"
#include "library/TextPool.h"

#include <tinyxml.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace appatlas {

namespace {

TextPosition PositionOf(const TiXmlBase& node)
{
    TextPosition position;
    position.Line = node.Row();
    position.Column = node.Column();
    return position;
}

// The first child of a section or group, when it is an element: where the
// reader starts taking entries.
const TiXmlElement* FirstElementChild(const TiXmlNode& parent)
{
    const TiXmlNode* first = parent.FirstChild();
    return first == nullptr ? nullptr : first->ToElement();
}

}  // namespace

ItemPositions ItemPositions::Locate(const ProcessLibData& store, const char* text, size_t length)
{
    ItemPositions positions;
    // The text as the reader parses it: up to its first zero byte, line ends
    // normalised (which keeps every line's number), refused where the
    // reader refuses it before parsing.
    std::string normalised(text, strnlen(text, length));
    if (!normalised.empty()) normalised.resize(NormaliseLineEnds(&normalised[0], normalised.size()));
    if (MeasureDocumentShape(normalised.c_str(), normalised.size()) != DocumentShape::Acceptable) return positions;

    TiXmlDocument document;
    document.SetTabSize(1);
    document.Parse(normalised.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) return positions;
    const TiXmlNode* root = document.FirstChild("ProcessLib");
    const TiXmlNode* section = root == nullptr ? nullptr : root->FirstChild("Processes");
    const TiXmlElement* processes = section == nullptr ? nullptr : section->ToElement();
    if (processes == nullptr) return positions;

    // Item elements by the name they are filed under, as the store folds it.
    TextPool names;
    std::map<std::wstring_view, std::vector<Positions>> byName;
    for (const TiXmlElement* group = FirstElementChild(*processes); group != nullptr;
         group = group->NextSiblingElement()) {
        std::vector<Positions>& located = byName[names.AddFoldedUtf8(FindAttributeValue(*group, "Name"))];
        for (const TiXmlElement* item = FirstElementChild(*group); item != nullptr; item = item->NextSiblingElement())
            located.push_back({PositionOf(*item), PositionOf(*group)});
    }

    for (const auto& name : byName) {
        const ProcessLibData::ItemRange range = store.ItemsNamed(name.first);
        if (size_t(range.second - range.first) != name.second.size()) continue;
        auto at = name.second.begin();
        for (auto it = range.first; it != range.second; ++it, ++at)
            positions.byItem_[&it->second] = *at;
    }
    return positions;
}

TextPosition ItemPositions::Of(const ProcessItem& item) const
{
    const auto found = byItem_.find(&item);
    return found == byItem_.end() ? TextPosition() : found->second.item;
}

TextPosition ItemPositions::GroupOf(const ProcessItem& item) const
{
    const auto found = byItem_.find(&item);
    return found == byItem_.end() ? TextPosition() : found->second.group;
}

}  // namespace appatlas
