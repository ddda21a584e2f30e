/*
 * Copies and measures the value trees of the font description language. Duplicate, ListDepth and
 * ExpandedBytes recurse once per nesting level, so whoever builds a tree has to bound its depth.
 */
#include "framework/fonts/data_element.h"

#include <algorithm>

namespace Tavo
{

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const
{
    return std::make_unique<SingleDataElement>(text);
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const
{
    auto copy = std::make_unique<ListDataElement>();
    copy->elements.reserve(elements.size());
    for (const auto& element : elements)
        copy->elements.push_back(element->Duplicate());
    return copy;
}

// An empty list already counts 1; ((a), b) gives 2, the inner list's 1 plus its parent.
int ListDepth(const DataElement& element)
{
    if (!element.isList)
        return 0;
    int deepest = 0;
    for (const auto& child : static_cast<const ListDataElement&>(element).elements)
        deepest = std::max(deepest, ListDepth(*child));
    return deepest + 1;
}

// With 64 bytes per element, (ab, c) costs 64 + 66 + 65 = 195.
int64_t ExpandedBytes(const DataElement& element)
{
    if (!element.isList)
        return kElementBytes + int64_t(static_cast<const SingleDataElement&>(element).text.size());
    int64_t total = kElementBytes;
    for (const auto& child : static_cast<const ListDataElement&>(element).elements)
        total += ExpandedBytes(*child);
    return total;
}

} // namespace Tavo
