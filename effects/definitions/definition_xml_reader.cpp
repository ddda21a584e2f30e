/*
 * Fills a record from a stream of XML items, guided by its schema. ReadDefinitionRecord sets the
 * defaults and calls ReadDefinitionField until the end; that call reads one start element, finds
 * its field and lets ReadFieldByKind consume the rest of the element. An array element recurses:
 * it is appended to the record and filled by the same ReadDefinitionField with the element's
 * schema. Failures travel up the chain as false and are logged on the way, so one bad value can
 * log several lines, and it ends the whole read with the record partly filled.
 */
#include "effects/definitions/definition_xml_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "effects/definitions/definition_resources.h"
#include "effects/definitions/error_box.h"
#include "framework/files/xml_parser.h"
#include "framework/util/log.h"
#include "framework/util/strings.h"

namespace
{
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "%f": the characters read, 0 when no number starts the text. Past the float range the value is
// an infinity of its sign, as strtof gives it.
size_t ScanFloatPrefix(std::string_view text, float& value)
{
    double parsed = 0;
    const size_t length = Tavo::ScanDecimal(text, parsed);
    if (length == 0)
        return 0;
    // A value such as 1e39 fits a double but exceeds the float maximum of about 3.4e38, and
    // casting it would be undefined, so the infinity is chosen by hand. A parsed infinity or NaN
    // converts directly.
    if (std::isfinite(parsed) && std::fabs(parsed) > std::numeric_limits<float>::max())
        value = parsed < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    else
        value = static_cast<float>(parsed);
    return length;
}

// The next item. When none can be read, a syntax error or an input that ends inside an open
// element is logged (the read must fail then: what was read is a cut definition); otherwise the
// input ended cleanly.
bool NextItem(Tavo::XMLParser& parser, Tavo::XMLElement& element, bool& failed)
{
    failed = false;
    if (parser.NextElement(&element))
        return true;
    // NextElement returns false for both ends: the parser's failure flag marks a syntax error, and
    // a section still set on the element marks an unclosed element.
    if (parser.HasFailed())
    {
        LogDefinitionError(parser, parser.GetErrorText());
        failed = true;
    }
    else if (element.section != nullptr)
    {
        LogDefinitionError(parser, fmt::format("Unexpected End of File inside '{}'", element.section->name));
        failed = true;
    }
    return false;
}

// Grows an array field by one element set to its defaults; the storage is always the next power
// of two at or above the count.
void* AppendArrayElement(void* record, const SchemaField& field)
{
    const DefinitionSchema& element = *field.mSchema;
    auto* items = LoadRecordField<uint8_t*>(record, field.mOffset);
    const auto count = LoadRecordField<int32_t>(record, field.mOffset + kFieldCountOffset);
    if (count < 0 || count == std::numeric_limits<int32_t>::max())
        return nullptr;
    const uint64_t size = element.mRecordSize;
    if (count == 0 || items == nullptr)
    {
        items = static_cast<uint8_t*>(AllocateDefinitionElements(size));
    }
    else if ((count & (count - 1)) == 0)
    {
        // The block is full exactly when the count is a power of two: with 4 elements, 4 & 3 is 0
        // and the block grows to 8, then counts 5, 6 and 7 need no growth.
        auto* grown = static_cast<uint8_t*>(AllocateDefinitionElements(size * 2 * static_cast<uint64_t>(count)));
        std::memcpy(grown, items, size * static_cast<uint64_t>(count));
        // The bytewise copy moved the strings, nodes and nested arrays too, so only the old block
        // is freed. Pointers to earlier elements are invalid from here on.
        FreeDefinitionElements(items);
        items = grown;
    }
    uint8_t* added = items + size * static_cast<uint64_t>(count);
    element.SetDefaults(added);
    StoreRecordField<uint8_t*>(record, field.mOffset, items);
    // Counted before its fields are read, so a read that fails midway leaves the element in the
    // record, where FreeDefinition finds what it owns.
    StoreRecordField<int32_t>(record, field.mOffset + kFieldCountOffset, count + 1);
    return added;
}

bool ReadArrayElement(Tavo::XMLParser& parser, const SchemaField& field, void* record)
{
    void* element = AppendArrayElement(record, field);
    if (element == nullptr)
    {
        LogDefinitionError(parser, "failed to read sub def");
        return false;
    }
    bool end = false;
    while (!end)
    {
        if (!ReadDefinitionField(parser, *field.mSchema, element, end))
        {
            LogDefinitionError(parser, "failed to read sub def");
            return false;
        }
    }
    return true;
}

// The number and enumeration cases read the text, convert it and store only on success, so a
// failed conversion keeps the previous value. An empty element gives an empty text, which is an
// error for them but a valid string.
bool ReadFieldByKind(Tavo::XMLParser& parser, const SchemaField& field, void* record)
{
    std::string text;
    switch (field.mKind)
    {
    case SchemaFieldKind::Int:
    {
        if (!ReadElementValue(parser, text))
            return false;
        int32_t value = 0;
        if (!ScanDefinitionInt(text, value))
        {
            LogDefinitionError(parser, fmt::format("Can't parse int value '{}'", text));
            return false;
        }
        StoreRecordField(record, field.mOffset, value);
        return true;
    }
    case SchemaFieldKind::Float:
    {
        if (!ReadElementValue(parser, text))
            return false;
        float value = 0;
        if (!ScanDefinitionFloat(text, value))
        {
            LogDefinitionError(parser, fmt::format("Can't parse float value '{}'", text));
            return false;
        }
        StoreRecordField(record, field.mOffset, value);
        return true;
    }
    case SchemaFieldKind::String:
    {
        if (!ReadElementValue(parser, text))
            return false;
        // A repeated element replaces the text; the earlier copy is nobody's any more.
        const char* old = LoadRecordField<const char*>(record, field.mOffset);
        if (old != nullptr && old != gEmptyDefinitionString)
            delete[] old;
        StoreRecordField(record, field.mOffset, CopyDefinitionString(text.data(), text.size()));
        return true;
    }
    case SchemaFieldKind::Enum:
    {
        if (!ReadElementValue(parser, text))
            return false;
        int32_t value = 0;
        if (!LookupEnumValue(field.mTable, text, value))
        {
            LogDefinitionError(parser, fmt::format("Can't parse enum value '{}'", text));
            return false;
        }
        StoreRecordField(record, field.mOffset, value);
        return true;
    }
    case SchemaFieldKind::Vector2:
    {
        if (!ReadElementValue(parser, text))
            return false;
        float both[2] = {0, 0};
        const size_t first = ScanFloatPrefix(text, both[0]);
        if (first == 0 || ScanFloatPrefix(std::string_view(text).substr(first), both[1]) == 0)
        {
            LogDefinitionError(parser, fmt::format("Can't parse vector2 value '{}'", text));
            return false;
        }
        // The variable is an array of two floats, so the template copies all eight bytes.
        StoreRecordField(record, field.mOffset, both);
        return true;
    }
    case SchemaFieldKind::Array: return ReadArrayElement(parser, field, record);
    case SchemaFieldKind::Track:
    {
        if (!ReadElementValue(parser, text))
            return false;
        auto track = LoadRecordField<FloatTrack>(record, field.mOffset);
        if (!ParseFloatTrack(text, track))
            return false;
        StoreRecordField(record, field.mOffset, track);
        return true;
    }
    case SchemaFieldKind::Image:
    {
        auto* image = LoadRecordField<Tavo::Image*>(record, field.mOffset);
        if (!ReadImageField(parser, image))
            return false;
        StoreRecordField(record, field.mOffset, image);
        return true;
    }
    case SchemaFieldKind::Font:
    {
        auto* font = LoadRecordField<Tavo::_Font*>(record, field.mOffset);
        if (!ReadFontField(parser, font))
            return false;
        StoreRecordField(record, field.mOffset, font);
        return true;
    }
    // A flag-bits field has no element of its own: its flags are elements of their own names.
    case SchemaFieldKind::Flags:
    // Reached when an element bears the name of the flags field itself, such as ParticleFlags;
    // that fails the read.
    case SchemaFieldKind::None: return false;
    }
    return false;
}
} // namespace

