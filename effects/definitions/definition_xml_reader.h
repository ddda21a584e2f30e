#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "effects/definitions/definition_schema.h"

namespace Tavo
{
class XMLParser;
class Image;
class _Font;
} // namespace Tavo

// Reading definition records from XML. A definition file holds the elements of the root record's
// fields one after another with no enclosing element; an array element ("Emitter", "track", "t",
// "Field") holds the elements of one element record. Names match without regard to case. Every
// reading error is one line "{file}({line}): XML Definition Error: {message}", and the read fails;
// a record whose read failed keeps what was read until then.

// Sets the record to its defaults and reads fields until the element list ends. True when every
// field was read and the input ended cleanly (not inside an open element, not on a syntax error).
bool ReadDefinitionRecord(Tavo::XMLParser& parser, const DefinitionSchema& schema, void* record);
// Reads one item and stores one field. Sets end at an end tag or when the input ends.
bool ReadDefinitionField(Tavo::XMLParser& parser, const DefinitionSchema& schema, void* record, bool& end);
// The text of the element whose start tag was just read, up to and including its end tag; an
// element closed at once has the empty text.
bool ReadElementValue(Tavo::XMLParser& parser, std::string& value);
// Offers an element to a flag-bits field: declined (false) when the name is none of the table's;
// otherwise its text, read as "%f" and truncated, sets (non-zero) or clears (zero) the flag's bit.
// An element whose text does not read as a number is declined as well.
bool ReadFlagElement(Tavo::XMLParser& parser, const std::string& elementName, int32_t& flags,
                     const EnumTableEntry* table);
// Read the element text and resolve it; a name that finds nothing ends the program with a
// "Missing image" or "Missing font" error box.
bool ReadImageField(Tavo::XMLParser& parser, Tavo::Image*& field);
bool ReadFontField(Tavo::XMLParser& parser, Tavo::_Font*& field);

void LogDefinitionError(const Tavo::XMLParser& parser, std::string_view message);

// Numbers as "%d" and "%f" read them in the C locale: leading blanks and a sign, then the longest
// number; the rest of the text is ignored. An int outside 32 bits does not read.
bool ScanDefinitionInt(std::string_view text, int32_t& value);
bool ScanDefinitionFloat(std::string_view text, float& value);
