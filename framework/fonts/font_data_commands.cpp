/*
 * Runs the commands of a font description against a FontData, filling its layers, character map,
 * default point size and defines. HandleCommand finds the command in a table, checks the parameter
 * count and then works in two stages: commands that need no existing layer come first, and the
 * rest resolve their first parameter to a layer and change that layer. The order of commands in a
 * description therefore matters: a layer must be created before it is named, and its image set
 * before its image map, since rectangles are checked against the sheet's size. A failing command
 * reports through Error and gives false, but changes it made before the failure stay.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/fonts/font_data.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/strings.h"
#include "framework/util/utf8.h"

namespace Tavo
{

namespace
{

// The error texts are the font files' own, misspelling included: tools match them.
constexpr const char* kInvalidType = "Invalid Paramater Type";

// Ties a row of kCommands to its case in HandleCommand. A new command needs a value here, a row in
// the table and a case in one of the two switches; without the case it ends as "Unknown Command".
enum class Command
{
    Define,
    CreateHorzSpanRectList,
    SetDefaultPointSize,
    SetCharMap,
    CreateLayer,
    CreateLayerFrom,
    LayerRequireTags,
    LayerExcludeTags,
    LayerPointRange,
    LayerSetPointSize,
    LayerSetHeight,
    LayerSetImage,
    LayerSetDrawMode,
    LayerSetColorMult,
    LayerSetColorAdd,
    LayerSetAscent,
    LayerSetAscentPadding,
    LayerSetLineSpacingOffset,
    LayerSetOffset,
    LayerSetCharWidths,
    LayerSetSpacing,
    LayerSetImageMap,
    LayerSetCharOffsets,
    LayerSetKerningPairs,
    LayerSetBaseOrder,
    LayerSetCharOrders,
    LayerSetExInfo,
};

// The parameter count leaves out the command name, so a row with 2 matches a command list of three
// elements.
struct CommandRow
{
    const char* name; // upper case
    Command command;
    int parameters; // -1 any number
};

// Names must be in upper case, because FindCommand converts only the name it is given. A row whose
// command is not finished in the first switch needs at least one parameter, as HandleCommand then
// reads parameter 0 as the layer.
constexpr CommandRow kCommands[] = {
    {"DEFINE", Command::Define, 2},
    {"CREATEHORZSPANRECTLIST", Command::CreateHorzSpanRectList, 3},
    {"SETDEFAULTPOINTSIZE", Command::SetDefaultPointSize, 1},
    {"SETCHARMAP", Command::SetCharMap, 2},
    {"CREATELAYER", Command::CreateLayer, 1},
    {"CREATELAYERFROM", Command::CreateLayerFrom, 2},
    {"LAYERREQUIRETAGS", Command::LayerRequireTags, 2},
    {"LAYEREXCLUDETAGS", Command::LayerExcludeTags, 2},
    {"LAYERPOINTRANGE", Command::LayerPointRange, 3},
    {"LAYERSETPOINTSIZE", Command::LayerSetPointSize, 2},
    {"LAYERSETHEIGHT", Command::LayerSetHeight, 2},
    {"LAYERSETIMAGE", Command::LayerSetImage, 2},
    {"LAYERSETDRAWMODE", Command::LayerSetDrawMode, 2},
    {"LAYERSETCOLORMULT", Command::LayerSetColorMult, 2},
    {"LAYERSETCOLORADD", Command::LayerSetColorAdd, 2},
    {"LAYERSETASCENT", Command::LayerSetAscent, 2},
    {"LAYERSETASCENTPADDING", Command::LayerSetAscentPadding, 2},
    {"LAYERSETLINESPACINGOFFSET", Command::LayerSetLineSpacingOffset, 2},
    {"LAYERSETOFFSET", Command::LayerSetOffset, 2},
    {"LAYERSETCHARWIDTHS", Command::LayerSetCharWidths, 3},
    {"LAYERSETSPACING", Command::LayerSetSpacing, 2},
    {"LAYERSETIMAGEMAP", Command::LayerSetImageMap, 3},
    {"LAYERSETCHAROFFSETS", Command::LayerSetCharOffsets, 3},
    {"LAYERSETKERNINGPAIRS", Command::LayerSetKerningPairs, 3},
    {"LAYERSETBASEORDER", Command::LayerSetBaseOrder, 2},
    {"LAYERSETCHARORDERS", Command::LayerSetCharOrders, 3},
    {"LAYERSETEXINFO", Command::LayerSetExInfo, -1},
};

// Makes command names case-insensitive. The result points into the static table, so it needs no
// owner; null means the name is unknown.
const CommandRow* FindCommand(const std::string& name)
{
    const std::string upper = StringToUpper(name);
    for (const CommandRow& row : kCommands)
        if (upper == row.name)
            return &row;
    return nullptr;
}

// Null for a list. Otherwise the pointer is into the element itself and is valid only as long as
// that element lives.
const std::string* SingleText(const DataElement& element)
{
    return element.isList ? nullptr : &static_cast<const SingleDataElement&>(element).text;
}

// An integer parameter: the single's own text, no define lookup and no quotes.
bool ReadInt(const DataElement& element, int& value)
{
    const std::string* text = SingleText(element);
    return text != nullptr && StringToInt(*text, &value);
}

// A character named by a text of exactly one byte, read as a signed byte and widened, so bytes from
// 0x80 up give codes no decoded character has.
bool ByteChar(const std::string& text, uint32_t& code)
{
    if (text.size() != 1)
        return false;
    // The byte 0xE9 becomes -23 and then 0xFFFFFFE9, while 'A' stays 0x41. FontData::LoadLegacy
    // keys its glyphs by the same conversion.
    code = uint32_t(int32_t(int8_t(text[0])));
    return true;
}

// The position runs on from the first decode to the second and must finish at the end of the text,
// so exactly two characters are accepted: "AV" gives 0x41 and 0x56, while "AVA" stops at 2 of 3
// bytes and fails.
bool KerningPair(const std::string& text, uint32_t& first, uint32_t& second)
{
    size_t position = 0;
    return Utf8Decode(text.data(), text.size(), position, first) &&
           Utf8Decode(text.data(), text.size(), position, second) && position == text.size();
}

// Keeps literals from being taken as define names. Define looks up a single value as a name before
// storing it, so a define called 12 would replace the number 12 in later definitions.
bool StartsAsNumberOrQuote(const std::string& name)
{
    if (name.empty())
        return false;
    char c = name.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\'' || c == '"';
}

} // namespace

bool FontData::HandleCommand(const ListDataElement& command)
{
    // The list must not be empty: its first element is read without a check.
    const std::string* name = SingleText(*command.elements.front());
    const CommandRow* row = name != nullptr ? FindCommand(*name) : nullptr;
    if (row == nullptr)
        return Error("Unknown Command");
    const size_t count = command.elements.size() - 1;
    // This check is what lets param() index the list without testing bounds; only a row with -1
    // gets past it with an unknown count.
    if (row->parameters >= 0 && count != size_t(row->parameters))
        return Error("Invalid Number of Parameters");
    auto param = [&](size_t index) -> const DataElement& { return *command.elements[index + 1]; };

    switch (row->command)
    {
    case Command::Define:
        return Define(command);
    case Command::CreateHorzSpanRectList:
        return CreateHorzSpanRectList(command);
    // Accepted with any parameters and without effect. It returns before the layer lookup, so even
    // an undefined layer name is not reported.
    case Command::LayerSetExInfo:
        return true;
    case Command::CreateLayer:
    case Command::CreateLayerFrom:
    {
        const std::string* layerName = SingleText(param(0));
        if (layerName == nullptr)
            return Error(kInvalidType);
        const FontLayer* source = nullptr;
        // The lookup runs for CreateLayerFrom only, so a null source further down means a new,
        // empty layer. DataToLayer is silent about a list, which the error here covers.
        if (row->command == Command::CreateLayerFrom && (source = DataToLayer(param(1))) == nullptr)
            return Error(kInvalidType);
        const std::string key = StringToUpper(*layerName);
        // Checked before anything is added, so a refused name leaves the layer list as it was.
        if (layerNames.count(key) != 0)
            return Error("Layer Already Exists");
        // Copying takes over the source's metrics, tags, colours and characters as they are now;
        // later commands on one layer do not reach the other. Adding to the list while reading
        // from one of its elements works because list elements do not move.
        FontLayer& layer = source != nullptr ? layers.emplace_back(*source) : layers.emplace_back(this);
        layerNames[key] = &layer;
        return true;
    }
    case Command::SetDefaultPointSize:
    {
        int size = 0;
        // 0 is a valid size; a negative one would select no layer and scale by a negative factor.
        if (!ReadInt(param(0), size) || size < 0)
            return Error(kInvalidType);
        defaultPointSize = size;
        return true;
    }
    case Command::SetCharMap:
    {
        std::vector<std::string> from;
        std::vector<std::string> to;
        if (!DataToStringVector(param(0), from) || !DataToStringVector(param(1), to))
            return Error(kInvalidType);
        if (from.size() != to.size())
            return Error("List Size Mismatch");
        // A bad pair does not end the loop: the good pairs around it are still stored, and a
        // single error follows at the end.
        bool allFit = true;
        for (size_t i = 0; i < from.size(); ++i)
        {
            uint32_t fromCode = 0;
            uint32_t toCode = 0;
            if (!ByteChar(from[i], fromCode) || !ByteChar(to[i], toCode))
            {
                allFit = false;
                continue;
            }
            // The first mapping of a character wins, within a command and across commands: mapping
            // 'a' to 'A' and later 'a' to 'B' leaves 'A'.
            charMap.emplace(fromCode, toCode);
        }
        // Error always gives false, so this reports and fails in one expression, and reports
        // nothing when all pairs fit.
        return allFit || Error(kInvalidType);
    }
    default:
        break;
    }

    // Every other command starts with a layer.
    FontLayer* layer = DataToLayer(param(0));
    if (layer == nullptr)
        return Error(kInvalidType);

    // Reads into a local first, so a parameter that does not parse leaves the field unchanged. Any
    // int is accepted, negative ones included; commands with a narrower range read their own
    // value.
    auto setInt = [&](int& field) {
        int value = 0;
        if (!ReadInt(param(1), value))
            return Error(kInvalidType);
        field = value;
        return true;
    };

    switch (row->command)
    {
    case Command::LayerRequireTags:
    case Command::LayerExcludeTags:
    {
        std::vector<std::string> tags;
        if (!DataToStringVector(param(1), tags))
            return Error(kInvalidType);
        // Tags are added to those already there, including those a layer copied from its source;
        // no command here clears them.
        auto& target = row->command == Command::LayerRequireTags ? layer->requiredTags : layer->excludedTags;
        for (const std::string& tag : tags)
            target.push_back(StringToUpper(tag));
        return true;
    }
    case Command::LayerPointRange:
    {
        int low = 0;
        int high = 0;
        // Both numbers are read before either is stored, so a bad second one leaves the old range
        // whole.
        if (!ReadInt(param(1), low) || !ReadInt(param(2), high))
            return Error(kInvalidType);
        layer->minPointSize = low;
        layer->maxPointSize = high;
        return true;
    }
    case Command::LayerSetPointSize:
    {
        int size = 0;
        // Unlike setInt this refuses negative sizes; 0 stays allowed because it marks a layer that
        // is never scaled.
        if (!ReadInt(param(1), size) || size < 0)
            return Error(kInvalidType);
        layer->pointSize = size;
        return true;
    }
    case Command::LayerSetHeight:
        return setInt(layer->height);
    case Command::LayerSetAscent:
        return setInt(layer->ascent);
    case Command::LayerSetAscentPadding:
        return setInt(layer->ascentPadding);
    case Command::LayerSetLineSpacingOffset:
        return setInt(layer->lineSpacingOffset);
    case Command::LayerSetSpacing:
        return setInt(layer->spacing);
    case Command::LayerSetBaseOrder:
        return setInt(layer->baseOrder);
    case Command::LayerSetDrawMode:
    {
        int mode = 0;
        if (!ReadInt(param(1), mode) || (mode != DRAWMODE_NORMAL && mode != DRAWMODE_ADDITIVE))
            return Error(kInvalidType);
        layer->drawMode = mode;
        return true;
    }
    case Command::LayerSetImage:
    {
        std::string fileName;
        if (!DataToString(param(1), fileName))
            return Error(kInvalidType);
        return SetLayerImage(*layer, fileName);
    }
    case Command::LayerSetColorMult:
    case Command::LayerSetColorAdd:
    {
        // Takes a number or a list of four fractions. 0x80FF0000 gives red 255 with alpha 128,
        // 0xFF0000 has no alpha bits and becomes opaque, and the list 1, 0.5, 0, 1 gives 255, 127,
        // 0, 255.
        Color color;
        if (!DataToColor(param(1), color))
            return Error(kInvalidType);
        (row->command == Command::LayerSetColorMult ? layer->colorMult : layer->colorAdd) = color;
        return true;
    }
    case Command::LayerSetOffset:
    {
        std::vector<int> offset;
        if (!DataToIntVector(param(1), offset) || offset.size() != 2)
            return Error(kInvalidType);
        layer->offsetX = offset[0];
        layer->offsetY = offset[1];
        return true;
    }
    case Command::LayerSetCharWidths:
    case Command::LayerSetKerningPairs:
    case Command::LayerSetCharOrders:
    {
        // The three commands share one shape, keys paired with integers by position, but read
        // their keys differently: widths take one UTF-8 character, kerning takes two, orders take
        // a single byte.
        std::vector<std::string> keys;
        std::vector<int> values;
        if (!DataToStringVector(param(1), keys) || !DataToIntVector(param(2), values))
            return Error(kInvalidType);
        if (keys.size() != values.size())
            return Error("List Size Mismatch");
        bool allFit = true;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            if (row->command == Command::LayerSetCharWidths)
                layer->CharDataForWrite(Utf8ToCodePoint(keys[i])).width = values[i];
            else if (row->command == Command::LayerSetKerningPairs)
            {
                // The value is kept in the first character's record under the second: "AV" with -2
                // makes KerningWith('V') on the record of 'A' return -2.
                uint32_t first = 0;
                uint32_t second = 0;
                if (KerningPair(keys[i], first, second))
                    layer->CharDataForWrite(first).kerningOffsets[second] = values[i];
                else
                    allFit = false;
            }
            else
            {
                // For ASCII the byte and the decoded character are the same code, so the order
                // lands in the record that holds the width. A character of several bytes fails
                // here.
                uint32_t code = 0;
                if (ByteChar(keys[i], code))
                    layer->CharDataForWrite(code).order = values[i];
                else
                    allFit = false;
            }
        }
        return allFit || Error(kInvalidType);
    }
    case Command::LayerSetImageMap:
    case Command::LayerSetCharOffsets:
    {
        std::vector<std::string> keys;
        ListDataElement values;
        if (!DataToStringVector(param(1), keys) || !DataToList(param(2), values))
            return Error(kInvalidType);
        // Both this case and SetImageMap index the values by the key's position, so the sizes must
        // match before either loop starts.
        if (keys.size() != values.elements.size())
            return Error("List Size Mismatch");
        if (row->command == Command::LayerSetImageMap)
            return SetImageMap(*layer, keys, values);
        bool allFit = true;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            // Each offset is a list of its own, x then y. An entry of another shape is skipped and
            // reported once after the loop.
            std::vector<int> offset;
            if (!DataToIntVector(*values.elements[i], offset) || offset.size() != 2)
            {
                allFit = false;
                continue;
            }
            FontCharData& record = layer->CharDataForWrite(Utf8ToCodePoint(keys[i]));
            record.offsetX = offset[0];
            record.offsetY = offset[1];
        }
        return allFit || Error(kInvalidType);
    }
    default:
        return Error("Unknown Command");
    }
}

// Expects as many rectangles as characters, which the caller has checked. It sets only where a
// glyph lies on the sheet; the advance width is a separate field set by LayerSetCharWidths.
bool FontData::SetImageMap(FontLayer& layer, const std::vector<std::string>& chars, const ListDataElement& rects)
{
    const MemoryImage* image = layer.image.GetImage();
    if (image == nullptr)
        return Error("Layer image not set");
    const int64_t imageWidth = image->GetWidth();
    const int64_t imageHeight = image->GetHeight();
    bool allFit = true;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> rect;
        if (!DataToIntVector(*rects.elements[i], rect) || rect.size() != 4)
        {
            // A malformed entry is skipped and the loop goes on, whereas a rectangle outside the
            // sheet ends the command at once, with the earlier rectangles stored and the default
            // height not yet updated.
            allFit = false;
            continue;
        }
        // In 64 bits: a rectangle whose sum passes the int range must not wrap back inside.
        const int64_t x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        // Touching the edge is allowed: on a sheet 256 wide, x 250 with width 6 fits and width 7
        // does not.
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > imageWidth || y + h > imageHeight)
            return Error("Image rectangle out of bounds " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(w) + " " + std::to_string(h) + " - " + std::to_string(imageWidth) + " " +
                         std::to_string(imageHeight));
        layer.CharDataForWrite(Utf8ToCodePoint(chars[i])).imageRect = Rect{rect[0], rect[1], rect[2], rect[3]};
    }
    // Goes over all characters of the layer, not just those of this command, and adds the vertical
    // offset: height 20 with offset 3 counts as 23. Offsets count as they stand now, so
    // LayerSetCharOffsets has to come earlier to affect the default height.
    int64_t tallest = 0;
    for (const auto& [code, record] : layer.chars)
        tallest = std::max(tallest, int64_t(record.imageRect.height) + record.offsetY);
    // The sum of two ints can pass the int range, so it is capped before being narrowed.
    layer.defaultHeight = int(std::min<int64_t>(tallest, std::numeric_limits<int>::max()));
    return allFit || Error(kInvalidType);
}

bool FontData::Define(const ListDataElement& command)
{
    const std::string* name = SingleText(*command.elements[1]);
    if (name == nullptr)
        return Error(kInvalidType);
    const std::string key = StringToUpper(*name);
    if (key.empty() || StartsAsNumberOrQuote(key))
        return Error(kInvalidType);
    // Removed before the value is resolved, so a value that mentions its own name cannot pick up
    // the old definition. A failure below therefore leaves the name undefined.
    defines.erase(key);

    const DataElement& value = *command.elements[2];
    // Each branch makes a copy of its own, because the command is only borrowed and another define
    // can be erased or replaced later. Names are resolved now, so redefining one afterwards does
    // not change this value.
    std::unique_ptr<DataElement> stored;
    if (value.isList)
    {
        auto list = std::make_unique<ListDataElement>();
        if (!DereferenceList(static_cast<const ListDataElement&>(value), *list))
            return false;
        stored = std::move(list);
    }
    else if (const DataElement* other = FindDefine(*SingleText(value)))
    {
        stored = DuplicateDefine(*other);
        // DuplicateDefine has already reported the size bound, so no second error is raised.
        if (!stored)
            return false;
    }
    else
        stored = value.Duplicate();
    defines[key] = std::move(stored);
    return true;
}

// Cuts a horizontal strip into adjoining rectangles and stores them as a define, in the form
// LayerSetImageMap takes. The start rectangle gives x, y and height, and each width replaces its
// third number: 10, 0, 99, 16 with widths 5 and 7 gives 10, 0, 5, 16 and 15, 0, 7, 16.
bool FontData::CreateHorzSpanRectList(const ListDataElement& command)
{
    const std::string* name = SingleText(*command.elements[1]);
    std::vector<int> rect;
    std::vector<int> widths;
    if (name == nullptr || !DataToIntVector(*command.elements[2], rect) || rect.size() != 4 ||
        !DataToIntVector(*command.elements[3], widths))
        return Error(kInvalidType);
    // Counted as a copy of a define is: a short line can turn a long width list into five times as
    // many elements, again and again. Each entry is a list of four numbers of up to 11 characters.
    if (!ChargeExpansion(kElementBytes + int64_t(widths.size()) * (5 * kElementBytes + 4 * 11)))
        return false;
    // Nothing is built until the charge has passed. For 100 widths that charge is 501 times
    // kElementBytes plus 4400 bytes of text.
    auto list = std::make_unique<ListDataElement>();
    // Kept in 64 bits because a running sum of int widths can pass the int range.
    int64_t x = rect[0];
    for (int width : widths)
    {
        auto entry = std::make_unique<ListDataElement>();
        // Numbers are stored as text, the form in which single elements hold their value and from
        // which the typed readers parse it.
        for (int64_t value : {x, int64_t(rect[1]), int64_t(width), int64_t(rect[3])})
            entry->elements.push_back(std::make_unique<SingleDataElement>(std::to_string(value)));
        list->elements.push_back(std::move(entry));
        x += width;
    }
    // Replaces an earlier define of the same name. The rectangle and widths were read into vectors
    // before this, so they may even come from the define being replaced.
    defines[StringToUpper(*name)] = std::move(list);
    return true;
}

} // namespace Tavo