void LogDefinitionError(const Tavo::XMLParser& parser, std::string_view message)
{
    LogFormatted("{}({}): XML Definition Error: {}", parser.GetFileName(), parser.GetCurrentLineNum(), message);
}

// Reads a leading number and ignores what follows, so "12abc" gives 12. A text without digits or a
// number beyond 32 bits, such as 2147483648, returns false and leaves the value as it was.
bool ScanDefinitionInt(std::string_view text, int32_t& value)
{
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    // from_chars takes a "-" but not a "+"; "%d" takes one sign of either kind.
    if (i < text.size() && text[i] == '+')
    {
        ++i;
        // Without this test from_chars would take the minus, and "+-5" would pass as -5.
        if (i < text.size() && text[i] == '-')
            return false;
    }
    int32_t parsed = 0;
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + text.size(), parsed, 10);
    if (error != std::errc())
        return false;
    value = parsed;
    return true;
}

bool ScanDefinitionFloat(std::string_view text, float& value)
{
    return ScanFloatPrefix(text, value) != 0;
}

// Consumes an element's text and end tag after the start tag has been read. An end tag straight
// away means an empty value; a child element in place of text is an error.
bool ReadElementValue(Tavo::XMLParser& parser, std::string& value)
{
    Tavo::XMLElement element;
    bool failed = false;
    if (!NextItem(parser, element, failed))
    {
        if (!failed)
            LogDefinitionError(parser, "Missing element value");
        return false;
    }
    if (element.type == Tavo::XML_ELEMENT_END)
    {
        value.clear();
        return true;
    }
    if (element.type != Tavo::XML_ELEMENT_TEXT)
    {
        LogDefinitionError(parser, "unknown element type");
        return false;
    }
    value = element.value;
    if (!NextItem(parser, element, failed))
    {
        if (!failed)
            LogDefinitionError(parser, "Can't read element end");
        return false;
    }
    if (element.type != Tavo::XML_ELEMENT_END)
    {
        LogDefinitionError(parser, "Missing element end");
        return false;
    }
    return true;
}

