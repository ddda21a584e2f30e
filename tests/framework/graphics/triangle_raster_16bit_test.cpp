// The members for 16-bit destinations (5-6-5 and 5-5-5), called directly: no drawing path of the
// program selects them.
#include <gtest/gtest.h>

#include "tests/framework/graphics/raster_members.h"

using namespace RasterTest;

// The rows read as name, table entry, texture size, texel, u, v, vertex colour, draw colour,
// starting pixel and expected pixel. Starting pixels differ from the results wherever a write has
// to be told from a skip: a missing texel turns 0xFFFF black in entry 80 but leaves 0x1234 alone
// in entry 88.
TEST(TriangleRaster565, PixelGoldens)
{
    const RasterColor white = kWhite;
    // Channels keep their top 5, 6 and 5 bits, so 8 becomes 1, 2, 1, or 0x0841; filtering drops 8
    // to 7, and only green survives, as 0x0020. For alpha 9 over white, k = (255 - 9) >> 3 = 30:
    // red is (31 * 30 >> 5) + (8 >> 3) = 29 + 1 = 30 and green is 59 + 2 = 61, together 0xF7BE.
    ExpectPixelCases16({
        {"80 opaque white", 80, 1, 0xFFFFFFFF, 0.5, 0.5, 0, white, 0, 0xFFFF},
        {"80 channels of 8", 80, 1, 0xFF080808, 0.5, 0.5, 0, white, 0, 0x0841},
        {"80 grey 128", 80, 1, 0xFF808080, 0.5, 0.5, 0, white, 0, 0x8410},
        {"80 missing texel is black", 80, 1, 0xFFFFFFFF, 0.5, 9.5, 0, white, 0xFFFF, 0x0000},
        {"81 texel centre of channels 8", 81, 3, 0xFF080808, 1.5, 1.5, 0, white, 0, 0x0020},
        {"81 transparent texels are black", 81, 3, 0x00FFFFFF, 1.5, 1.5, 0, white, 0xFFFF, 0x0000},
        {"88 missing texel leaves", 88, 1, 0xFFFFFFFF, 0.5, 9.5, 0, white, 0x1234, 0x1234},
        {"88 alpha 8 leaves", 88, 1, 0x08FFFFFF, 0.5, 0.5, 0, white, 0x1234, 0x1234},
        {"88 alpha 9 blends with k 30", 88, 1, 0x09FFFFFF, 0.5, 0.5, 0, white, 0xFFFF, 0xF7BE},
        {"88 alpha 239 blends with k 2", 88, 1, 0xEFFFFFFF, 0.5, 0.5, 0, white, 0xFFFF, 0xF7DE},
        {"88 alpha 240 writes", 88, 1, 0xF0FFFFFF, 0.5, 0.5, 0, white, 0x0000, 0xFFFF},
        {"88 half red over blue", 88, 1, 0x80FF0000, 0.5, 0.5, 0, white, 0x001F, 0x780E},
        {"82 colour alpha 240 blends", 82, 1, 0xFFFFFFFF, 0.5, 0.5, 0, {240, 255, 255, 255}, 0, 0xEF7D},
        {"82 colour alpha 241 writes", 82, 1, 0xFFFFFFFF, 0.5, 0.5, 0, {241, 255, 255, 255}, 0, 0xFFFF},
        {"82 colour alpha 0 fades", 82, 1, 0xFFFFFFFF, 0.5, 0.5, 0, {0, 255, 255, 255}, 0xFFFF, 0xF7BE},
        {"83 weighted colour one less", 83, 3, 0xFFFFFFFF, 1.5, 1.5, 0, white, 0, 0xFFDF},
        {"83 transparent texels black", 83, 3, 0x00FFFFFF, 1.5, 1.5, 0, white, 0xFFFF, 0x0000},
        {"91 transparent texels leave", 91, 3, 0x00FFFFFF, 1.5, 1.5, 0, white, 0xFFFF, 0xFFFF},
        // Lowered u of -0.5: the base texel is the floor, -1, outside; half of texel 0 remains.
        {"89 base texel left of the texture", 89, 3, 0xFFFFFFFF, 0.0, 0.5, 0, white, 0, 0x7BEF},
        {"86 colour enters once", 86, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, {128, 255, 255, 255}, 0, 0x7BEF},
    });
}

TEST(TriangleRaster555, PixelGoldens)
{
    const RasterColor white = kWhite;
    // Green has 5 bits here, so grey 128 packs as 16, 16, 16, or 0x4210. Bit 15 belongs to no
    // channel: a blend over 0xFFFF returns it as 0, while a skipped pixel keeps its whole word.
    ExpectPixelCases16({
        {"112 opaque white", 112, 1, 0xFFFFFFFF, 0.5, 0.5, 0, white, 0, 0x7FFF},
        {"112 pure blue", 112, 1, 0xFF0000FF, 0.5, 0.5, 0, white, 0, 0x001F},
        {"112 grey 128", 112, 1, 0xFF808080, 0.5, 0.5, 0, white, 0, 0x4210},
        {"120 alpha 8 leaves", 120, 1, 0x08FFFFFF, 0.5, 0.5, 0, white, 0x1234, 0x1234},
        {"120 alpha 240 writes", 120, 1, 0xF0FFFFFF, 0.5, 0.5, 0, white, 0x0000, 0x7FFF},
        {"120 blend clears bit 15", 120, 1, 0x80FFFFFF, 0.5, 0.5, 0, white, 0xFFFF, 0x77BD},
        {"114 colour alpha 0 fades", 114, 1, 0xFFFFFFFF, 0.5, 0.5, 0, {0, 255, 255, 255}, 0x7FFF, 0x7BDE},
    });
}

TEST(TriangleRaster16, RowsStepByHalfThePitch)
{
    // Four rows of 6 pixels that fill indices 0 to 23 without a gap need a step of 6 pixels, which
    // is 13 / 2 rounded down.
    Texture white(1, 1, 0xFFFFFFFF);
    Canvas16 canvas(4, 13, 0);
    const RasterVertex first[3] = {Vertex(0, 0, 0.5, 0.5), Vertex(6, 0, 0.5, 0.5), Vertex(0, 4, 0.5, 0.5)};
    const RasterVertex second[3] = {Vertex(6, 0, 0.5, 0.5), Vertex(6, 4, 0.5, 0.5), Vertex(0, 4, 0.5, 0.5)};
    canvas.Draw(80, first, white.Get(), kWhite);
    canvas.Draw(80, second, white.Get(), kWhite);
    // A longer step would leave a zero at index 6, and a shorter one would overlap rows and leave
    // zeros before index 24.
    for (size_t i = 0; i < canvas.pixels.size(); ++i)
        EXPECT_EQ(canvas.pixels[i], i < 24 ? 0xFFFF : 0) << i;
}
