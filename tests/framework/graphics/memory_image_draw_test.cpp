// Fills, clears, coverage spans and lines drawn in software into memory images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/graphics/graphics.h"
#include "tests/framework/graphics/software_image.h"

using namespace Tavo;
using namespace SoftwareTest;

// Full alpha stores the colour exactly, while blending loses a little to rounding: 200, 100, 50 at
// alpha 128 over nothing ends as 199, 99, 49.
TEST(MemoryImageDraw, FillRectStoresOpaqueAndBlendsTranslucentColours)
{
    struct Case
    {
        const char* name;
        uint32_t before;
        Color color;
        int mode;
        uint32_t expected;
    };
    const Case cases[] = {
        {"opaque stores", 0x12345678, Color{10, 20, 30, 255}, DRAWMODE_NORMAL, 0xFF0A141E},
        {"half over transparent takes the colour", 0, Color{200, 100, 50, 128}, DRAWMODE_NORMAL, 0x80C76331},
        {"additive mode blends as normal", 0, Color{200, 100, 50, 128}, DRAWMODE_ADDITIVE, 0x80C76331},
        {"alpha 0 leaves the value", 0x00FFFFFF, Color{0, 0, 0, 0}, DRAWMODE_NORMAL, 0x00FFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto image = Solid(4, 4, c.before);
        int changes = image->changeCount;
        image->FillRect(Rect{1, 1, 2, 2}, c.color, c.mode);
        EXPECT_EQ(At(*image, 1, 1), c.expected);
        EXPECT_EQ(At(*image, 2, 2), c.expected);
        EXPECT_EQ(At(*image, 0, 0), c.before);
        // The count must rise even where alpha 0 leaves the pixels as they were, so a higher count
        // does not prove that a pixel changed.
        EXPECT_GT(image->changeCount, changes);
    }
}

TEST(MemoryImageDraw, RectsAreLimitedToTheImage)
{
    auto image = Solid(4, 3, 0);
    image->FillRect(Rect{-100, 2, 1000, 50}, kColorWhite, 0);
    // Here x + width does not fit in an int. If the sum wrapped to a negative number the limit
    // check would go wrong; the fill must simply miss the image.
    image->FillRect(Rect{std::numeric_limits<int>::max() - 1, 0, 10, 10}, kColorWhite, 0);
    EXPECT_EQ(CountOther(*image, 0), 4);
    // Covers column 3 over the full height, where only row 2 had been filled, so one of the four
    // white pixels goes and three stay.
    image->ClearRect(Rect{3, -5, 10, 100});
    EXPECT_EQ(CountOther(*image, 0), 3);
}

TEST(MemoryImageDraw, CoverageSpansWeighEachPixelByItsByte)
{
    auto image = Solid(6, 3, 0xFF000000);
    const uint8_t coverage[] = {0, 255, 255, 128, 9, 9};
    // A span is row, first x, width. The byte for a pixel is found at (y - 1) * 3 + x, so pixel 0,
    // 2 reads byte 3, which is 128 and gives half strength, 7F.
    ScanSpan spans[] = {{1, 0, 3}, {1, 3, 10}, {2, 0, 3}, {-4, 0, 2}};
    // Coverage block of 3 by 2 at (0, 1): row 1 uses the first three bytes; row 2 (the second block
    // row) the next three. The span at x 3 lies outside the block; the one at y -4 outside the image.
    image->FillScanLinesWithCoverage(spans, 4, kColorWhite, 0, coverage, 0, 1, 3, 2);
    EXPECT_EQ(At(*image, 0, 1), 0xFF000000u);
    EXPECT_EQ(At(*image, 1, 1), 0xFFFEFEFEu);
    EXPECT_EQ(At(*image, 2, 1), 0xFFFEFEFEu);
    EXPECT_EQ(At(*image, 3, 1), 0xFF000000u) << "outside the coverage block";
    EXPECT_EQ(At(*image, 0, 2), 0xFF7F7F7Fu);
    EXPECT_EQ(At(*image, 0, 0), 0xFF000000u);
}

// Both ends belong to the line, so 0 to 3 makes four pixels. White comes out as FE because
// diagonal lines are blended even at full alpha.
TEST(MemoryImageDraw, DiagonalLineSetsFourPixels)
{
    auto image = Solid(6, 6, 0);
    image->DrawLine(0, 0, 3, 3, kColorWhite, DRAWMODE_NORMAL);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(*image, i, i), 0xFFFEFEFEu) << i;
    EXPECT_EQ(CountOther(*image, 0), 4);
}

