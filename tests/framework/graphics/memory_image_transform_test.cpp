// Float-position, rotated and stretched draws into memory images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "framework/graphics/graphics.h"
#include "tests/framework/graphics/software_image.h"

using namespace Tavo;
using namespace SoftwareTest;

namespace
{
// Reaches past every destination used here, so that only the image's own bounds cut the drawing.
constexpr Rect kWideClip{-100, -100, 1000, 1000};

// The multiplier is odd, so within 24 bits no two indices share a colour for the small counts used
// here, and a pixel read from the wrong place shows up.
std::vector<uint32_t> Pattern(int count)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t((i * 0x3B1F5Du) & 0xFFFFFF);
    return pixels;
}

// What an opaque pixel becomes when blended over 0: each channel is scaled by 255/256 and rounded
// down, so 255 gives 254, 128 gives 127 and 0 stays 0.
uint32_t OverTransparent(uint32_t s)
{
    auto c = [&](int shift) { return ((((s >> shift) & 255) * 255) >> 8) << shift; };
    return 0xFF000000u | c(16) | c(8) | c(0);
}
} // namespace

TEST(MemoryImageTransform, FloatDrawSkipsTheFirstAndLastColumnsAndTheLastRow)
{
    auto source = Solid(10, 10, 0xFFFFFFFF);
    auto dest = Solid(16, 16, 0);
    dest->DrawImageF(source.get(), 2, 3, Rect{0, 0, 10, 10}, kWideClip, kColorWhite, DRAWMODE_NORMAL);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The 10 by 10 box at (2, 3) spans columns 2 to 11 and rows 3 to 12; columns 2 and 11
            // and row 12 stay untouched. A drawn white channel is 255 * 254 / 256, rounded down to
            // 253 (0xFD).
            bool drawn = x >= 3 && x <= 10 && y >= 3 && y <= 11;
            EXPECT_EQ(At(*dest, x, y), drawn ? 0xFFFDFDFDu : 0u) << x << "," << y;
        }
    EXPECT_TRUE(source->drawn);
}

TEST(MemoryImageTransform, RotatedDrawReadsPalettesAndStaysInItsClip)
{
    auto palettized = FromPixels(6, 6, std::vector<uint32_t>(36, 0xFF336699));
    ASSERT_TRUE(palettized->Palettize());
    auto dest = Solid(20, 20, 0);
    // A quarter turn about the source's corner puts the box at x 10..16, y -1..5; the clip cuts it.
    dest->DrawImageRotated(palettized.get(), 10, 5, Rect{0, 0, 6, 6}, Rect{0, 0, 13, 13}, kColorWhite, 0,
                           std::acos(-1.0) / 2, 0, 0);
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (At(*dest, x, y) != 0)
            {
                ++drawn;
                EXPECT_TRUE(x >= 10 && x < 13 && y >= 0 && y < 6) << x << "," << y;
            }
    EXPECT_GT(drawn, 4);
    // Drawing must look colours up in the palette; going through GetBits would have dropped the
    // palette form.
    EXPECT_TRUE(palettized->palette != nullptr);
}

TEST(MemoryImageTransform, RotatedTintAndAdditiveGoldens)
{
    auto source = Solid(4, 4, 0xFFFFFFFF);
    struct Case
    {
        const char* name;
        Color color;
        int mode;
        uint32_t before;
        uint32_t expected;
    };
    // Opaque texels at a texel centre weigh 254 in all.
    const Case cases[] = {
        {"tint at full alpha", Color{255, 128, 0, 255}, 0, 0, 0xFFFC7E00},
        {"additive", kColorWhite, 1, 0x40010203, 0x40FEFFFF},
        {"additive tinted", Color{0, 255, 128, 255}, 1, 0x40000000, 0x4000FC7E},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto dest = Solid(8, 8, c.before);
        dest->DrawImageF(source.get(), 0, 0, Rect{0, 0, 4, 4}, kWideClip, c.color, c.mode);
        // Pixel (1, 1) is inside the part that a float draw at (0, 0) fills; column 0 would be
        // skipped.
        EXPECT_EQ(At(*dest, 1, 1), c.expected);
    }
}

TEST(MemoryImageTransform, FastStretchDoublesEachPixel)
{
    auto pixels = Pattern(100);
    auto source = FromPixels(10, 10, pixels);
    auto dest = Solid(20, 20, 0);
    // Each source pixel fills a 2 by 2 block: destination (13, 7) reads source (6, 3), which is
    // index 36.
    dest->DrawImageStretched(source.get(), Rect{0, 0, 20, 20}, Rect{0, 0, 10, 10}, kWideClip, kColorWhite, 0, true);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(At(*dest, x, y), OverTransparent(pixels[size_t(y / 2) * 10 + size_t(x / 2)])) << x << "," << y;
}

TEST(MemoryImageTransform, TintedFastStretchDrawsNothingButCountsAsAChange)
{
    auto source = Solid(4, 4, 0xFFFFFFFF);
    auto dest = Solid(8, 8, 0x11223344);
    int changes = dest->changeCount;
    // Any colour but white counts as a tint here. The pixels stay as they were, yet the count
    // rises, so a higher changeCount does not prove that a pixel differs.
    dest->DrawImageStretched(source.get(), Rect{0, 0, 8, 8}, Rect{0, 0, 4, 4}, kWideClip, Color{1, 2, 3, 4}, 0, true);
    EXPECT_EQ(CountOther(*dest, 0x11223344), 0);
    EXPECT_GT(dest->changeCount, changes);
}

