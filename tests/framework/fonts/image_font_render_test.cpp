// Draws image fonts through a real OpenGL context (Mesa under Xvfb) and reads the pixels back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/fonts/font_data.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "tests/support/font_builder.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_window.h"
#include "tests/support/platform_required.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_folder.h"

using namespace Tavo;
using namespace TestSupport;

namespace
{

// Fonts draw through the interface and the interface draws into the window, so the members are
// declared in that order and go away in reverse.
class FontOnScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!window.Open(800, 600))
            TAVO_PLATFORM_MISSING("no OpenGL window can be made here");
        // On the application's registry, where its image cache and the fonts' scaled sheets live.
        gl = std::make_unique<GLInterface>(resources.app->imageRegistry, window.window, 800, 600);
        ASSERT_TRUE(gl->Init());
        gl->UpdateViewport();
    }

    void TearDown() override
    {
        // Fonts are released first, while the interface and its context still exist for the images
        // they hold. If SetUp stopped early, gl is still null and the reset does nothing.
        fonts.clear();
        gl.reset();
    }

    // Returns a pointer that stays owned by fonts and is valid until TearDown. Adding more fonts
    // moves only the owning pointers, not the fonts themselves. The load is checked with EXPECT
    // because the fatal form needs a function that returns nothing.
    ImageFont* MakeFont(const std::string& description)
    {
        FontData* data = resources.LoadText(description);
        EXPECT_TRUE(data->loaded);
        fonts.push_back(std::make_unique<ImageFont>(data));
        fonts.back()->Prepare();
        // Set by hand because Prepare is called directly here.
        fonts.back()->prepared = true;
        return fonts.back().get();
    }

    std::vector<uint32_t> Render()
    {
        // Drawing is collected in batches, so what is still queued must be sent before the screen
        // is read, or the last glyphs could be absent.
        GLFlushBatch();
        return window.ReadScreen();
    }

    uint32_t At(const std::vector<uint32_t>& screen, int x, int y) const
    {
        // Pixels are stored row by row from the top, and the mask drops alpha so that only red,
        // green and blue are compared.
        return screen[size_t(y) * size_t(window.width) + size_t(x)] & 0xFFFFFF;
    }

    FontResources resources;
    ScopedGLGlobals globals;
    GLWindow window;
    std::unique_ptr<GLInterface> gl;
    std::vector<std::unique_ptr<ImageFont>> fonts;
};

TEST_F(FontOnScreen, GlyphsLandOnTheListedRectangles)
{
    resources.AddSheet("fonts/glyphs.png", MakeGlyphSheet({12, 6, 8}, 10));
    ImageFont* font = MakeFont("CreateLayer Main; LayerSetImage Main glyphs.png; LayerSetAscent Main 8;"
                               "LayerSetPointSize Main 12; SetDefaultPointSize 12;"
                               "LayerSetImageMap Main ('A' 'B' 'c') ((0 0 12 10) (12 0 6 10) (18 0 8 10));"
                               "LayerSetCharWidths Main ('A' 'B' 'c') (14 8 10);");
    // At the sheet's own size and from a sheet stretched to twice it.
    for (int factor : {1, 2})
    {
        SCOPED_TRACE(factor);
        // The layer is made for 12 points, so 24 asks for a doubled sheet and the expected sizes
        // below scale with the factor.
        font->SetPointSize(12 * factor);
        Graphics g(gl->GetScreenImage());
        // A black ground makes each pixel outside the glyphs read as 0.
        g.color = Color{0, 0, 0, 255};
        g.FillRect(0, 0, 800, 600);
        std::vector<Rect> rects;
        int width = 0;
        font->DrawStringEx(&g, 100, 100, "ABc", kColorWhite, &rects, &width);
        auto screen = Render();

        ASSERT_EQ(rects.size(), 3u);
        // The advances are 14, 8 and 10, each two more than the glyph is wide.
        EXPECT_EQ(width, 32 * factor);
        // The y given to the draw call is the baseline, so the top lies one ascent above it: 92 at
        // factor 1 and 84 at factor 2.
        EXPECT_EQ(rects[0], (Rect{100, 100 - 8 * factor, 12 * factor, 10 * factor}));
        for (size_t i = 0; i < rects.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Rect& r = rects[i];
            const uint32_t colour = GlyphColor(i) & 0xFFFFFF;
            // The two opposite corners and the centre must have the glyph's plain colour, so a
            // shift by one pixel or a blurred edge fails here.
            EXPECT_EQ(At(screen, r.x, r.y), colour);
            EXPECT_EQ(At(screen, r.x + r.width - 1, r.y + r.height - 1), colour);
            EXPECT_EQ(At(screen, r.x + r.width / 2, r.y + r.height / 2), colour);
            // Nothing outside: above, left of and in the gap the advance leaves after each glyph.
            EXPECT_EQ(At(screen, r.x, r.y - 1), 0u);
            EXPECT_EQ(At(screen, r.x - 1, r.y + r.height / 2), 0u);
            EXPECT_EQ(At(screen, r.x + r.width, r.y + r.height / 2), 0u);
        }
    }
}

