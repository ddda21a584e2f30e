/*
 * Turns a buffer of properties XML into entries in the caller's maps, and composes the text that
 * reports missing data files. A failed UTF-8 conversion is recorded in the parser like a parse
 * error, so both failures reach the caller the same way.
 */
#include "framework/app/properties_files.h"

#include <memory>

#include "framework/files/properties_parser.h"
#include "framework/util/paths.h"

namespace Tavo
{

bool ParseProperties(const Buffer& bytes, PropertyMaps& maps, std::string& errorText)
{
    PropertiesParser parser(maps);
    // Must come before SetSourceText below, which is called on the XML parser installed here.
    parser.SetXMLParser(std::make_unique<XMLParser>());
    std::string text;
    if (!bytes.ToUtf8String(text))
    {
        // The XML parser has neither a line nor a file name yet, so the text stands alone.
        parser.Fail("Failed to convert properties buffer to UTF-8 string");
    }
    else
    {
        parser.GetXMLParser()->SetSourceText(text);
        parser.ParseDocument();
    }
    if (!parser.HasFailed())
        return true;
    errorText = parser.GetErrorText();
    return false;
}

std::string MissingDataMessage(const std::string& resourceError, const std::string& damagedArchive)
{
    std::string message;
    if (!damagedArchive.empty())
        message = "The archive '" + damagedArchive + "' is damaged\n\n";
    if (!resourceError.empty())
        message += resourceError + "\n\n";
    return message + "Please place main.pak and the properties/ folder into:\n" + gResourceFolder;
}

} // namespace Tavo