TEST(MemoryImageTransform, FilteredStretchToTheSameSizeReproducesThePixels)
{
    std::vector<uint32_t> pixels = Pattern(7 * 5);
    // White beside black: a sample taken even slightly off the texel centre would mix the two and
    // miss the exact values checked at the end.
    pixels[3] = 0xFFFFFFFF;
    pixels[4] = 0xFF000000;
    auto source = FromPixels(7, 5, pixels);
    auto dest = Solid(7, 5, 0);
    dest->DrawImageStretched(source.get(), Rect{0, 0, 7, 5}, Rect{0, 0, 7, 5}, kWideClip, kColorWhite, 0, false);
    for (int i = 0; i < 35; ++i)
    {
        uint32_t got = dest->GetBits()[i];
        EXPECT_EQ(got >> 24, 255u);
        for (int shift : {0, 8, 16})
        {
            // Filtering may lose one step per channel through rounding down, but must not lose
            // more or add anything.
            int want = int((pixels[size_t(i)] >> shift) & 255), have = int((got >> shift) & 255);
            EXPECT_LE(want - have, 1) << i;
            EXPECT_GE(want - have, 0) << i;
        }
    }
    EXPECT_EQ(dest->GetBits()[3], 0xFFFEFEFEu);
    EXPECT_EQ(dest->GetBits()[4], 0xFF000000u);
}

TEST(MemoryImageTransform, FilteredStretchReadsOnlyItsWindow)
{
    // The window is the left half; the right half is red. Growing samples the texel after the
    // window's last column, which must not be the red one.
    std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        pixels[size_t(y) * 4 + 2] = pixels[size_t(y) * 4 + 3] = 0xFFFF0000;
    auto source = FromPixels(4, 4, pixels);
    auto dest = Solid(9, 9, 0);
    dest->DrawImageStretched(source.get(), Rect{0, 0, 9, 9}, Rect{0, 0, 2, 4}, kWideClip, kColorWhite, 0, false);
    for (int i = 0; i < 81; ++i)
    {
        uint32_t pixel = dest->GetBits()[i];
        // White scaled down keeps its three channels equal, while any share of the red texels
        // would leave red above green and blue.
        EXPECT_EQ((pixel >> 16) & 255, pixel & 255) << "no red mixed in at " << i;
        EXPECT_EQ((pixel >> 8) & 255, pixel & 255) << i;
    }
}

TEST(MemoryImageTransform, GraphicsScaleStretchesThroughTheImage)
{
    auto source = Solid(2, 2, 0xFF00FF00);
    auto dest = Solid(8, 8, 0xFF000000);
    Graphics g(dest.get());
    // Scale applies to position and size alike: the 2 by 2 image at (1, 1) fills columns and rows
    // 2 to 5, which is 16 pixels.
    g.scaleX = g.scaleY = 2;
    g.fastStretch = true;
    g.DrawImage(source.get(), 1, 1);
    EXPECT_EQ(CountOther(*dest, 0xFF000000), 16);
    EXPECT_EQ(At(*dest, 2, 2), 0xFF00FE00u);
    auto wide = Solid(4, 4, 0xFF0000FF);
    Graphics f(dest.get());
    f.DrawImageF(wide.get(), 4.0f, 4.0f);
    // Outside the green square and inside the part a float draw at (4, 4) fills, columns 5 to 6
    // and rows 4 to 6.
    EXPECT_EQ(At(*dest, 6, 5), 0xFF0000FDu);
}

TEST(MemoryImageTransform, NoArgumentTouchesAnythingOutsideTheImage)
{
    // The fixed seed repeats the same sequence on each run, so the round number printed on failure
    // finds the case again.
    std::mt19937 random(7);
    auto source = FromPixels(9, 7, Pattern(63));
    auto palettized = FromPixels(5, 5, std::vector<uint32_t>(25, 0x80FF8040));
    ASSERT_TRUE(palettized->Palettize());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 3.5f, -4.0f, 11.25f, 1e30f, -1e30f, nan, 1e9f, 7.0f};
    // The last clip starts at -2^30 and is 2^31 - 1 wide; its right edge, 2^30 - 1, still fits in
    // an int.
    const Rect clips[] = {kWideClip, Rect{2, 2, 5, 5},
                          Rect{std::numeric_limits<int>::min() / 2, 0, std::numeric_limits<int>::max(), 1 << 30}};
    // The fourth rectangle is one column wider than the 9 by 7 source and the last is empty.
    // Several also reach past the 5 by 5 palette image.
    const Rect sources[] = {Rect{0, 0, 9, 7}, Rect{3, 2, 4, 4}, Rect{8, 6, 1, 1}, Rect{0, 0, 10, 7}, Rect{0, 0, 0, 0}};
    for (int round = 0; round < 3000; ++round)
    {
        auto dest = Solid(12, 10, 0x30405060);
        MemoryImage* from = round % 3 == 0 ? palettized.get() : source.get();
        float x = values[random() % 9], y = values[random() % 9];
        const Rect& clip = clips[random() % 3];
        const Rect& src = sources[random() % 5];
        Color color = random() % 2 ? kColorWhite : Color{200, 100, 50, 70};
        int mode = int(random() % 3);
        double angle = double(values[random() % 9]);
        dest->DrawImageRotated(from, x, y, src, clip, color, mode, angle, values[random() % 9], values[random() % 9]);
        // Width and height run from -5 to 34, so negative and empty targets occur as well.
        Rect destRect{int(random() % 30) - 10, int(random() % 30) - 10, int(random() % 40) - 5, int(random() % 40) - 5};
        dest->DrawImageStretched(from, destRect, src, clip, color, mode, random() % 2 == 0);
        // 12 by 10 is 120 pixels, so index 120 is the guard word and a write just past the last
        // pixel changes it.
        ASSERT_EQ(dest->GetBits()[120], kPixelGuardWord) << round;
    }
}
