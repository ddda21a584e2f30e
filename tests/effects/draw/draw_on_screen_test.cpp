// Draws the helpers and texts through a real OpenGL context (Mesa under Xvfb) and reads the pixels back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "effects/draw/draw_helpers.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"
#include "tests/effects/image_font_fixture.h"
#include "tests/support/gl_window.h"
#include "tests/support/pattern_image.h"
#include "tests/support/platform_required.h"
#include "tests/support/png_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{
// Images hold these with full alpha, while At drops the alpha, so kRed reads back as 0xFF0000.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Holds a window, a GL interface on it and a context that draws to its screen image. A test draws
// through mGraphics, then calls Render for a copy of the pixels, which At and Bounds examine.
class DrawOnScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!mWindow.Open(800, 600))
            TAVO_PLATFORM_MISSING("no OpenGL window can be made here");
        // On the application's registry, where its image cache keeps the font sheets.
        mGL = std::make_unique<Tavo::GLInterface>(Registry(), mWindow.window, 800, 600);
        // A fatal failure here skips the test body but not TearDown, whose resets accept pointers
        // that were never filled.
        ASSERT_TRUE(mGL->Init());
        mGL->UpdateViewport();
        mGraphics = std::make_unique<Tavo::Graphics>(mGL->GetScreenImage());
        mGraphics->linearFilter = false;
        // Starting from black lets 0 stand for a pixel that no draw has touched.
        mGraphics->color = Tavo::kColorBlack;
        mGraphics->FillRect(0, 0, 800, 600);
    }

    // Taken apart by hand because mFonts, declared last, would otherwise be destroyed first, ahead
    // of the images and the interface built on the registry reached through it. Images and fonts
    // go while the interface still exists, and the interface goes before the window.
    void TearDown() override
    {
        mGraphics.reset();
        mImages.clear();
        mFonts->fonts.clear();
        mGL.reset();
    }

    Tavo::ImageRegistry* Registry() { return mFonts->resources.app->imageRegistry; }

    // Column by column from the left: the pattern's pixel of x.
    Tavo::MemoryImage* MakeImage(int width, int height, uint32_t (*pattern)(int x, int y), int columns = 1)
    {
        // The fixture owns the image until TearDown. The returned pointer survives later calls,
        // because growth of the vector moves only the unique_ptrs.
        mImages.push_back(TestSupport::PatternImage(Registry(), width, height, pattern, columns));
        return mImages.back().get();
    }

    std::vector<uint32_t> Render()
    {
        // Draws may still be waiting in the batch, and reading before the flush would miss them.
        Tavo::GLFlushBatch();
        return mWindow.ReadScreen();
    }

    // There is no range check, so x and y must lie inside the window.
    uint32_t At(const std::vector<uint32_t>& screen, int x, int y) const
    {
        return screen[size_t(y) * size_t(mWindow.width) + size_t(x)] & 0xFFFFFF;
    }

    // Matches the colour exactly, so blended pixels do not count, and spans all matches even when
    // they lie apart: red at 98-99 and 200-203 gives x 98 and width 203 - 98 + 1 = 106. Without a
    // match the rectangle is empty.
    Tavo::Rect Bounds(const std::vector<uint32_t>& screen, uint32_t rgb) const
    {
        int left = 800, top = 600, right = -1, bottom = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (At(screen, x, y) == rgb)
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? Tavo::Rect{} : Tavo::Rect{left, top, right - left + 1, bottom - top + 1};
    }

    // Declared first, so it is constructed before the window and the interface and destroyed after
    // them.
    TestSupport::ScopedGLGlobals mGlobals;
    TestSupport::GLWindow mWindow;
    std::unique_ptr<Tavo::GLInterface> mGL;
    std::unique_ptr<Tavo::Graphics> mGraphics;
    std::vector<std::unique_ptr<Tavo::MemoryImage>> mImages;
    // Made with the fixture rather than in SetUp, because SetUp already needs the registry it
    // leads to.
    std::unique_ptr<EffectsTest::ImageFonts> mFonts = std::make_unique<EffectsTest::ImageFonts>();
};

