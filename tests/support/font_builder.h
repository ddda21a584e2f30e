#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/fonts/font_image_source.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/rect.h"

namespace TestSupport
{

// Glyphs laid left to right, each a solid block of its own opaque colour.
struct GlyphSheet
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
    std::vector<Tavo::Rect> rects;
};

GlyphSheet MakeGlyphSheet(const std::vector<int>& widths, int height);
// The colour MakeGlyphSheet gives glyph index.
uint32_t GlyphColor(size_t index);

// Serves layer images from a table of ready images by resolved path.
class MapImageSource : public Tavo::FontImageSource
{
public:
    Tavo::MemoryImage* GetLayerImage(const std::string& path, bool& created) override;
    // Adds an image made of the sheet's pixels under path.
    Tavo::MemoryImage* Add(const std::string& path, const GlyphSheet& sheet, Tavo::ImageRegistry* registry = nullptr);

    std::map<std::string, std::unique_ptr<Tavo::MemoryImage>> images;
    std::vector<std::string> requests;

private:
    std::set<std::string> mHandedOut;
};

} // namespace TestSupport
