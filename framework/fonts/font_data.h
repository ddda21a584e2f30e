#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "framework/fonts/desc_parser.h"
#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/graphics/shared_image.h"

namespace Tavo
{

class FontData;
class MemoryImage;
class TavoAppBase;

// One character of one layer.
struct FontCharData
{
    Rect imageRect;
    int offsetX = 0;
    int offsetY = 0;
    // Extra advance when the keyed character follows this one.
    std::map<uint32_t, int> kerningOffsets;
    int width = 0;
    int order = 0;

    // 0 for a pair without an entry.
    int KerningWith(uint32_t next) const
    {
        auto found = kerningOffsets.find(next);
        return found == kerningOffsets.end() ? 0 : found->second;
    }
};

// One layer of a font: a glyph sheet cut into per-character rectangles, with its own metrics,
// colours, tags and point range.
class FontLayer
{
public:
    explicit FontLayer(FontData* font) : fontData(font) {}

    // The record of a character; an empty one when there is none. Never inserts, so a loaded font
    // is only read and fonts sharing it may be used on several threads.
    const FontCharData& GetCharData(uint32_t codePoint) const;
    // The record to fill while loading, made when missing.
    FontCharData& CharDataForWrite(uint32_t codePoint) { return chars[codePoint]; }

    FontData* fontData;
    std::vector<std::string> requiredTags;
    std::vector<std::string> excludedTags;
    std::map<uint32_t, FontCharData> chars;
    Color colorMult{255, 255, 255, 255};
    Color colorAdd{0, 0, 0, 0};
    // The glyph sheet: a counted entry of the application's image cache, or for a strip font an
    // image its owner keeps alive. A copy of the layer counts one more reference.
    SharedImageRef image;
    int drawMode = -1;
    int offsetX = 0;
    int offsetY = 0;
    int spacing = 0;
    int minPointSize = -1;
    int maxPointSize = -1;
    // The size the sheet was drawn at; 0 means it is never scaled for point size.
    int pointSize = 0;
    int ascent = 0;
    int ascentPadding = 0;
    // 0 means defaultHeight.
    int height = 0;
    int defaultHeight = 0;
    int lineSpacingOffset = 0;
    int baseOrder = 0;
};

// A parsed font: layers in creation order, a character map, a default point size and the defines
// of its description. Filled once by a description or an image strip and only read afterwards.
class FontData : public DescParser
{
public:
    FontData() = default;
    ~FontData() override = default;

    // Reports through the application's fatal-error box with the prefix, line and command.
    bool Error(const std::string& message) override;
    bool HandleCommand(const ListDataElement& command) override;

    // A one-layer font from an image strip and its widths file (read through the file system).
    bool LoadLegacy(MemoryImage* image, const std::string& widthsPath);

    // Null for a list or an unknown name ("Undefined Layer").
    FontLayer* DataToLayer(const DataElement& element);
    bool DataToColor(const DataElement& element, Color& color);

    // The character map applied before any lookup.
    uint32_t MapChar(uint32_t codePoint) const
    {
        auto found = charMap.find(codePoint);
        return found == charMap.end() ? codePoint : found->second;
    }

    bool loaded = false;
    std::atomic<int32_t> refCount{0};
    TavoAppBase* app = nullptr;
    int defaultPointSize = 0;
    std::map<uint32_t, uint32_t> charMap;
    // A list: elements never move, so pointers to layers stay valid.
    std::list<FontLayer> layers;
    std::map<std::string, FontLayer*> layerNames;
    std::string sourcePath;
    std::string errorPrefix;

protected:
    bool ReadDescriptorText(const std::string& path, std::string& text) override;

private:
    bool SetLayerImage(FontLayer& layer, const std::string& fileName);
    bool SetImageMap(FontLayer& layer, const std::vector<std::string>& chars, const ListDataElement& rects);
    bool Define(const ListDataElement& command);
    bool CreateHorzSpanRectList(const ListDataElement& command);
};

// The code point of a text holding exactly one UTF-8 sequence, else 0.
uint32_t Utf8ToCodePoint(const std::string& text);

} // namespace Tavo
