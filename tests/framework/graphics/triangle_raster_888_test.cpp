// The members for opaque 32-bit destinations (the 24-bit row), called directly.
#include <gtest/gtest.h>

#include "tests/framework/graphics/raster_members.h"

using namespace RasterTest;

namespace
{
constexpr uint32_t kOpaqueBlack = 0xFF000000;
// The members of RasterColor are in the order alpha, red, green, blue, so this is white at alpha
// 128.
constexpr RasterColor kHalfWhite{128, 255, 255, 255};
} // namespace

TEST(TriangleRaster888, SharesTheNonBlendingRoutinesOfThe32BitRow)
{
    // The table holds the same pointers in both rows, so the values checked for entries 16 and 17
    // hold for 48 and 49 too.
    EXPECT_EQ(TriangleRasterTable[48], TriangleRasterTable[16]);
    EXPECT_EQ(TriangleRasterTable[49], TriangleRasterTable[17]);
}

TEST(TriangleRaster888, PixelGoldensWithoutSourceAlpha)
{
    const RasterColor white = kWhite;
    // The draw colour {255, 128, 255, 64} scales texel C0, 80, 40 channel by channel: 192 * 128 >>
    // 8 = 0x60, 128 * 255 >> 8 = 0x7F and 64 * 64 >> 8 = 0x10. Coverage comes from the colour
    // alone, so a texel of alpha 0 still draws. A missing texel takes part as black: at half alpha
    // it darkens white to 0x7F. Colour alpha 0 is not skipped either and costs the pixel one step,
    // 255 * 255 >> 8 = 254.
    ExpectPixelCases({
        {"entry 48 stores the texel opaque", 48, 1, 0x80C08040, 0.5, 0.5, 0, white, 0, 0xFFC08040},
        {"entry 48 missing texel", 48, 1, 0xFFFFFFFF, 0.5, 5.5, 0, white, 0x12345678, kOpaqueBlack},
        {"entry 50 ignores the texel alpha",
         50,
         1,
         0x80C08040,
         0.5,
         0.5,
         0,
         {255, 128, 255, 64},
         0x00ABCDEF,
         0xFF607F10},
        {"entry 50 colour alpha 241 writes",
         50,
         1,
         0xFFFFFFFF,
         0.5,
         0.5,
         0,
         {241, 255, 255, 255},
         kOpaqueBlack,
         0xFFFEFEFE},
        {"entry 50 colour alpha 240 blends",
         50,
         1,
         0xFFFFFFFF,
         0.5,
         0.5,
         0,
         {240, 255, 255, 255},
         kOpaqueBlack,
         0xFFEDEDED},
        {"entry 50 half colour over nothing", 50, 1, 0x00FFFFFF, 0.5, 0.5, 0, kHalfWhite, 0, 0xFF7E7E7E},
        {"entry 50 colour alpha 0 darkens", 50, 1, 0xFFFFFFFF, 0.5, 0.5, 0, {0, 255, 255, 255}, 0x00FFFFFF, 0xFFFEFEFE},
        {"entry 50 missing texel, white", 50, 1, 0xFFFFFFFF, 0.5, 5.5, 0, white, 0x00FFFFFF, kOpaqueBlack},
        {"entry 50 missing texel, half", 50, 1, 0xFFFFFFFF, 0.5, 5.5, 0, kHalfWhite, 0x00FFFFFF, 0xFF7F7F7F},
        {"entry 52 vertex colours", 52, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, white, 0, 0xFFFEFEFE},
        {"entry 54 colour enters twice", 54, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, white, 0, 0xFFFCFCFC},
        {"entry 51 texel centre", 51, 3, 0xFFFFFFFF, 1.5, 1.5, 0, white, 0, 0xFFFBFBFB},
    });
}

