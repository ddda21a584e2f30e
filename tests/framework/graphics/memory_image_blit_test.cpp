// The normal and additive blits of memory images.
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/graphics.h"
#include "tests/framework/graphics/software_image.h"

using namespace Tavo;
using namespace SoftwareTest;

namespace
{
// Packs without masking, so each argument must be at most 255; a larger one would spill into the
// channel above it.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
} // namespace

// The five pixels form three kinds of run: two opaque ones copied exactly, one translucent one
// blended, and two with alpha 0 skipped, whatever their colour bits hold. The blended pixel comes
// to 143, 159, 175.
TEST(MemoryImageBlit, RunPathCopiesBlendsAndSkipsRunByRun)
{
    auto dest = Solid(5, 1, 0xFF204060);
    auto source = FromPixels(5, 1, {0xFF0000FF, 0xFF0000FF, 0x80FFFFFF, 0x00FFFFFF, 0x00000000});
    // Both flags must be clear, since the destination's alpha flags choose the path; otherwise
    // this would test a different blit.
    ASSERT_FALSE(dest->hasTransparency || dest->hasPartialAlpha);
    dest->DrawImage(source.get(), 0, 0, Rect{0, 0, 5, 1}, kColorWhite, DRAWMODE_NORMAL, false);
    EXPECT_EQ(At(*dest, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(At(*dest, 1, 0), 0xFF0000FFu);
    // (s * a + d * (256 - a)) >> 8, blue shifted product by product.
    EXPECT_EQ(At(*dest, 2, 0), Argb(255, (255 * 128 + 0x20 * 128) >> 8, (255 * 128 + 0x40 * 128) >> 8,
                                    ((255 * 128) >> 8) + ((0x60 * 128) >> 8)));
    EXPECT_EQ(At(*dest, 3, 0), 0xFF204060u);
    EXPECT_EQ(At(*dest, 4, 0), 0xFF204060u);
    EXPECT_TRUE(source->drawn);
}

TEST(MemoryImageBlit, RunsLongerThanTheTableOrCutByTheRectKeepTheirPixels)
{
    std::vector<uint32_t> pixels(300);
    // Gives neighbouring pixels different values, so a copy that is off by one shows. From i = 255
    // the product needs more than 24 bits, but the extra bit falls on alpha bits that are already
    // set.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i * 0x010203u);
    auto source = FromPixels(300, 1, pixels);
    auto dest = Solid(300, 1, 0xFF000000);
    dest->DrawImage(source.get(), 0, 0, Rect{5, 0, 290, 1}, kColorWhite, DRAWMODE_NORMAL, false);
    // The rect starts inside the single opaque run, so destination 0 must hold source pixel 5 and
    // destination 289 source pixel 294.
    for (int i = 0; i < 290; ++i)
        ASSERT_EQ(At(*dest, i, 0), pixels[size_t(i) + 5]) << i;
    EXPECT_EQ(At(*dest, 290, 0), 0xFF000000u) << "the run is cut at the rect's right edge";
}

TEST(MemoryImageBlit, PixelGoldens)
{
    struct Case
    {
        const char* name;
        uint32_t dest;
        uint32_t source;
        Color color;
        int mode;
        uint32_t expected;
    };
    // The goldens pin down rounding as well as the formula: blending full red gives FE, not FF,
    // and the grey tint gives 7E, 7F and 7E. The additive cases keep the destination's alpha, and
    // an additive source pixel with alpha 0 still adds its colour: 01 + 10 = 11 in hex. Changes to
    // the blend arithmetic that look harmless will show here.
    const Case cases[] = {
        {"plain: half red over nothing", 0, 0x80FF0000, kColorWhite, 0, 0x80FE0000},
        {"plain: alpha 0 skipped", 0x11223344, 0x00FF0000, kColorWhite, 0, 0x11223344},
        {"grey tint", 0xFF000000, 0xFFFFFFFF, Color{128, 128, 128, 255}, 0, 0xFF7E7F7E},
        {"red tint at half alpha", 0xFF000000, 0xFFFFFFFF, Color{255, 0, 0, 128}, 0, 0xFF7F0000},
        {"tint alpha 0 skips", 0x11223344, 0xFFFFFFFF, Color{255, 0, 0, 0}, 0, 0x11223344},
        {"additive white on white stays white", 0xFFFFFFFF, 0xFFFFFFFF, kColorWhite, 1, 0xFFFFFFFF},
        {"additive adds the bits of a transparent pixel", 0x7F010101, 0x00102030, kColorWhite, 1, 0x7F112131},
        {"additive tinted", 0xFF000000, 0xFFFFFFFF, Color{255, 128, 0, 255}, 1, 0xFFFE7F00},
        {"unknown mode draws nothing", 0x11223344, 0xFFFFFFFF, kColorWhite, 5, 0x11223344},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Its alpha flags decide the path: an opaque destination takes the run path.
        auto dest = Solid(2, 2, c.dest);
        auto source = Solid(1, 1, c.source);
        // Draws away from the origin, at 1, 1, so the destination offset takes part on both axes.
        dest->DrawImage(source.get(), 1, 1, Rect{0, 0, 1, 1}, c.color, c.mode, false);
        EXPECT_EQ(At(*dest, 1, 1), c.expected);
    }
}

// One translucent pixel switches the whole image to weighing. The first gives 255 * 128 >> 8 = 7F
// in hex; the opaque one beside it gives 255 * 255 >> 8 = FE, one less than an unweighted add
// would leave.
TEST(MemoryImageBlit, AdditiveWeighsByAlphaOnlyForSourcesWithPartialAlpha)
{
    auto source = FromPixels(2, 1, {0x80FFFFFF, 0xFFFFFFFF});
    ASSERT_TRUE(source->hasPartialAlpha);
    auto dest = Solid(2, 1, 0xFF000000);
    dest->DrawImage(source.get(), 0, 0, Rect{0, 0, 2, 1}, kColorWhite, DRAWMODE_ADDITIVE, false);
    EXPECT_EQ(At(*dest, 0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(At(*dest, 1, 0), 0xFFFEFEFEu);
}

// Uses the same image in plain form as the reference, so no expected values are written down. Two
// modes, two colours and two backgrounds give eight runs; the backgrounds differ in alpha, so both
// an opaque and a translucent destination are covered.
TEST(MemoryImageBlit, PaletteSourcesAreReadThroughThePalette)
{
    std::vector<uint32_t> pixels = {0xFF112233, 0x80FFFFFF, 0x00000000, 0xFF112233};
    auto palettized = FromPixels(2, 2, pixels);
    ASSERT_TRUE(palettized->Palettize());
    auto plain = FromPixels(2, 2, pixels);
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
        for (const Color& color : {kColorWhite, Color{10, 200, 30, 160}})
            for (uint32_t background : {0xFF405060u, 0x30405060u})
            {
                auto a = Solid(3, 3, background);
                auto b = Solid(3, 3, background);
                a->DrawImage(palettized.get(), 1, 0, Rect{0, 0, 2, 2}, color, mode, false);
                b->DrawImage(plain.get(), 1, 0, Rect{0, 0, 2, 2}, color, mode, false);
                for (int i = 0; i < 9; ++i)
                    EXPECT_EQ(a->GetBits()[i], b->GetBits()[i]) << mode << " " << i;
            }
    EXPECT_TRUE(palettized->palette != nullptr) << "the blits leave the palette form as it is";
    // Palettize leaves the image without its 32-bit pixels. The blits must not bring them back, so
    // this is checked after all the draws.
    EXPECT_TRUE(palettized->pixels == nullptr);
}

// A null source and one that is not a memory image return without touching changeCount, yet the
// second is still marked as drawn. A source rect that leaves the image is refused whole: 2 + 3 = 5
// exceeds the 4 pixel side, and -1 lies before the start.
TEST(MemoryImageBlit, BadSourcesAndRectsDrawNothing)
{
    auto dest = Solid(4, 4, 0x11223344);
    auto source = Solid(4, 4, 0xFFFFFFFF);
    Image notMemory;
    int changes = dest->changeCount;
    dest->DrawImage(nullptr, 0, 0, Rect{0, 0, 1, 1}, kColorWhite, 0, false);
    dest->DrawImage(&notMemory, 0, 0, Rect{0, 0, 1, 1}, kColorWhite, 0, false);
    EXPECT_EQ(dest->changeCount, changes);
    EXPECT_TRUE(notMemory.drawn);
    dest->DrawImage(source.get(), 0, 0, Rect{2, 2, 3, 3}, kColorWhite, 0, false);
    dest->DrawImage(source.get(), 0, 0, Rect{-1, 0, 2, 2}, kColorWhite, 1, false);
    EXPECT_EQ(CountOther(*dest, 0x11223344), 0);
}

// Calls the blits directly, so no Graphics clip has trimmed the position first. At -2, 3 only
// columns 0 and 1 of row 3 are hit, and at 3, -3 only the pixel 3, 0, hence 2 + 1 changed pixels.
TEST(MemoryImageBlit, BlitsAreLimitedToTheDestination)
{
    auto dest = Solid(4, 4, 0);
    auto source = FromPixels(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    dest->BlitNormal(source.get(), -2, 3, Rect{0, 0, 4, 4}, kColorWhite);
    dest->BlitAdditive(source.get(), 3, -3, Rect{0, 0, 4, 4}, kColorWhite);
    EXPECT_EQ(CountOther(*dest, 0), 2 + 1);
    EXPECT_EQ(At(*dest, 0, 3), 0xFF00FE00u);
    EXPECT_EQ(At(*dest, 3, 0), 0x0000FF00u) << "additive keeps the destination's alpha";
}

// Goes through the context to show that colour and alpha are both ignored until colorizeImages is
// set: the first draw stays plain white, the second becomes half-strength red over black.
TEST(MemoryImageBlit, GraphicsDrawsTintedImagesWhileColourising)
{
    auto dest = Solid(4, 4, 0xFF000000);
    auto source = Solid(2, 2, 0xFFFFFFFF);
    Graphics g(dest.get());
    g.color = Color{255, 0, 0, 128};
    g.DrawImage(source.get(), 0, 0);
    g.colorizeImages = true;
    g.DrawImage(source.get(), 2, 2);
    EXPECT_EQ(At(*dest, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(*dest, 3, 3), 0xFF7F0000u);
}
