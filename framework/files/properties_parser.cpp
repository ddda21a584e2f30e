#include "framework/files/properties_parser.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "framework/util/strings.h"

namespace Tavo
{
namespace
{
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whole text as strtol with base 0 reads it, independent of the locale; out-of-range values
// become the nearest 32-bit limit.
bool ParseInteger(const std::string& text, int32_t& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsCSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int base = 10;
    if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        base = 16;
        p += 2;
    }
    else if (p < end && *p == '0')
    {
        base = 8;
    }
    if (p == end || *p == '+' || *p == '-')
        return false;
    uint64_t magnitude = 0;
    auto [stop, error] = std::from_chars(p, end, magnitude, base);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    if (error == std::errc::result_out_of_range)
        magnitude = std::numeric_limits<uint64_t>::max();
    if (negative)
        out = magnitude >= uint64_t{1} << 31 ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(magnitude);
    else
        out = magnitude > uint64_t{std::numeric_limits<int32_t>::max()} ? std::numeric_limits<int32_t>::max()
                                                                          : static_cast<int32_t>(magnitude);
    return true;
}

// The whole text as strtod reads a decimal number, with "." as the decimal point whatever the locale.
bool ParseDouble(const std::string& text, double& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsCSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end || *p == '+' || *p == '-')
        return false;
    double value = 0;
    auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    out = negative ? -value : value;
    return true;
}

std::string IdOf(const XMLElement& element)
{
    auto it = element.attributes.find("id");
    return it == element.attributes.end() ? std::string() : it->second;
}
} // namespace

bool PropertiesParser::Fail(const std::string& message)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mErrorText = message;
    if (mXMLParser != nullptr)
    {
        if (mXMLParser->GetCurrentLineNum() > 0)
            mErrorText += fmt::format(" on Line {}", mXMLParser->GetCurrentLineNum());
        if (!mXMLParser->GetFileName().empty())
            mErrorText += " in File '" + mXMLParser->GetFileName() + "'";
    }
    return false;
}

bool PropertiesParser::ParseDocument()
{
    if (mXMLParser == nullptr)
        return Fail("No XML parser");

    if (!mXMLParser->HasFailed())
    {
        XMLElement element;
        while (mXMLParser->NextElement(&element))
        {
            if (element.type == XML_ELEMENT_START)
            {
                if (element.value != "Properties")
                {
                    Fail("Invalid Section '" + element.value + "'");
                    break;
                }
                if (!ParseProperties())
                    break;
            }
            else if (element.type == XML_ELEMENT_TEXT)
            {
                Fail("Element Not Expected '" + element.value + "'");
                break;
            }
        }
    }
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    mXMLParser.reset();
    return !mHasFailed;
}

bool PropertiesParser::ParseProperties()
{
    XMLElement element;
    while (mXMLParser->NextElement(&element))
    {
        if (element.type == XML_ELEMENT_END)
            return true;
        if (element.type == XML_ELEMENT_TEXT)
            return Fail("Element Not Expected '" + element.value + "'");
        if (element.type != XML_ELEMENT_START)
            continue;

        const std::string id = IdOf(element);
        const std::string& name = element.value;
        if (name == "String")
        {
            std::string text;
            if (!ParseValue(text))
                return false;
            mMaps.SetString(id, text);
        }
        else if (name == "StringArray")
        {
            std::vector<std::string> list;
            if (!ParseStringArray(list))
                return false;
            // The first list given for an id stays.
            mMaps.stringLists.emplace(id, std::move(list));
        }
        else if (name == "Boolean")
        {
            std::string text;
            if (!ParseValue(text))
                return false;
            text = StringToUpper(text);
            if (text == "1" || text == "YES" || text == "ON" || text == "TRUE")
                mMaps.booleans[id] = true;
            else if (text == "0" || text == "NO" || text == "OFF" || text == "FALSE")
                mMaps.booleans[id] = false;
            else
                return Fail("Invalid Boolean Value: '" + text + "'");
        }
        else if (name == "Integer")
        {
            std::string text;
            if (!ParseValue(text))
                return false;
            int32_t value = 0;
            if (!ParseInteger(text, value))
                return Fail("Invalid Integer Value: '" + text + "'");
            mMaps.integers[id] = value;
        }
        else if (name == "Double")
        {
            std::string text;
            if (!ParseValue(text))
                return false;
            double value = 0;
            if (!ParseDouble(text, value))
                return Fail("Invalid Double Value: '" + text + "'");
            mMaps.reals[id] = value;
        }
        else
        {
            return Fail("Invalid Section '" + name + "'");
        }
    }
    return false;
}

bool PropertiesParser::ParseStringArray(std::vector<std::string>& list)
{
    list.clear();
    XMLElement element;
    while (mXMLParser->NextElement(&element))
    {
        if (element.type == XML_ELEMENT_END)
            return true;
        if (element.type == XML_ELEMENT_TEXT)
            return Fail("Element Not Expected '" + element.value + "'");
        if (element.type != XML_ELEMENT_START)
            continue;
        if (element.value != "String")
            return Fail("Invalid Section '" + element.value + "'");
        std::string text;
        if (!ParseValue(text))
            return false;
        list.push_back(std::move(text));
    }
    return false;
}

bool PropertiesParser::ParseValue(std::string& text)
{
    text.clear();
    XMLElement element;
    while (mXMLParser->NextElement(&element))
    {
        if (element.type == XML_ELEMENT_END)
            return true;
        if (element.type == XML_ELEMENT_TEXT)
            text = element.value;
        else if (element.type == XML_ELEMENT_START)
            return Fail("Unexpected Section: '" + element.value + "'");
    }
    return false;
}

} // namespace Tavo