TEST(TriangleRaster888, PixelGoldensWithSourceAlpha)
{
    const RasterColor white = kWhite;
    // Half white over white does not come back as white: 255 * 128 >> 8 = 127 plus 255 * 127 >> 8
    // = 126 gives 253, or 0xFD. In entry 58 a texel alpha of 9 with colour alpha 0 still darkens
    // the pixel, so the skip for low alpha does not look at the product of the two. A sample
    // between four texels loses more to rounding than one at a texel centre, 0xFB against 0xFD.
    ExpectPixelCases({
        {"entry 56 alpha 8 leaves", 56, 1, 0x08FFFFFF, 0.5, 0.5, 0, white, 0x00123456, 0x00123456},
        {"entry 56 alpha 9 blends", 56, 1, 0x09FFFFFF, 0.5, 0.5, 0, white, 0, 0xFF080808},
        {"entry 56 alpha 240 writes", 56, 1, 0xF0C08040, 0.5, 0.5, 0, white, 0x00123456, 0xFFC08040},
        {"entry 56 half white over white", 56, 1, 0x80FFFFFF, 0.5, 0.5, 0, white, 0x00FFFFFF, 0xFFFDFDFD},
        {"entry 56 missing texel leaves", 56, 1, 0xFFFFFFFF, 0.5, 5.5, 0, white, 0x00123456, 0x00123456},
        {"entry 58 texel alpha 241 writes", 58, 1, 0xF1FFFFFF, 0.5, 0.5, 0, white, kOpaqueBlack, 0xFFFEFEFE},
        {"entry 58 texel alpha 240 blends", 58, 1, 0xF0FFFFFF, 0.5, 0.5, 0, white, kOpaqueBlack, 0xFFEDEDED},
        {"entry 58 colour alpha 0 darkens", 58, 1, 0x09FFFFFF, 0.5, 0.5, 0, {0, 255, 255, 255}, 0x00FFFFFF, 0xFFFEFEFE},
        {"entry 60 vertex colours", 60, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, white, 0, 0xFFFEFEFE},
        {"entry 62 colour enters twice", 62, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, white, 0, 0xFFFCFCFC},
        {"entry 62 half colour blends", 62, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, kHalfWhite, kOpaqueBlack, 0xFF3D3D3D},
        {"entry 57 texel centre", 57, 3, 0xFFFFFFFF, 1.5, 1.5, 0, white, 0, 0xFFFDFDFD},
        {"entry 57 between four texels", 57, 3, 0xFFFFFFFF, 2.0, 2.0, 0, white, 0, 0xFFFBFBFB},
        {"entry 59 texel centre", 59, 3, 0xFFFFFFFF, 1.5, 1.5, 0, white, 0, 0xFFFBFBFB},
    });
}

TEST(TriangleRaster888, VertexAlphaReachesTheOpaqueWriteAt241)
{
    Texture white(1, 1, 0xFFFFFFFF);
    // Vertex alpha is held with 16 fraction bits, so these neighbouring values are 240 and 241
    // once shifted down. The fraction is dropped, not rounded; otherwise the first would also
    // count as 241.
    for (int32_t accumulator : {0xF0FFFF, 0xF10000})
    {
        SCOPED_TRACE(accumulator);
        Canvas canvas(8, 8, kOpaqueBlack);
        RasterVertex vertices[3];
        FlatTriangle(vertices, 8, 0.5, 0.5, 0xFFFFFFFF);
        // This has to follow FlatTriangle, which fills in the records. All three vertices get the
        // same value, so the alpha does not vary across the triangle.
        for (RasterVertex& v : vertices)
            v.a = accumulator;
        canvas.Draw(52, vertices, white.Get(), kWhite);
        EXPECT_EQ(canvas.At(1, 1), accumulator == 0xF10000 ? 0xFFFEFEFEu : 0xFFEDEDEDu);
    }
}

TEST(TriangleRaster888, WrittenPixelsBecomeOpaqueAndOthersKeepTheirAlpha)
{
    // Alpha 0x80 lies between the limits 8 and 240, so the pixel goes through the blend and not
    // through the direct opaque write.
    Texture texture(1, 1, 0x80FFFFFF);
    Canvas canvas(8, 8, 0x00204060);
    RasterVertex vertices[3];
    FlatTriangle(vertices, 4, 0.5, 0.5);
    canvas.Draw(56, vertices, texture.Get(), kWhite);
    // The triangle has size 4, so (0, 0) lies inside it and (6, 6) outside. The fill has alpha 0,
    // which shows both that a blend sets the alpha to 0xFF and that untouched pixels are not made
    // opaque.
    EXPECT_EQ(canvas.At(0, 0) >> 24, 0xFFu);
    EXPECT_EQ(canvas.At(6, 6), 0x00204060u);
}
