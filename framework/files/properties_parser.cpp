/*
 * Turns a stream of XML elements into typed values in the shared PropertyMaps. ParseDocument
 * accepts "Properties" sections, ParseProperties picks a conversion by element name, and
 * ParseValue or ParseStringArray consumes that element through its end tag. The helpers report
 * trouble by returning false, and Fail keeps the message. An XML reader has to be set before each
 * ParseDocument call, which releases it at the end.
 */
#include "framework/files/properties_parser.h"

#include <limits>

#include <fmt/format.h>

#include "framework/util/strings.h"

namespace Tavo
{
namespace
{
// Out-of-range integers become the nearest 32-bit limit rather than failing the file.
bool ParseInteger(const std::string& text, int32_t& out)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ParseIntegerMagnitude(text, negative, magnitude))
        return false;
    // The limit is tested before the cast because a magnitude of 2147483648 does not fit an
    // int32_t, although its negative does. "-2147483648" therefore takes the first branch, and
    // "3000000000" becomes 2147483647.
    if (negative)
        out = magnitude >= uint64_t{1} << 31 ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(magnitude);
    else
        out = magnitude > uint64_t{std::numeric_limits<int32_t>::max()} ? std::numeric_limits<int32_t>::max()
                                                                          : static_cast<int32_t>(magnitude);
    return true;
}

// An element without an id gives the empty string, and its value is then stored under that key.
std::string IdOf(const XMLElement& element)
{
    auto it = element.attributes.find("id");
    return it == element.attributes.end() ? std::string() : it->second;
}
} // namespace

// Returning false lets a caller fail and leave in one statement. Since later calls change nothing,
// the error found deepest keeps its text and line while the callers unwind. The flag is never
// cleared, so an instance that has failed goes on reporting failure.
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

    // A reader that already failed, for instance because its file did not open, is not read; its
    // error is picked up below.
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
    // NextElement returns false both at the end of the input and on an error, so the reader's own
    // state decides here. This must come before the reset, because Fail asks the reader for its
    // line and file name.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    mXMLParser.reset();
    return !mHasFailed;
}

// Each child is consumed through its own end tag before the next call, so an end tag met here
// closes the enclosing section. Instructions match none of the tests and are passed over.
bool PropertiesParser::NextChildStart(XMLElement& element, bool& ended)
{
    ended = false;
    while (mXMLParser->NextElement(&element))
    {
        if (element.type == XML_ELEMENT_START)
            return true;
        if (element.type == XML_ELEMENT_END)
        {
            ended = true;
            return false;
        }
        if (element.type == XML_ELEMENT_TEXT)
            return Fail("Element Not Expected '" + element.value + "'");
    }
    return false;
}

bool PropertiesParser::ParseProperties()
{
    XMLElement element;
    bool ended = false;
    while (NextChildStart(element, ended))
    {
        const std::string id = IdOf(element);
        // A reference is enough: ParseValue and ParseStringArray read into elements of their own,
        // so this one keeps its name.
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
            mMaps.AddStringList(id, std::move(list));
        }
        else if (name == "Boolean")
        {
            std::string text;
            if (!ParseValue(text))
                return false;
            // Upper-casing makes the words match in any letter case, and the error message then
            // shows the upper-cased text. An element with no text matches neither list and fails.
            text = StringToUpper(text);
            if (text == "1" || text == "YES" || text == "ON" || text == "TRUE")
                mMaps.SetBoolean(id, true);
            else if (text == "0" || text == "NO" || text == "OFF" || text == "FALSE")
                mMaps.SetBoolean(id, false);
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
            mMaps.SetInteger(id, value);
        }
        else if (name == "Double")
        {
            std::string text;
            if (!ParseValue(text))
                return false;
            double value = 0;
            if (!StringToDouble(text, value))
                return Fail("Invalid Double Value: '" + text + "'");
            mMaps.SetDouble(id, value);
        }
        else
        {
            return Fail("Invalid Section '" + name + "'");
        }
    }
    // False here without a recorded error can mean that the XML reader failed; ParseDocument
    // checks for that.
    return ended;
}

bool PropertiesParser::ParseStringArray(std::vector<std::string>& list)
{
    list.clear();
    XMLElement element;
    bool ended = false;
    // The list can be partly filled when this returns false; ParseProperties then drops it.
    while (NextChildStart(element, ended))
    {
        if (element.value != "String")
            return Fail("Invalid Section '" + element.value + "'");
        std::string text;
        if (!ParseValue(text))
            return false;
        list.push_back(std::move(text));
    }
    return ended;
}

// Reads up to the end tag and allows no child elements. An element without text gives an empty
// string, which is a valid String value.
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
