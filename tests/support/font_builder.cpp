/*
 * Makes font input for tests: sheets of coloured blocks whose rectangles are known, files in the
 * resource folder, and font data run from a description held in text. The application is built
 * with a fake clock and a recording presenter, and each font data is attached to it before its
 * description runs, so that errors carry the path.
 */
#include "tests/support/font_builder.h"

#include <gtest/gtest.h>

#include "framework/fonts/font_data.h"
#include "tests/support/png_writer.h"

namespace TestSupport
{

uint32_t GlyphColor(size_t index)
{
    static const uint32_t kColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                       0xFFFF00FF, 0xFF00FFFF, 0xFFFF8000, 0xFF8000FF};
    // Eight colours in turn: glyph 8 has the colour of glyph 0 again.
    return kColors[index % (sizeof(kColors) / sizeof(kColors[0]))];
}

GlyphSheet MakeGlyphSheet(const std::vector<int>& widths, int height)
{
    GlyphSheet sheet;
    sheet.height = height;
    for (int w : widths)
        sheet.width += w;
    // Widths {3, 5} at height 4 give 8 x 4 pixels, with the second glyph's rectangle starting at x
    // = 3.
    sheet.pixels.assign(size_t(sheet.width) * size_t(height), 0);
    int x = 0;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < widths[i]; ++column)
                sheet.pixels[size_t(row) * size_t(sheet.width) + size_t(x + column)] = GlyphColor(i);
        sheet.rects.push_back(Tavo::Rect{x, 0, widths[i], height});
        x += widths[i];
    }
    return sheet;
}

FontResources::FontResources()
{
    app = std::make_unique<Tavo::TavoAppBase>();
    app->clock = std::make_unique<FakeClock>(1000);
    auto owned = std::make_unique<RecordingPresenter>();
    // Taken before the move: the application owns the presenter from then on.
    presenter = owned.get();
    app->messagePresenter = std::move(owned);
}

void FontResources::AddSheet(const std::string& name, const GlyphSheet& sheet)
{
    AddFile(name, EncodeArgbPng(sheet.width, sheet.height, sheet.pixels));
}

void FontResources::AddFile(const std::string& name, const std::string& bytes)
{
    // A failed assertion returns from this function only, so the calling test runs on.
    ASSERT_FALSE(bytes.empty()) << name;
    ASSERT_TRUE(folder.Write("data/" + name, bytes)) << name;
}

void FontResources::Attach(Tavo::FontData& data, const std::string& sourcePath)
{
    data.app = app.get();
    data.errorPrefix = "Font Descriptor Error in " + sourcePath + "\r\n";
    data.sourcePath = sourcePath;
}

Tavo::FontData* FontResources::LoadText(const std::string& description, const std::string& sourcePath)
{
    auto* data = new Tavo::FontData;
    Attach(*data, sourcePath);
    data->loaded = data->RunDescriptorText(description);
    return data;
}

} // namespace TestSupport
