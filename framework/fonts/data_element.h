#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavo
{

// A value of the font description language: a single text or a list of values.
class DataElement
{
public:
    explicit DataElement(bool list) : isList(list) {}
    virtual ~DataElement() = default;
    DataElement(const DataElement&) = delete;
    DataElement& operator=(const DataElement&) = delete;

    // A deep copy.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    const bool isList;
};

// A text kept exactly as read, quote characters included.
class SingleDataElement : public DataElement
{
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(std::string value) : DataElement(false), text(std::move(value)) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::string text;
};

class ListDataElement : public DataElement
{
public:
    ListDataElement() : DataElement(true) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> elements;
};

// Levels of lists inside lists of an element; a single is 0.
int ListDepth(const DataElement& element);
// What an element and everything in it take in memory, roughly and alike on every platform: a
// fixed cost per element plus the bytes of its text.
int64_t ExpandedBytes(const DataElement& element);
inline constexpr int64_t kElementBytes = 64;

} // namespace Tavo
