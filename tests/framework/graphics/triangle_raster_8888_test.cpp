// The members for 32-bit destinations, called directly: the scan conversion every member shares,
// the texel fetches and the blend, with values worked out by hand from the formulas.
#include <gtest/gtest.h>

#include "tests/framework/graphics/raster_members.h"

using namespace RasterTest;

namespace
{

// Blend cases start from this fill because its full alpha keeps the result opaque; over a
// transparent pixel the same source gives a different colour and alpha.
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// Pixels of a canvas that a draw changed.
int CountChanged(const Canvas& canvas, uint32_t fill)
{
    // A pixel overwritten with the fill value itself does not count, so callers draw in a colour
    // that differs from the fill.
    int changed = 0;
    for (uint32_t pixel : canvas.pixels)
        changed += pixel != fill ? 1 : 0;
    return changed;
}

} // namespace

// The triangle spans y 0.5 to 2.5, so of the whole values only 1 and 2 lie inside. Row 0 has to
// stay empty although its centre, 0.5, touches the top edge. Row 2 is still about 1.5 pixels wide,
// enough to cover x = 0.
TEST(TriangleRaster8888, RowsAreSampledAtWholeY)
{
    Texture white(1, 1, 0xFFFFFFFF);
    Canvas canvas(8, 4, 0);
    const RasterVertex vertices[3] = {Vertex(0, 0.5, 0.5, 0.5), Vertex(6, 0.5, 0.5, 0.5), Vertex(0, 2.5, 0.5, 0.5)};
    canvas.Draw(16, vertices, white.Get(), kWhite);
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(canvas.At(x, 0), 0u) << x;
        EXPECT_EQ(canvas.At(x, 3), 0u) << x;
    }
    EXPECT_EQ(canvas.At(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.At(0, 2), 0xFFFFFFFFu);
}

TEST(TriangleRaster8888, TrianglesWithoutARowCentreOrAreaDrawNothing)
{
    Texture white(1, 1, 0xFFFFFFFF);
    // The only whole y that this triangle reaches is 1.0, its lowest vertex, and nothing may be
    // drawn there: the bottom end of a span of rows is exclusive.
    const RasterVertex thin[3] = {Vertex(0, 0.25, 0.5, 0.5), Vertex(6, 0.5, 0.5, 0.5), Vertex(0, 1.0, 0.5, 0.5)};
    const RasterVertex collinear[3] = {Vertex(0, 0, 0.5, 0.5), Vertex(2, 2, 0.5, 0.5), Vertex(4, 4, 0.5, 0.5)};
    for (const auto* vertices : {&thin, &collinear})
    {
        Canvas canvas(8, 8, 0);
        canvas.Draw(16, *vertices, white.Get(), kWhite);
        EXPECT_EQ(CountChanged(canvas, 0), 0);
    }
}

TEST(TriangleRaster8888, TwoTrianglesOfARectangleCoverEachPixelOnce)
{
    // A half-transparent texel would blend twice where the triangles overlapped.
    Texture half(1, 1, 0x80FFFFFF);
    // The canvas is two pixels wider and two rows taller than the 4 by 3 rectangle, so a draw that
    // included the right edge, x = 4, or the bottom edge, y = 3, would show up as a changed pixel.
    Canvas canvas(6, 5, kOpaqueBlack);
    const RasterVertex first[3] = {Vertex(0, 0, 0.5, 0.5), Vertex(4, 0, 0.5, 0.5), Vertex(0, 3, 0.5, 0.5)};
    const RasterVertex second[3] = {Vertex(4, 0, 0.5, 0.5), Vertex(4, 3, 0.5, 0.5), Vertex(0, 3, 0.5, 0.5)};
    canvas.Draw(24, first, half.Get(), kWhite);
    canvas.Draw(24, second, half.Get(), kWhite);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
        {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(canvas.At(x, y), x < 4 && y < 3 ? 0xFF7F7F7Fu : kOpaqueBlack);
        }
}

