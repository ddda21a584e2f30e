#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "tests/support/font_builder.h"

namespace EffectsTest
{

// Image fonts made from font descriptions over glyph sheets that the test adds. Descriptions name
// their sheets without a folder.
class ImageFonts
{
public:
    ImageFonts() = default;
    ImageFonts(const ImageFonts&) = delete;
    ImageFonts& operator=(const ImageFonts&) = delete;

    void AddSheet(const std::string& name, const TestSupport::GlyphSheet& sheet)
    {
        resources.AddSheet("fonts/" + name, sheet);
    }

    Tavo::ImageFont* Make(const std::string& description)
    {
        Tavo::FontData* data = resources.LoadText(description);
        EXPECT_TRUE(data->loaded) << description;
        fonts.push_back(std::make_unique<Tavo::ImageFont>(data));
        fonts.back()->Prepare();
        fonts.back()->prepared = true;
        return fonts.back().get();
    }

    TestSupport::FontResources resources;
    // Declared after the application whose image cache holds their sheets, so that they go first.
    std::vector<std::unique_ptr<Tavo::ImageFont>> fonts;
};

// A sheet of glyphs of the given widths, all opaque white, so that a glyph shows its tint exactly.
inline TestSupport::GlyphSheet WhiteSheet(const std::vector<int>& widths, int height)
{
    TestSupport::GlyphSheet sheet = TestSupport::MakeGlyphSheet(widths, height);
    for (uint32_t& pixel : sheet.pixels)
        pixel = 0xFFFFFFFF;
    return sheet;
}

} // namespace EffectsTest