// Cel 0 is green, so drawing the wrong cel shows up as a wrong colour. Row 51 is the middle of the
// three rows drawn, and the black pixels on either side show that nothing spills over.
TEST_F(DrawOnScreen, ACelWithScaleMinusOneIsMirroredLeftOfItsPoint)
{
    // Two 4 by 3 cels; cel 1 is red in its left half and blue in its right half.
    Tavo::MemoryImage* strip = MakeImage(
        8, 3, [](int x, int) { return x < 4 ? 0xFF00FF00 : x < 6 ? kRed : kBlue; }, 2);
    mGraphics->fastStretch = true;
    DrawImageCel(mGraphics.get(), strip, 100, 50, 1, 0, -1, 1);
    DrawImageCel(mGraphics.get(), strip, 200, 50, 1, 0, 2, 1);
    const auto screen = Render();
    // Mirrored: x 96-97 blue, 98-99 red, nothing at 100.
    EXPECT_EQ(At(screen, 96, 51), 0x0000FFu);
    EXPECT_EQ(At(screen, 97, 51), 0x0000FFu);
    EXPECT_EQ(At(screen, 98, 51), 0xFF0000u);
    EXPECT_EQ(At(screen, 99, 51), 0xFF0000u);
    EXPECT_EQ(At(screen, 100, 51), 0u);
    EXPECT_EQ(At(screen, 95, 51), 0u);
    // Doubled: x 200-203 red, 204-207 blue.
    EXPECT_EQ(Bounds(screen, 0xFF0000), (Tavo::Rect{98, 50, 106, 3}));
    EXPECT_EQ(At(screen, 203, 51), 0xFF0000u);
    EXPECT_EQ(At(screen, 204, 51), 0x0000FFu);
    EXPECT_EQ(At(screen, 207, 51), 0x0000FFu);
    EXPECT_EQ(At(screen, 208, 51), 0u);
}

TEST_F(DrawOnScreen, ScaledImagesKeepTheirCornerOrCentreAndClipOnlyWhenAsked)
{
    Tavo::MemoryImage* red = MakeImage(10, 10, [](int, int) { return kRed; });
    Tavo::MemoryImage* blue = MakeImage(10, 10, [](int, int) { return kBlue; });
    // A quarter pixel off the grid, so that no edge falls on a pixel centre once the renderer's
    // half-pixel offsets are applied.
    mGraphics->translateX = 5;
    // The corner goes to 105.25. With the half-pixel offset the edges lie at 104.75 and 124.75,
    // which takes in the pixel centres 105.5 to 124.5, so pixels 105 to 124.
    DrawImageScaled(mGraphics.get(), red, 100.25f, 100.25f, 2, 2);
    // Unscaled, the image would span 305.25 to 315.25 around 310.25, so at twice the size it
    // starts at 300.25.
    DrawImageCentredScaled(mGraphics.get(), blue, 300.25f, 100.25f, 2, 2);
    const auto whole = Render();
    EXPECT_EQ(Bounds(whole, 0xFF0000), (Tavo::Rect{105, 100, 20, 20}));
    EXPECT_EQ(Bounds(whole, 0x0000FF), (Tavo::Rect{300, 95, 20, 20}));
    EXPECT_TRUE(red->drawn);

    // The screen is wiped before the clip is narrowed, so that no red from the first frame, which
    // reached x 124, is left to widen the bounds.
    mGraphics->translateX = 0;
    mGraphics->color = Tavo::kColorBlack;
    mGraphics->FillRect(0, 0, 800, 600);
    // Without this clip the red square would span 100 to 119; the cut at 110 leaves 10 of its 20
    // columns.
    mGraphics->ClipRect(0, 0, 110, 600);
    DrawImageScaled(mGraphics.get(), red, 100.25f, 100.25f, 2, 2);
    EXPECT_EQ(Bounds(Render(), 0xFF0000), (Tavo::Rect{100, 100, 10, 20}));
}