// Block glyphs with a transparent rim, so that letters, gaps and the shadow show.
GlyphSheet CardSheet(const std::vector<int>& widths, int height)
{
    GlyphSheet sheet = MakeGlyphSheet(widths, height);
    int x = 0;
    for (int w : widths)
    {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < w; ++column)
            {
                // Two clear rows at the top and one clear pixel on the other sides.
                const bool rim = row < 2 || column == 0 || column == w - 1 || row == height - 1;
                // The inside is half transparent. In a block 10 wide and 18 high it covers columns
                // 3 to 6 and rows 5 to 13, while a block 5 wide has no such column and stays
                // solid.
                const bool hole = column > 2 && column < w - 3 && row > 4 && row < height - 4;
                sheet.pixels[size_t(row) * size_t(sheet.width) + size_t(x + column)] =
                    rim ? 0 : hole ? 0x80FFFFFF : 0xFFFFFFFF;
            }
        x += w;
    }
    return sheet;
}

TEST_F(FontOnScreen, TextCardScreenshot)
{
    // Lower-case letters narrow, capitals wide, the space a gap.
    std::string chars;
    std::vector<int> widths;
    // Writes the character in quotes with a blank after it, the form in which a description lists
    // characters.
    auto addChar = [&](char c) {
        chars.push_back('\'');
        chars.push_back(c);
        chars += "' ";
    };
    // Characters and widths are added in step, since the description pairs them by position.
    for (char c = 'a'; c <= 'z'; ++c)
    {
        addChar(c);
        widths.push_back(c == 'i' || c == 'l' ? 5 : c == 'm' || c == 'w' ? 14 : 10);
    }
    for (char c = 'A'; c <= 'Z'; ++c)
    {
        addChar(c);
        widths.push_back(14);
    }
    resources.AddSheet("fonts/card.png", CardSheet(widths, 18));
    std::string rects = "(";
    std::string advances = "(";
    int x = 0;
    for (int w : widths)
    {
        // Appended one part at a time: g++ 12 misreads "(" + std::to_string(...) as an overlapping copy.
        rects += '(';
        rects += std::to_string(x);
        rects += " 0 ";
        rects += std::to_string(w);
        rects += " 18) ";
        advances += std::to_string(w) + " ";
        x += w;
    }
    // The space gets a width but no rectangle, so it only advances. Shadow copies Main with its
    // kerning and widths, then moves by two pixels, turns black at alpha 0x60 and takes a lower
    // base order than Main.
    const std::string description = "CreateLayer Main; LayerSetImage Main card.png; LayerSetAscent Main 14;"
                                    "LayerSetPointSize Main 18; SetDefaultPointSize 18;"
                                    "LayerSetImageMap Main (" + chars + ") " + rects + ");"
                                    "LayerSetCharWidths Main (" + chars + ") " + advances + ");"
                                    "LayerSetCharWidths Main (' ') (8); LayerSetSpacing Main 2;"
                                    "LayerSetKerningPairs Main ('AV' 'VA' 'Te') (-4 -4 -3);"
                                    "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (2 2);"
                                    "LayerSetColorMult Shadow 0x60000000; LayerSetBaseOrder Shadow -2;";
    ImageFont* body = MakeFont(description);
    ImageFont* title = static_cast<ImageFont*>(body->Duplicate());
    // The duplicate comes back as a plain pointer, so it is handed to fonts at once to be released
    // with the others.
    fonts.emplace_back(title);
    // Only the duplicate is scaled, to 27 pixels from 18. The body font keeps its size.
    title->SetScale(1.5);

    Graphics g(gl->GetScreenImage());
    g.color = Color{40, 60, 90, 255};
    g.FillRect(0, 0, 800, 600);
    g.color = Color{230, 220, 190, 255};
    g.FillRect(100, 80, 600, 420);
    g.color = Color{90, 60, 30, 255};
    g.DrawRect(100, 80, 600, 420);

    g.font = title;
    g.color = Color{120, 30, 20, 255};
    g.WriteString("Tower Card", 120, 140, 560, 0);
    g.font = body;
    g.color = Color{30, 30, 60, 255};
    // The marks between carets switch the colour for two words and then restore the earlier one.
    // The result is the height used.
    const int used = g.WriteWordWrapped(Rect{130, 200, 540, 260},
                                        "AVA Tea wall ^C02020^red words^oldclr^ then back to ink. "
                                        "Mixed lines wrap within the card and kerning pulls AV together.",
                                        -1, -1);
    // More than two line heights shows that the text really wrapped.
    EXPECT_GT(used, 2 * body->GetLineSpacing());
    auto screen = Render();

    const TestSupport::TempFolder shots;
    ASSERT_TRUE(WritePng(shots.Join("image_font_card.png"), 800, 600, screen));
    // Something of the title's ink reached the card.
    bool titleInk = false;
    // The search covers the title's rows, whose top is near 119: baseline 140 less 14 times 1.5.
    // It looks for 0x781E14, which is the title colour 120, 30, 20, so an opaque title pixel
    // matches while blended edges and the shadow do not.
    for (int y = 110; y < 150 && !titleInk; ++y)
        for (int x = 120; x < 680 && !titleInk; ++x)
            titleInk = At(screen, x, y) == 0x781E14u;
    EXPECT_TRUE(titleInk);
}

} // namespace
