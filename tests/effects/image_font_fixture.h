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

// Image fonts made from font descriptions over glyph sheets that the test adds to `images`.
class ImageFonts
{
public:
    ImageFonts() = default;
    ImageFonts(const ImageFonts&) = delete;
    ImageFonts& operator=(const ImageFonts&) = delete;

    Tavo::ImageFont* Make(const std::string& description)
    {
        auto* data = new Tavo::FontData;
        data->imageSource = &images;
        data->loaded = data->RunDescriptorText(description);
        EXPECT_TRUE(data->loaded) << description;
        fonts.push_back(std::make_unique<Tavo::ImageFont>(data));
        fonts.back()->Prepare();
        fonts.back()->prepared = true;
        return fonts.back().get();
    }

    TestSupport::MapImageSource images;
    // Declared after the sheets, so that the fonts go first.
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