TEST(TriangleRaster8888, NearestTexelsAreNeitherWrappedNorClamped)
{
    Texture texture(2, 2, 0);
    texture.texels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    struct Case
    {
        double u, v;
        uint32_t expected;
    };
    // The texel index is row * width + column, and only the end of the whole array limits it. With
    // width 2, u = 2.5 gives 0 * 2 + 2 = 2, the third texel; v = 2.5 gives 2 * 2 + 0 = 4, one past
    // the last.
    const Case cases[] = {
        {1.5, 0.5, 0xFF000002},
        {2.5, 0.5, 0xFF000003},    // past the last column: on into the next row
        {0.5, 2.5, kOpaqueBlack},  // past the last row: missing, written as black
        {-1.0, 1.5, kOpaqueBlack}, // column 65535 of row 1: past the end
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
        // The fill is neither black nor a texel value, so a missing texel written as black can be
        // told from a pixel left alone.
        Canvas canvas(8, 8, 0x12345678);
        RasterVertex vertices[3];
        FlatTriangle(vertices, 8, c.u, c.v);
        canvas.Draw(16, vertices, texture.Get(), kWhite);
        EXPECT_EQ(canvas.At(1, 1), c.expected);
    }
}

TEST(TriangleRaster8888, PixelGoldens)
{
    const RasterColor white = kWhite;
    // Products are shifted down by 8, so white times white gives 255 * 255 >> 8 = 254, or 0xFE.
    // The same loss moves the limit for the opaque write: colour alpha 241 becomes 241 * 255 >> 8
    // = 240 and writes, while 240 becomes 239 and blends to 254 * 239 >> 8 = 237, or 0xED. Entry
    // 24 has no such product, so its texel alpha of 240 writes directly. Where the colour enters
    // twice, alpha 128 halves white twice, to 0x3D.
    ExpectPixelCases({
        {"entry 16 forces alpha", 16, 1, 0x80C08040, 0.5, 0.5, 0, white, 0, 0xFFC08040},
        {"entry 16 missing texel", 16, 1, 0xFFFFFFFF, 0.5, 5.5, 0, white, 0x12345678, kOpaqueBlack},
        {"entry 24 alpha 8 leaves", 24, 1, 0x08FFFFFF, 0.5, 0.5, 0, white, kOpaqueBlack, kOpaqueBlack},
        {"entry 24 alpha 9 blends", 24, 1, 0x09FFFFFF, 0.5, 0.5, 0, white, kOpaqueBlack, 0xFF080808},
        {"entry 24 alpha 239 blends", 24, 1, 0xEFFFFFFF, 0.5, 0.5, 0, white, kOpaqueBlack, 0xFFEEEEEE},
        {"entry 24 alpha 240 writes", 24, 1, 0xF0C08040, 0.5, 0.5, 0, white, 0x00123456, 0xFFC08040},
        {"entry 24 missing texel leaves", 24, 1, 0xFFFFFFFF, 0.5, 5.5, 0, white, 0x12345678, 0x12345678},
        {"blend 128 over opaque black", 24, 1, 0x80FFFFFF, 0.5, 0.5, 0, white, kOpaqueBlack, 0xFF7F7F7F},
        {"blend 128 over transparent black", 24, 1, 0x80FFFFFF, 0.5, 0.5, 0, white, 0, 0x7FFEFEFE},
        {"entry 18 colour alpha 240 blends",
         18,
         1,
         0xFFFFFFFF,
         0.5,
         0.5,
         0,
         {240, 255, 255, 255},
         kOpaqueBlack,
         0xFFEDEDED},
        {"entry 18 colour alpha 241 writes",
         18,
         1,
         0xFFFFFFFF,
         0.5,
         0.5,
         0,
         {241, 255, 255, 255},
         kOpaqueBlack,
         0xFFFEFEFE},
        {"entry 18 no coverage on nothing leaves", 18, 1, 0xFFFFFFFF, 0.5, 0.5, 0, {0, 255, 255, 255}, 0, 0},
        {"entry 20 vertex colours", 20, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, white, kOpaqueBlack, 0xFFFEFEFE},
        {"entry 22 colour enters twice",
         22,
         1,
         0xFFFFFFFF,
         0.5,
         0.5,
         0xFFFFFFFF,
         {128, 255, 255, 255},
         kOpaqueBlack,
         0xFF3D3D3D},
        {"entry 25 texel centre", 25, 3, 0xFFFFFFFF, 1.5, 1.5, 0, white, 0, 0xFFFDFDFD},
        {"entry 25 half a texel left of the first column", 25, 3, 0xFFFFFFFF, 0.0, 0.5, 0, white, kOpaqueBlack,
         0xFF7E7E7E},
        {"entry 25 transparent texture leaves", 25, 3, 0x00FFFFFF, 1.5, 1.5, 0, white, 0x12345678, 0x12345678},
        {"entry 17 texel centre", 17, 3, 0xFFFFFFFF, 1.5, 1.5, 0, white, 0, 0xFFFDFDFD},
        {"entry 30 colour enters twice", 30, 1, 0xFFFFFFFF, 0.5, 0.5, 0xFFFFFFFF, white, 0, 0xFFFCFCFC},
        {"entry 27 texel centre", 27, 3, 0xFFFFFFFF, 1.5, 1.5, 0, white, 0, 0xFFFBFBFB},
    });
}

