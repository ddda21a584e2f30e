#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/files/property_maps.h"
#include "framework/files/xml_parser.h"

namespace Tavo
{

// Reads one properties document ("Properties" sections of "String", "StringArray", "Boolean",
// "Integer" and "Double" elements) into the property maps. Stops at the first error; values read
// before it stay stored.
class PropertiesParser
{
public:
    explicit PropertiesParser(PropertyMaps& maps) : mMaps(maps) {}
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;
    virtual ~PropertiesParser() = default;

    // The parser reads from this XML reader and owns it until ParseDocument ends.
    void SetXMLParser(std::unique_ptr<XMLParser> parser) { mXMLParser = std::move(parser); }
    XMLParser* GetXMLParser() const { return mXMLParser.get(); }

    // True when the whole document was read without error.
    bool ParseDocument();
    bool ParseProperties();
    bool ParseStringArray(std::vector<std::string>& list);
    bool ParseValue(std::string& text);

    // Records the first error only: the message, " on Line {}" when the XML reader's line is known
    // and " in File '{}'" when it reads a named file. Returns false.
    bool Fail(const std::string& message);

    bool HasFailed() const { return mHasFailed; }
    const std::string& GetErrorText() const { return mErrorText; }

private:
    // Reads on to the next start tag inside the open section. False at the section's end tag
    // (ended set), at the end of the input, or after failing on text where none belongs.
    bool NextChildStart(XMLElement& element, bool& ended);

    PropertyMaps& mMaps;
    std::unique_ptr<XMLParser> mXMLParser;
    std::string mErrorText;
    bool mHasFailed = false;
};

} // namespace Tavo
