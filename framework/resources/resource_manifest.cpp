/*
 * Turns an XML manifest into unloaded image, sound and font records, filed by id and listed by
 * group. The entry points create the reader, check the root and then walk the groups, handing each
 * child element to the parser for its kind. Those parsers first register the record through
 * ParseCommonAttributes and then fill in their own fields. Folder and id prefix defaults are
 * shared state, so the order of elements in the manifest matters. Errors go through Fail, which
 * keeps the first and adds the reader's position, so the reader has to live until the error is
 * recorded.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "framework/files/xml_parser.h"
#include "framework/resources/resource_manager.h"
#include "framework/resources/resource_numbers.h"
#include "framework/util/strings.h"

namespace Tavo
{

namespace
{

constexpr const char* kManifestRoot = "ResourceManifest";
// A cel grid beyond this many cels is no strip image but a damaged manifest.
constexpr int64_t kMaxCels = 4096;

// Null means the attribute is absent, which callers tell apart from one present but empty. The
// pointer refers into the element and must not be used after the element is read into again.
const std::string* FindAttribute(const XMLElement& element, const char* name)
{
    auto found = element.attributes.find(name);
    return found == element.attributes.end() ? nullptr : &found->second;
}

bool HasAttribute(const XMLElement& element, const char* name)
{
    return element.attributes.count(name) != 0;
}

// The file name after the last separator without its last extension; a leading '.' starts no
// extension and "." and ".." have none.
std::string PathStem(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == "." || name == "..")
        return name;
    // Only the last extension goes: "ui/logo.big.png" gives "logo.big", and ".logo" stays whole.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

// Lexical normalisation with "/" as the one separator.
std::string NormaliseLexically(const std::string& text)
{
    std::string slashed = text;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return std::filesystem::path(slashed).lexically_normal().generic_string();
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The fallback serves only a missing attribute; one that is present gives whatever ParseLeadingInt
// makes of its text.
int32_t AttributeInt(const XMLElement& element, const char* name, int32_t absent)
{
    const std::string* value = FindAttribute(element, name);
    return value ? ParseLeadingInt(*value) : absent;
}

// A missing attribute counts as "none". An unknown word returns false and leaves the type as it
// was.
bool ParseAnimationType(const std::string* value, CelAnimationType& type)
{
    if (value == nullptr || Tavo::EqualsIgnoringCase(*value, "none"))
        type = CEL_ANIM_NONE;
    else if (Tavo::EqualsIgnoringCase(*value, "once"))
        type = CEL_ANIM_ONCE;
    else if (Tavo::EqualsIgnoringCase(*value, "loop"))
        type = CEL_ANIM_LOOP;
    else if (Tavo::EqualsIgnoringCase(*value, "pingpong"))
        type = CEL_ANIM_PINGPONG;
    else
        return false;
    return true;
}

} // namespace

bool ResourceManager::ParseManifestFile(const std::string& path)
{
    manifestReader = std::make_unique<XMLParser>();
    if (!manifestReader->OpenFile(path))
    {
        // Fail comes before the reset because it takes the file name and line from the reader.
        Fail("Resource file not found: " + path);
        manifestReader.reset();
        return false;
    }
    return ParseManifestRoot();
}

bool ResourceManager::ParseManifestText(const std::string& text)
{
    manifestReader = std::make_unique<XMLParser>();
    manifestReader->SetSourceText(text);
    return ParseManifestRoot();
}

bool ResourceManager::ParseManifestRoot()
{
    XMLElement element;
    bool foundRoot = false;
    // Anything ahead of the first start tag is skipped; that tag has to be the root.
    while (!manifestReader->HasFailed())
    {
        if (!manifestReader->NextElement(&element))
        {
            // A clean end of input has no text of its own; the missing root then says what is wrong.
            if (manifestReader->HasFailed())
                Fail(manifestReader->GetErrorText());
            break;
        }
        if (element.type == XML_ELEMENT_START)
        {
            foundRoot = true;
            break;
        }
    }
    // If the reader failed above, its text is already recorded and this call changes nothing.
    if (!foundRoot || element.value != kManifestRoot)
        Fail("Expecting ResourceManifest tag");
    return ParseResourceGroups();
}

bool ResourceManager::ParseResourceGroups()
{
    // An unexpected root does not stop the reading: only a reader that failed has nothing more to
    // give. An error found in the groups below ends the reading where it was found.
    XMLElement element;
    while (manifestReader && !manifestReader->HasFailed())
    {
        if (!manifestReader->NextElement(&element))
            break;
        // An element that is neither a start tag nor text, such as an end tag, is passed over.
        if (element.type == XML_ELEMENT_START)
        {
            if (element.value != "Resources")
            {
                Fail("Invalid Section '" + element.value + "'");
                break;
            }
            // A name used before, in whatever letter case, finds the existing list, so a second
            // section adds to the same group. Map entries stay in place as others are added, which
            // keeps currentGroup valid.
            const std::string* id = FindAttribute(element, "id");
            currentGroupName = id ? *id : std::string();
            // Found or made before the name is checked, so even a nameless group exists afterwards.
            currentGroup = &groupMap[currentGroupName];
            if (currentGroupName.empty())
            {
                Fail("No id specified.");
                break;
            }
            if (!ParseGroupElement())
                break;
        }
        else if (element.type == XML_ELEMENT_TEXT)
        {
            Fail("Element Not Expected '" + element.value + "'");
            break;
        }
    }
    // Picks up a reader error that ended either this loop or ParseGroupElement, which returns
    // false without recording it.
    if (manifestReader && manifestReader->HasFailed())
        Fail(manifestReader->GetErrorText());
    // From here on Fail adds no line or file name, so later loading errors do not point into the
    // manifest.
    manifestReader.reset();
    // The flag is not limited to this pass: an error recorded earlier and not cleared also gives
    // false.
    return !failed;
}

// Reads the children of one group up to its end tag.
bool ResourceManager::ParseGroupElement()
{
    XMLElement element;
    while (manifestReader->NextElement(&element))
    {
        if (element.type == XML_ELEMENT_END)
            return true;
        if (element.type == XML_ELEMENT_TEXT)
            return Fail("Element Not Expected '" + element.value + "'");
        if (element.type != XML_ELEMENT_START)
            continue;

        bool parsed = false;
        if (element.value == "Image")
            parsed = ParseImageElement(element);
        else if (element.value == "Sound")
            parsed = ParseSoundElement(element);
        else if (element.value == "Font")
            parsed = ParseFontElement(element);
        else if (element.value == "SetDefaults")
            parsed = ParseDefaultsElement(element);
        else
            return Fail("Invalid Section '" + element.value + "'");
        if (!parsed)
            return false;
        // A resource element must be empty, so the very next element has to be its end tag. This
        // read overwrites the element, so its parser must have taken all it needs by now.
        if (!manifestReader->NextElement(&element))
            return false;
        if (element.type != XML_ELEMENT_END)
            return Fail("Unexpected element found.");
    }
    return false;
}

// Takes ownership of the record and passes it to the map on success. On failure the record is
// destroyed on return, so a caller's raw pointer to it must not be used after false.
bool ResourceManager::ParseCommonAttributes(const XMLElement& element, std::unique_ptr<BaseRes> record, ResMap& map)
{
    const std::string* path = FindAttribute(element, "path");
    if (path == nullptr || path->empty())
        return Fail("No path specified.");

    record->attributes = element.attributes;
    record->programMade = false;
    // The path is known not to be empty here, so its first character can be read.
    if ((*path)[0] == '!')
    {
        record->path = *path;
        record->programMade = *path == "!program";
    }
    else
    {
        // No separator is added, because ParseDefaultsElement ends the folder with one: "images/"
        // and "logo.png" give "images/logo.png".
        record->path = defaultFolder + *path;
    }

    const std::string* idValue = FindAttribute(element, "id");
    // The prefix goes before a written id as well as a derived one. With prefix "IMG_" and no id,
    // "images/logo.png" becomes "IMG_logo".
    const std::string id = defaultIdPrefix + (idValue ? *idValue : PathStem(record->path));
    record->group = currentGroupName;
    record->id = id;

    // Ids are unique within a kind across all groups, but an image and a sound may share one since
    // each kind has its own map.
    if (map.count(id) != 0)
        return Fail("Resource already defined.");
    // The plain pointer is taken before the move empties the owner; the group list then keeps it
    // in manifest order.
    BaseRes* stored = record.get();
    map.emplace(id, std::move(record));
    if (currentGroup != nullptr)
        currentGroup->push_back(stored);
    return true;
}

bool ResourceManager::ParseImageElement(const XMLElement& element)
{
    auto owned = std::make_unique<ImageRes>();
    ImageRes* record = owned.get();
    if (!ParseCommonAttributes(element, std::move(owned), imageMap))
        return false;

    // These flags depend on presence alone, so a4r4g4b4="false" still turns the flag on.
    record->a4r4g4b4 = HasAttribute(element, "a4r4g4b4");
    record->a8r8g8b8 = HasAttribute(element, "a8r8g8b8");
    record->ddsurface = HasAttribute(element, "ddsurface");
    record->minsubdivide = HasAttribute(element, "minsubdivide");
    record->purge = HasAttribute(element, "nobits") || HasAttribute(element, "nobits3d");

    // The default folder is always prepended here; the "!" exception for the main path does not
    // apply.
    if (const std::string* value = FindAttribute(element, "alphaimage"))
        record->alphaImagePath = defaultFolder + *value;
    if (const std::string* value = FindAttribute(element, "alphagrid"))
        record->alphaGridPath = defaultFolder + *value;
    if (const std::string* value = FindAttribute(element, "variant"))
        record->variant = *value;

    record->alphaColor = 0xFFFFFF;
    if (const std::string* value = FindAttribute(element, "alphacolor"))
        ScanHexInt(*value, record->alphaColor);

    record->rows = AttributeInt(element, "rows", 1);
    record->cols = AttributeInt(element, "cols", 1);
    // The product is taken in 64 bits, since 65536 by 65536 would not fit in 32. The record is
    // already registered, so after this or a later failure it stays in the map and group.
    if (record->rows < 1 || record->cols < 1 || int64_t{record->rows} * record->cols > kMaxCels)
        return Fail("Invalid cel grid.");

    CelAnimation& anim = record->animation;
    if (!ParseAnimationType(FindAttribute(element, "anim"), anim.type))
        return Fail("Invalid animation type.");
    // Without an animation the delay and frame map attributes are ignored and the defaults stay.
    if (anim.type == CEL_ANIM_NONE)
        return true;

    // The longer side counts as the strip's length, so 1 row by 8 columns gives 8 cels.
    const int32_t cels = std::max(record->rows, record->cols);
    anim.frameDelay = AttributeInt(element, "framedelay", anim.frameDelay);
    const int32_t beginDelay = AttributeInt(element, "begindelay", 0);
    const int32_t endDelay = AttributeInt(element, "enddelay", 0);
    if (const std::string* value = FindAttribute(element, "perframedelay"))
        ParseIntList(*value, anim.perFrameDelays);
    if (const std::string* value = FindAttribute(element, "framemap"))
        ParseIntList(*value, anim.frameMap);

    anim.celCount = cels < 1 ? 1 : cels;
    if (anim.frameDelay < 1)
        anim.frameDelay = 1;
    // Plays forward and back without repeating either end: 4 cels give 0, 1, 2, 3, 2, 1, so six
    // steps. A frame map from the manifest is replaced.
    if (anim.type == CEL_ANIM_PINGPONG && anim.celCount >= 2)
    {
        anim.frameMap.clear();
        for (int32_t i = 0; i < cels; ++i)
            anim.frameMap.push_back(i);
        for (int32_t i = cels - 2; i >= 1; --i)
            anim.frameMap.push_back(i);
    }
    // From here celCount is the number of steps played, which can differ from the number of cels
    // in the image.
    if (!anim.frameMap.empty())
        anim.celCount = static_cast<int32_t>(anim.frameMap.size());
    // The begin delay overrides the first entry of the per-frame list, or starts a list if there
    // is none.
    if (beginDelay > 0)
    {
        if (anim.perFrameDelays.empty())
            anim.perFrameDelays.resize(1);
        anim.perFrameDelays[0] = beginDelay;
    }
    if (endDelay > 0)
    {
        // The list must reach the last step before that step can be set; the zeros filled in are
        // replaced below. With a single step the end delay overwrites the begin delay.
        if (anim.perFrameDelays.size() < static_cast<size_t>(anim.celCount))
            anim.perFrameDelays.resize(static_cast<size_t>(anim.celCount), 0);
        anim.perFrameDelays[static_cast<size_t>(anim.celCount) - 1] = endDelay;
    }
    if (!anim.perFrameDelays.empty())
    {
        // Cuts or pads the list to one entry per step, and an entry below 1 takes the frame delay.
        // With 4 steps, frame delay 10, begin 50 and end 30, the list 50, 0, 0, 30 becomes 50, 10,
        // 10, 30 and totals 100.
        anim.perFrameDelays.resize(static_cast<size_t>(anim.celCount), 0);
        int64_t total = 0;
        for (int32_t& delay : anim.perFrameDelays)
        {
            if (delay < 1)
                delay = anim.frameDelay;
            total += delay;
        }
        anim.totalDuration = ClampToInt32(total);
    }
    else
    {
        anim.totalDuration = ClampToInt32(int64_t{anim.celCount} * anim.frameDelay);
    }
    if (!anim.frameMap.empty())
        anim.frameMap.resize(static_cast<size_t>(anim.celCount), 0);

    // The grid limit checked above keeps this product within 32 bits. The map may name any cel of
    // the whole grid, not just those along its longer side.
    const int32_t celTotal = record->rows * record->cols;
    for (int32_t cel : anim.frameMap)
        if (cel < 0 || cel >= celTotal)
            return Fail("Invalid frame map.");
    return true;
}

bool ResourceManager::ParseSoundElement(const XMLElement& element)
{
    auto owned = std::make_unique<SoundRes>();
    SoundRes* record = owned.get();
    if (!ParseCommonAttributes(element, std::move(owned), soundMap))
        return false;
    // Each value is scanned over the record's default, so a missing attribute keeps the value that
    // means not given.
    if (const std::string* value = FindAttribute(element, "volume"))
        ScanDecimal(*value, record->volume);
    if (const std::string* value = FindAttribute(element, "pan"))
        ScanInt(*value, record->pan);
    return true;
}

bool ResourceManager::ParseFontElement(const XMLElement& element)
{
    auto owned = std::make_unique<FontRes>();
    FontRes* record = owned.get();
    if (!ParseCommonAttributes(element, std::move(owned), fontMap))
        return false;
    if (const std::string* value = FindAttribute(element, "image"))
        record->imagePath = *value;
    if (const std::string* value = FindAttribute(element, "tags"))
        record->tags = *value;

    constexpr std::string_view kSystemPrefix = "!sys:";
    record->systemFont = false;
    // The prefix is still at the front because ParseCommonAttributes leaves "!" paths without the
    // default folder. It is stripped after the id was derived, so a font without an id keeps the
    // prefix in its id.
    if (record->path.compare(0, kSystemPrefix.size(), kSystemPrefix) == 0)
    {
        record->systemFont = true;
        record->path = record->path.substr(kSystemPrefix.size());
        // A missing size reads as 0 and fails too. The size gets no field of its own and stays
        // available in the record's attributes.
        if (AttributeInt(element, "size", 0) <= 0)
            return Fail("SysFont needs point size");
    }
    return true;
}

// Affects only the records read after it and carries over into later groups until set again. An
// attribute left out keeps its earlier default.
bool ResourceManager::ParseDefaultsElement(const XMLElement& element)
{
    if (const std::string* value = FindAttribute(element, "path"))
    {
        // A folder given with its trailing separator gets no second one.
        std::string folder = value->empty() ? std::string() : NormaliseLexically(*value);
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        defaultFolder = folder;
    }
    // The prefix gets the same path normalisation as the folder, so a backslash in it becomes "/",
    // but no separator is added at its end.
    if (const std::string* value = FindAttribute(element, "idprefix"))
        defaultIdPrefix = value->empty() ? std::string() : NormaliseLexically(*value);
    return true;
}

// The first error wins because later ones are often its consequences. The constant false lets a
// parser record and return in one statement.
bool ResourceManager::Fail(const std::string& text)
{
    std::lock_guard guard(recordLock);
    if (failed)
        return false;
    failed = true;
    errorText = text;
    if (manifestReader)
    {
        if (manifestReader->GetCurrentLineNum() > 0)
            errorText += fmt::format(" on Line {}", manifestReader->GetCurrentLineNum());
        if (!manifestReader->GetFileName().empty())
            errorText += " in File '" + manifestReader->GetFileName() + "'";
    }
    return false;
}

} // namespace Tavo