// False has two meanings. A name outside the table is declined with nothing read, so the caller
// may go on to other fields; a bad value is refused after its text has been consumed. The flags
// change only on success.
bool ReadFlagElement(Tavo::XMLParser& parser, const std::string& elementName, int32_t& flags,
                     const EnumTableEntry* table)
{
    int32_t bit = 0;
    if (!LookupEnumValue(table, elementName, bit))
        return false;
    std::string text;
    if (!ReadElementValue(parser, text))
        return false;
    float number = 0;
    if (!ScanDefinitionFloat(text, number))
    {
        LogDefinitionError(parser, fmt::format("Can't parse int value '{}'", text));
        return false;
    }
    const uint32_t mask = 1u << bit;
    // The fraction is dropped first, so 0.5 clears the bit while 1 and -1 set it. For SystemLoops,
    // bit 3, the mask is 8, and a later element with 0 clears it again.
    if (std::trunc(number) != 0.0f)
        flags = static_cast<int32_t>(static_cast<uint32_t>(flags) | mask);
    else
        flags = static_cast<int32_t>(static_cast<uint32_t>(flags) & ~mask);
    return true;
}

// A name that does not resolve goes to ThrowErrorBox, not to the false path; if that call returns,
// the field counts as read.
bool ReadImageField(Tavo::XMLParser& parser, Tavo::Image*& field)
{
    std::string name;
    if (!ReadElementValue(parser, name))
        return false;
    if (!ResolveDefinitionImage(field, name))
        ThrowErrorBox("Missing image", fmt::format("Failed to find image '{}' in {}", name, parser.GetFileName()));
    return true;
}

bool ReadFontField(Tavo::XMLParser& parser, Tavo::_Font*& field)
{
    std::string name;
    if (!ReadElementValue(parser, name))
        return false;
    Tavo::_Font* font = GetDefinitionResources().FindFont(name);
    if (font == nullptr)
        ThrowErrorBox("Missing font", fmt::format("Failed to find font '{}' in {}", name, parser.GetFileName()));
    field = font;
    return true;
}

// Reads one child. True with end unset means a field was read and more may follow; true with end
// set means a closing tag or a clean end of input; false means the read must stop. The flag is
// never cleared here, so the caller starts it at false.
bool ReadDefinitionField(Tavo::XMLParser& parser, const DefinitionSchema& schema, void* record, bool& end)
{
    if (parser.HasFailed())
        return false;
    Tavo::XMLElement element;
    bool failed = false;
    if (!NextItem(parser, element, failed))
    {
        end = true;
        return !failed;
    }
    if (element.type == Tavo::XML_ELEMENT_END)
    {
        end = true;
        return true;
    }
    if (element.type != Tavo::XML_ELEMENT_START)
    {
        LogDefinitionError(parser, "Missing element start");
        return false;
    }

    for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
    {
        if (field->mKind == SchemaFieldKind::Flags)
        {
            // Flag elements have names of their own, so the table is asked before the field name
            // is compared. The word is loaded, changed and stored whole, which keeps the flags
            // that earlier elements set.
            auto flags = LoadRecordField<int32_t>(record, field->mOffset);
            if (ReadFlagElement(parser, element.value, flags, field->mTable))
            {
                StoreRecordField(record, field->mOffset, flags);
                return true;
            }
            // A declined flag whose text could not be read has used up the element.
            if (parser.HasFailed())
                return false;
        }
        if (!Tavo::EqualsIgnoringCase(field->mElementName, element.value))
            continue;
        if (!ReadFieldByKind(parser, *field, record))
        {
            LogDefinitionError(parser, fmt::format("Failed to read '{}' field", element.value));
            return false;
        }
        return true;
    }
    // An unknown name returns false like the other errors, so it ends the read and is not skipped.
    LogDefinitionError(parser, fmt::format("Ignoring unknown element '{}'", element.value));
    return false;
}

bool ReadDefinitionRecord(Tavo::XMLParser& parser, const DefinitionSchema& schema, void* record)
{
    // Overwrites the record without releasing anything, so it must not own data yet. After a
    // failure the caller still has a partly filled record whose arrays and texts need
    // FreeDefinition.
    schema.SetDefaults(record);
    bool end = false;
    while (!end)
        if (!ReadDefinitionField(parser, schema, record, end))
            return false;
    return true;
}