TEST(TriangleRaster8888, FilteredSamplesRunOnAcrossRows)
{
    // Lowered u of -0.5 at a later row takes half its weight from the last texel of the row above.
    Texture texture(3, 3, 0);
    // The base column is -1 in row 1, and 1 * 3 - 1 = 2 is the index of this texel. In row 0 the
    // same column would give index -1, which counts as missing.
    texture.texels[2] = 0xFFFF0000;
    Canvas canvas(8, 8, kOpaqueBlack);
    RasterVertex vertices[3];
    FlatTriangle(vertices, 8, 0.0, 1.5);
    canvas.Draw(25, vertices, texture.Get(), kWhite);
    // Half of the filtered full value 0xFD is 0x7E. The weight dims the red once only; a second
    // time would leave about 0x3F.
    EXPECT_EQ(canvas.At(1, 1), 0xFF7E0000u);
}

TEST(TriangleRaster8888, PreScaledVertexColoursLeaveTheRecordsAsTheyWere)
{
    Texture white(1, 1, 0xFFFFFFFF);
    Canvas canvas(8, 8, 0);
    RasterVertex vertices[3];
    FlatTriangle(vertices, 8, 0.5, 0.5, 0xFFFFFFFF);
    const RasterVertex before = vertices[0];
    // Colour alpha 128 would roughly halve the alpha in the records if the scaled values were
    // written back, and a caller that drew the same vertices again would then get a fainter
    // triangle.
    canvas.Draw(30, vertices, white.Get(), RasterColor{128, 255, 255, 255});
    EXPECT_EQ(vertices[0].a, before.a);
    EXPECT_EQ(vertices[0].r, before.r);
}

TEST(TriangleRaster8888, AbortFlagStopsEveryMember)
{
    Texture white(1, 1, 0xFFFFFFFF);
    RasterVertex vertices[3];
    FlatTriangle(vertices, 8, 0.5, 0.5);
    // The flag is a global that outlives this test, so it has to be 0 again at the end or later
    // draws would leave their canvases empty. The loop uses EXPECT, which carries on after a
    // failure; an ASSERT would return before the reset.
    TriangleRasterAbort = 1;
    for (int entry = 16; entry < 32; ++entry)
    {
        Canvas canvas(8, 8, 0);
        canvas.Draw(entry, vertices, white.Get(), kWhite);
        EXPECT_EQ(CountChanged(canvas, 0), 0) << entry;
    }
    TriangleRasterAbort = 0;
}