// Draws one card that mixes transformed, styled and aligned text. The assertions cover the stat's
// colour, the title's width and centre and the writing of the PNG; the layout is not compared with
// a stored picture.
TEST_F(DrawOnScreen, TextCardScreenshot)
{
    // Static because a global pointer refers to it. The names in braces in the card's text, such
    // as {STAT}, match these rows.
    static TextStyle rows[] = {
        {"NORMAL", nullptr, {40, 50, 90, 255}, 0, 0},
        {"FLAVOR", nullptr, {143, 67, 27, 255}, 0, kTextStyleLineFeedIsSpace},
        {"KEYWORD", nullptr, {143, 67, 27, 255}, 0, 0},
        {"STAT", nullptr, {204, 36, 29, 255}, 0, 0},
        {"SHORTLINE", nullptr, {0, 0, 0, 0}, -9, 0},
    };
    // The pointer and the count describe the same array, so they are set together here and reset
    // together at the end.
    gTextFormatTable = rows;
    gTextFormatCount = static_cast<int>(std::size(rows));

    // Block letters with a transparent rim and a half-transparent hole, so that letters and gaps show.
    std::string chars, rects, widths;
    std::vector<int> sizes;
    for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:-!?"))
    {
        chars += std::string("'") + c + "' ";
        // The letters i and l are 5 wide, m and w 13, other small letters 9, and capitals, digits
        // and punctuation 12.
        sizes.push_back(c >= 'a' && c <= 'z' ? (c == 'i' || c == 'l' ? 5 : c == 'm' || c == 'w' ? 13 : 9) : 12);
    }
    TestSupport::GlyphSheet sheet = EffectsTest::WhiteSheet(sizes, 16);
    int x = 0;
    for (int w : sizes)
    {
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < w; ++column)
            {
                // The hole takes columns 3 to w - 4 and rows 6 to 10: columns 3 to 5 in a 9 wide
                // letter, and none at all in a 5 wide one, which stays solid.
                const bool rim = row < 2 || column == 0 || column == w - 1 || row == 15;
                const bool hole = column > 2 && column < w - 3 && row > 5 && row < 11;
                // The glyphs stand side by side in the sheet, and x is where the current one
                // begins.
                sheet.pixels[size_t(row) * size_t(sheet.width) + size_t(x + column)] =
                    rim ? 0 : hole ? 0x80FFFFFF : 0xFFFFFFFF;
            }
        // The lists must stay in step, with one entry per character: a gets (0 0 9 16) and b gets
        // (9 0 9 16).
        rects += fmt::format("({} 0 {} 16) ", x, w);
        widths += std::to_string(w) + " ";
        x += w;
    }
    mFonts->AddSheet("card.png", sheet);
    // The space has a width of 8 but no image rectangle, so it is added to the widths alone.
    // Shadow is created from Main once Main is complete, then moved by (2, 2) and given a lower
    // order, which draws it beneath.
    Tavo::ImageFont* font = mFonts->Make("CreateLayer Main; LayerSetImage Main card.png; LayerSetAscent Main 14;"
                                         "LayerSetHeight Main 16; LayerSetLineSpacingOffset Main 4;"
                                         "LayerSetPointSize Main 16; SetDefaultPointSize 16;"
                                         "LayerSetImageMap Main (" + chars + ") (" + rects + ");"
                                         "LayerSetCharWidths Main (" + chars + "' ') (" + widths + "8);"
                                         "LayerSetSpacing Main 1;"
                                         "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (2 2);"
                                         "LayerSetColorMult Shadow 0x60000000; LayerSetBaseOrder Shadow -1;");

    Tavo::Graphics& g = *mGraphics;
    g.color = Tavo::Color(40, 60, 90, 255);
    g.FillRect(0, 0, 800, 600);
    g.color = Tavo::Color(230, 220, 190, 255);
    g.FillRect(100, 60, 600, 480);
    g.color = Tavo::Color(90, 60, 30, 255);
    g.DrawRect(100, 60, 600, 480);

    Tavo::Matrix3 title;
    MakeScaleRotateMatrix(title, 400, 110, 0, 2, 2);
    Tavo::Matrix3 centring;
    // Half the width in unscaled units. As the right-hand factor it applies before the doubling,
    // so the text starts one full measured width left of 400. With the factors swapped, the shift
    // would be half as large and the title off centre.
    centring.m[0][2] = -float(font->StringWidth("Tower Card")) / 2;
    DrawStringTransformed(&g, font, title.Multiply(centring), "Tower Card", {120, 30, 20, 255});
    Tavo::Matrix3 tilted;
    // A positive angle turns the x axis up the screen, so this line climbs to the right.
    MakeScaleRotateMatrix(tilted, 560, 500, 0.3f, 1, 1);
    DrawStringTransformed(&g, font, tilted, "Tilted 1.5x", {20, 90, 40, 255});

    // The first line feed falls under NORMAL and the later ones under FLAVOR, whose row carries
    // kTextStyleLineFeedIsSpace, so both kinds of style meet a line feed.
    DrawTextInRect(&g,
                   "{NORMAL}Fires {STAT}2{NORMAL} peas at a time. {KEYWORD}Damage:{NORMAL} normal\n"
                   "{SHORTLINE}{FLAVOR}Twin shooters are\nmeaner than they\nlook, and they know it.",
                   {130, 150, 540, 200}, font, Tavo::Color(0, 0, 0, 255), TEXT_JUSTIFY_CENTRE);
    DrawTextInRect(&g, "Right-aligned and vertically centred in its box.", {130, 380, 540, 100}, font,
                   Tavo::Color(40, 50, 90, 255), TEXT_JUSTIFY_RIGHT_VCENTRE);
    g.color = Tavo::Color(90, 60, 30, 255);
    // Frames the same rectangle that the text was given, so the picture shows how it is aligned.
    g.DrawRect(130, 380, 540, 100);

    const auto screen = Render();
    const TestSupport::TempFolder shots;
    ASSERT_TRUE(TestSupport::WritePng(shots.Join("text_card.png"), 800, 600, screen));

    // The stat's colour and the title's reached the card.
    EXPECT_GT(Bounds(screen, 0xCC241D).width, 0);
    // This is the title's 120, 30, 20 in hexadecimal. Only opaque letter pixels match it, not the
    // shadow or the blended holes.
    const Tavo::Rect titleInk = Bounds(screen, 0x781E14);
    EXPECT_GT(titleInk.width, 200);
    EXPECT_LT(std::abs(titleInk.x + titleInk.width / 2 - 400), 4);
    gTextFormatTable = nullptr;
    gTextFormatCount = 0;
}
} // namespace