// The line spans 6 columns but just 2 rows, so it steps along x and sets one pixel in each of the
// 7 columns.
TEST(MemoryImageDraw, LinesWalkTheMajorAxis)
{
    auto image = Solid(8, 8, 0xFF000000);
    image->DrawLine(0, 0, 6, 2, Color{255, 255, 255, 128}, DRAWMODE_NORMAL);
    int drawn = 0;
    for (int x = 0; x <= 6; ++x)
    {
        int lit = 0;
        for (int y = 0; y < 8; ++y)
            lit += At(*image, x, y) != 0xFF000000u ? 1 : 0;
        EXPECT_EQ(lit, 1) << "one pixel per column " << x;
        drawn += lit;
    }
    // Comparing with the whole image's count shows that nothing was drawn outside columns 0 to 6.
    EXPECT_EQ(CountOther(*image, 0xFF000000), drawn);
    // A half-alpha colour: (255 * 128 + 128) >> 8 = 128, then (128 * 255 + 127) >> 8 = 127.
    EXPECT_EQ(At(*image, 0, 0), 0xFF7F7F7Fu);
}

TEST(MemoryImageDraw, AdditiveLineClampsAndAxisLinesFill)
{
    auto image = Solid(8, 8, 0xFF808080);
    image->DrawLine(1, 1, 4, 3, Color{255, 0, 128, 255}, DRAWMODE_ADDITIVE);
    // Red starts at 128 and would pass 255, so it must clamp instead of carrying into alpha. Green
    // gains nothing and stays 80 in hex; blue reaches FF.
    EXPECT_EQ(At(*image, 1, 1), 0xFFFF8000u | 0xFF);
    // Horizontal lines are filled, not stepped, so the unknown mode 7 does not stop them and the
    // colour is stored exactly. The ends are given right to left, and both are included.
    image->DrawLine(5, 6, 1, 6, Color{1, 2, 3, 255}, 7);
    for (int x = 1; x <= 5; ++x)
        EXPECT_EQ(At(*image, x, 6), 0xFF010203u) << x;
    image->DrawLine(0, 0, 5, 2, kColorWhite, 7);
    EXPECT_EQ(At(*image, 0, 0), 0xFF808080u) << "an unknown mode draws no diagonal line";
}

TEST(MemoryImageDraw, AntiAliasedLineSplitsCoverageAcrossTheMinorAxis)
{
    auto image = Solid(10, 10, 0xFF000000);
    image->DrawLineAA(0, 0, 8, 4, kColorWhite, 0);
    // On each column the two pixels share the coverage; the far end is drawn whole.
    for (int x = 0; x < 8; ++x)
    {
        int sum = 0;
        // The line is white on black, so the lowest channel stands for all three. At x 1 the line
        // lies at y 0.5 and the coverage is shared by rows 0 and 1; the range 250 to 256 leaves
        // room for rounding.
        for (int y = 0; y < 10; ++y)
            sum += int(At(*image, x, y) & 0xFF);
        EXPECT_GE(sum, 250) << x;
        EXPECT_LE(sum, 256) << x;
    }
    EXPECT_EQ(At(*image, 8, 4), 0xFFFEFEFEu);
}

// Ends of 1e300 do not fit in an int, and stepping over such a length would not finish, so lines
// have to be cut to the image before they are walked.
TEST(MemoryImageDraw, LinesOutsideOrNotFiniteTouchNothing)
{
    const double nan = std::nan("");
    const double huge = 1e300;
    auto image = Solid(5, 5, 0);
    image->DrawLine(-huge, -huge, huge, huge * 0.5, kColorWhite, 0);
    image->DrawLine(nan, 0, 3, 3, kColorWhite, 0);
    image->DrawLineAA(-huge, 2, huge, 3, kColorWhite, 0);
    image->DrawLineAA(10, 10, 20, 30, kColorWhite, 0);
    image->PlotLineAdditive(-50, -40, 60, 70, kColorWhite);
    // The huge lines cross the image and may draw there; nothing else happens.
    EXPECT_EQ(image->GetBits()[25], kPixelGuardWord);
}

TEST(MemoryImageDraw, GraphicsFillsAndLinesReachTheImage)
{
    auto image = Solid(10, 10, 0);
    Graphics g(image.get());
    g.color = Color{255, 0, 0, 255};
    g.FillRect(-5, -5, 8, 8);
    g.DrawLine(0, 9, 9, 9);
    EXPECT_EQ(At(*image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(*image, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(At(*image, 3, 3), 0u);
    EXPECT_EQ(At(*image, 9, 9), 0xFFFF0000u);
    // The fill keeps columns and rows 0 to 2, which is 9 pixels, and the line covers all 10 of row
    // 9.
    EXPECT_EQ(CountOther(*image, 0), 9 + 10);
}
