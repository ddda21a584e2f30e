// The triangle front ends: the table they read, the entry they pick, how they clip and fan, and that
// no argument makes a member touch anything outside the destination.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "framework/graphics/raster/triangle_front_ends.h"
#include "framework/graphics/raster/triangle_raster.h"

using namespace Tavo;

namespace
{

// Replaces every table entry by one that records its entry number and vertices, and puts the table
// back afterwards.
struct MemberCall
{
    int entry;
    RasterVertex vertices[3];
};

// Global because table entries are plain functions with no object to write to; the fixture empties
// it before each test.
std::vector<MemberCall> gCalls;

// A member is not told its own entry number, so each entry gets its own instance with the number
// compiled in.
template <int Entry>
void RecordCall(const RasterVertex* vertices, uint32_t*, uint32_t, const RasterTexture*, const RasterColor*)
{
    // The vertices are copied, since the pointer need not stay valid once the call returns.
    gCalls.push_back(MemberCall{Entry, {vertices[0], vertices[1], vertices[2]}});
}

// Expands 0 to kRasterTableSize - 1 into one recorder per slot, so that slot i holds the function
// that records i.
template <int... Entries>
constexpr std::array<RasterTriangleFn, kRasterTableSize> RecorderTable(std::integer_sequence<int, Entries...>)
{
    return {&RecordCall<Entries>...};
}

class RecordedMembers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is global and shared with the tests that really draw, so the whole of it is
        // kept for TearDown, which runs even after a failed ASSERT.
        saved = TriangleRasterTable;
        const auto recorders = RecorderTable(std::make_integer_sequence<int, kRasterTableSize>{});
        // Empty slots stay empty, so the front ends see the same gaps as with the real members.
        for (size_t i = 0; i < recorders.size(); ++i)
            TriangleRasterTable[i] = saved[i] != nullptr ? recorders[i] : nullptr;
        gCalls.clear();
    }
    void TearDown() override { TriangleRasterTable = saved; }

    std::array<RasterTriangleFn, kRasterTableSize> saved{};
};

std::unique_ptr<MemoryImage> MakeImage(int width, int height, uint32_t argb)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), argb);
    // Committing computes the alpha flags, which the choice of entry depends on.
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

// The fixed (0.5, 0.5) samples the middle of the texture, which is enough for the one-colour
// sources here. Colour 0 means the corner has no colour of its own.
TriVertex Corner(float x, float y, uint32_t color = 0)
{
    return TriVertex{x, y, 0.5f, 0.5f, color};
}

// 16.16 fixed point, as the members take their positions: 94.5 becomes 6193152.
constexpr int32_t Fixed(double value)
{
    return int32_t(value * 65536.0);
}

} // namespace

TEST(TriangleRasterTable, HoldsTheSixtyFourMembersFromTheStart)
{
    int filled = 0;
    for (int i = 0; i < kRasterTableSize; ++i)
    {
        // An entry is filled exactly when its number has the textured bit; the others must be
        // null.
        bool textured = (i & RASTER_TEXTURED) != 0;
        EXPECT_EQ(TriangleRasterTable[size_t(i)] != nullptr, textured) << i;
        filled += TriangleRasterTable[size_t(i)] != nullptr ? 1 : 0;
    }
    EXPECT_EQ(filled, 64);
    const auto before = TriangleRasterTable;
    // Building a second time must give the same table, so a repeated call does no harm to later
    // draws.
    BuildRasterTable();
    EXPECT_EQ(TriangleRasterTable, before);
}

TEST_F(RecordedMembers, PicksTheEntryFromTheDrawingState)
{
    auto opaque = MakeImage(4, 4, 0xFF336699);
    auto translucent = MakeImage(4, 4, 0x80336699);
    auto forcedOpaque = MakeImage(16, 16, 0xFF000000);
    // Both flags forced off make the destination count as opaque, which selects another row of the
    // table. One forced flag that allows partial alpha keeps the 32-bit row.
    forcedOpaque->SetAlphaFlags(false, false);
    auto forcedWithAlpha = MakeImage(16, 16, 0xFF000000);
    forcedWithAlpha->SetAlphaFlags(false, true);
    auto plain = MakeImage(16, 16, 0);
    Image notMemory;
    // A single corner with a nonzero colour is enough to turn vertex colours on for the triangle.
    const TriVertex colored[1][3] = {{Corner(0, 0), Corner(8, 0, 0x01000000), Corner(0, 8)}};
    const TriVertex uncolored[1][3] = {{Corner(0, 0), Corner(8, 0), Corner(0, 8)}};
    const Rect clip{0, 0, 16, 16};

    struct Case
    {
        const char* name;
        MemoryImage* dest;
        Image* source;
        Color color;
        bool filtering;
        bool vertexColors;
        int expected; // -1: no call
    };
    // The expected numbers are sums of bits: 16 for textured, 1 for filtering, 2 for a tint, 4 for
    // vertex colours, 8 for source alpha and 32 for the row of opaque destinations. Filtering an
    // opaque source gives 16 + 8 + 1 = 25, and one step of alpha below white already gives 16 + 2
    // = 18.
    const Case cases[] = {
        {"opaque, white", plain.get(), opaque.get(), kColorWhite, false, false, 16},
        {"opaque into a forced-opaque image", forcedOpaque.get(), opaque.get(), kColorWhite, false, false, 48},
        {"forced with alpha stays 32-bit", forcedWithAlpha.get(), opaque.get(), kColorWhite, false, false, 16},
        {"filtering brings source alpha", plain.get(), opaque.get(), kColorWhite, true, false, 25},
        {"alpha 254 tints", plain.get(), opaque.get(), Color{255, 255, 255, 254}, false, false, 18},
        {"translucent source", plain.get(), translucent.get(), kColorWhite, false, false, 24},
        {"vertex colour", plain.get(), opaque.get(), kColorWhite, false, true, 20},
        {"not a memory image", plain.get(), &notMemory, kColorWhite, false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gCalls.clear();
        c.dest->DrawTrianglesTex(c.source, c.vertexColors ? colored : uncolored, 1, clip, c.color, 0, 0, 0,
                                 c.filtering);
        if (c.expected < 0)
            EXPECT_TRUE(gCalls.empty());
        else
        {
            ASSERT_EQ(gCalls.size(), 1u);
            EXPECT_EQ(gCalls[0].entry, c.expected);
        }
        // The matrix operation never asks for vertex colours.
        gCalls.clear();
        c.dest->DrawImageMatrix(c.source, 8, 8, Matrix3{}, clip, c.color, 0, Rect{0, 0, 4, 4}, c.filtering);
        for (const MemberCall& call : gCalls)
            EXPECT_EQ(call.entry & RASTER_VERTEX_COLORS, 0);
        // A rectangle is drawn as two triangles, and this one lies wholly inside the clip, so no
        // further ones arise from cutting.
        EXPECT_EQ(gCalls.size(), c.expected >= 0 ? 2u : 0u);
    }
}

TEST_F(RecordedMembers, MatrixCornersLieHalfAPixelUpAndLeft)
{
    auto dest = MakeImage(200, 200, 0);
    auto source = MakeImage(40, 40, 0xFFFFFFFF);
    // The point given is the centre of the drawn image. For 10 by 20 pixels at (100, 50) the left
    // edge is 100 - 5 - 0.5 = 94.5 and the top is 50 - 10 - 0.5 = 39.5; right and bottom follow at
    // 104.5 and 59.5.
    dest->DrawImageMatrix(source.get(), 100, 50, Matrix3{}, Rect{0, 0, 200, 200}, kColorWhite, 0, Rect{10, 10, 10, 20},
                          false);
    ASSERT_EQ(gCalls.size(), 2u);
    const RasterVertex* first = gCalls[0].vertices;
    EXPECT_EQ(first[0].x, Fixed(94.5));
    EXPECT_EQ(first[0].y, Fixed(39.5));
    EXPECT_EQ(first[1].x, Fixed(104.5));
    EXPECT_EQ(first[1].y, Fixed(39.5));
    EXPECT_EQ(first[2].x, Fixed(94.5));
    EXPECT_EQ(first[2].y, Fixed(59.5));
    // The second triangle brings in the fourth corner, bottom right, as its middle vertex.
    EXPECT_EQ(gCalls[1].vertices[1].x, Fixed(104.5));
    EXPECT_EQ(gCalls[1].vertices[1].y, Fixed(59.5));
    // u of the left corners is the source rect's left edge in texels.
    EXPECT_EQ(first[0].u, Fixed(10));
    EXPECT_EQ(first[1].u, Fixed(20));
}

TEST_F(RecordedMembers, ClipsAndFans)
{
    auto dest = MakeImage(100, 100, 0);
    auto source = MakeImage(4, 4, 0xFFFFFFFF);
    struct Case
    {
        const char* name;
        TriVertex triangle[3];
        size_t calls;
        int poolVertices;
    };
    // Each clip edge that cuts off one corner puts two new vertices in its place, so the polygon
    // grows by one and the pool by two. Two edges give 5 vertices and 4 in the pool, four edges
    // give 7 and 8. A fan of n vertices makes n - 2 triangles, hence 3 and 5 calls.
    const Case cases[] = {
        {"inside and on the edges: kept whole", {Corner(10, 10), Corner(59, 10), Corner(10, 59)}, 1, 0},
        {"one corner cut off: a pentagon", {Corner(20, 20), Corner(80, 30), Corner(30, 80)}, 3, 4},
        {"across all four edges: a heptagon", {Corner(35, 0), Corner(70, 45), Corner(0, 70)}, 5, 8},
        {"wholly outside", {Corner(70, 70), Corner(90, 70), Corner(70, 90)}, 0, 0},
    };
    // The last column and row kept are 10 + 50 - 1 = 59, so corners lying at 59 are on the edge
    // and not cut.
    const Rect clip{10, 10, 50, 50};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gCalls.clear();
        const TriVertex triangles[1][3] = {{c.triangle[0], c.triangle[1], c.triangle[2]}};
        dest->DrawTrianglesTex(source.get(), triangles, 1, clip, kColorWhite, 0, 0, 0, false);
        EXPECT_EQ(gCalls.size(), c.calls);
        // The count covers one draw only: the last case reads 0 although the heptagon before it
        // used 8.
        EXPECT_EQ(gClipVertexCount, c.poolVertices);
        for (size_t i = 1; i < gCalls.size(); ++i)
            EXPECT_EQ(gCalls[i].vertices[0].x, gCalls[0].vertices[0].x) << "the fan shares its first vertex";
        for (const MemberCall& call : gCalls)
            for (const RasterVertex& v : call.vertices)
            {
                EXPECT_GE(v.x, Fixed(10));
                EXPECT_LE(v.x, Fixed(59));
                EXPECT_GE(v.y, Fixed(10));
                EXPECT_LE(v.y, Fixed(59));
            }
    }
}

TEST(TriangleFrontEnds, IdentityMatrixCopiesAnOpaqueScreenSizedImage)
{
    const int width = 800, height = 600;
    std::vector<uint32_t> pattern(size_t(width) * size_t(height));
    // The multiplication spreads the index over the colour bits, and the OR keeps alpha at 255 so
    // that the image counts as opaque.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    auto source = std::make_unique<MemoryImage>(nullptr);
    source->SetBits(pattern.data(), width, height, true);

    for (bool widest : {true, false})
    {
        SCOPED_TRACE(widest ? "clip 801 x 601" : "clip 800 x 600");
        auto dest = MakeImage(width, height, 0);
        // Clipping ends at left + width - 1 and the pixel at that limit is not drawn. The quad
        // runs from -0.5 to 799.5: an 800 wide clip cuts it at 799 and loses column 799, while 801
        // moves the limit to 800 and keeps it. The height behaves likewise.
        Rect clip = widest ? Rect{0, 0, width + 1, height + 1} : Rect{0, 0, width, height};
        dest->DrawImageMatrix(source.get(), width / 2.0f, height / 2.0f, Matrix3{}, clip, kColorWhite, 0,
                              Rect{0, 0, width, height}, false);
        const uint32_t* bits = dest->GetBits();
        // Counted rather than checked one by one, so that a fault gives one failure and not up to
        // 480000.
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                bool drawn = widest || (x < width - 1 && y < height - 1);
                uint32_t expected = drawn ? pattern[size_t(y) * width + size_t(x)] : 0;
                wrong += bits[size_t(y) * width + size_t(x)] != expected ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TriangleFrontEnds, FilteredIdentityDrawScalesEachOpaqueTexelBy254)
{
    auto source = MakeImage(8, 8, 0xFF80C0FF);
    auto dest = MakeImage(8, 8, 0);
    // The clip is one larger than the image each way, so that the last column and row are drawn as
    // well.
    dest->DrawImageMatrix(source.get(), 4, 4, Matrix3{}, Rect{0, 0, 9, 9}, kColorWhite, 0, Rect{0, 0, 8, 8}, true);
    const uint32_t* bits = dest->GetBits();
    // Each channel is multiplied by 254 and divided by 256, rounding down: 128 gives 127 (0x7F),
    // 192 gives 190 (0xBE) and 255 gives 253 (0xFD).
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bits[i], 0xFF7FBEFDu) << i;
}

TEST(TriangleFrontEnds, FanTrianglesShareTheColoursOfTheirVertices)
{
    // One colour at all three vertices, tint and vertex colours on, clipped to a pentagon: every
    // pixel of all three fan triangles comes out the same.
    auto source = MakeImage(2, 2, 0xFFFFFFFF);
    auto dest = MakeImage(64, 64, 0xFF000000);
    // Forced opaque, so this draw goes to the row for opaque destinations.
    dest->SetAlphaFlags(false, false);
    // The right and bottom clip edges each cut off one corner. Vertices made there must get the
    // same colour as the corners, or the fan's triangles would differ along their seams.
    const TriVertex triangles[1][3] = {
        {Corner(0, 20, 0xC0A08060), Corner(80, 20, 0xC0A08060), Corner(20, 80, 0xC0A08060)}};
    dest->DrawTrianglesTex(source.get(), triangles, 1, Rect{0, 0, 64, 64}, Color{200, 220, 240, 250}, 0, 0, 0, false);
    const uint32_t* bits = dest->GetBits();
    // Row 21 is just below the flat top edge and column 2 just right of the slanted left edge, so
    // this pixel is inside and can stand for the rest.
    const uint32_t first = bits[size_t(21) * 64 + 2];
    EXPECT_NE(first, 0xFF000000u);
    int drawn = 0;
    for (int i = 0; i < 64 * 64; ++i)
        if (bits[i] != 0xFF000000u)
        {
            ++drawn;
            EXPECT_EQ(bits[i], first) << i;
        }
    // The pentagon's area is about 2060 pixels, so the bound leaves room for edge rules but
    // catches a missing large triangle.
    EXPECT_GT(drawn, 1000);
}

namespace
{

// A destination inside a larger block whose border holds a sentinel.
template <typename Pixel>
struct BorderedTarget
{
    static constexpr int kBorder = 6;
    // Cut to 0x5A5A for 16-bit pixels; it has to differ from the fills used, or the border would
    // look like the inside.
    static constexpr Pixel kSentinel = Pixel(0x5A5A5A5A);

    BorderedTarget(int width, int height, Pixel fill)
        : width(width), height(height), stride(width + 2 * kBorder),
          block(size_t(stride) * size_t(height + 2 * kBorder), kSentinel)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                At(x, y) = fill;
    }

    // Coordinates count from the inner image, so -kBorder to width + kBorder - 1 is valid across,
    // and likewise down.
    Pixel& At(int x, int y) { return block[size_t(y + kBorder) * size_t(stride) + size_t(x + kBorder)]; }

    // Points at the first inner pixel but gives the pitch of the whole block in bytes, so each row
    // step passes over both side borders. Only width and height tell the rasterizer where to stop.
    RasterDestination Destination(int format)
    {
        return RasterDestination{reinterpret_cast<uint32_t*>(&At(0, 0)), uint32_t(stride * int(sizeof(Pixel))), width,
                                 height, format};
    }

    bool BorderIntact() const
    {
        for (int y = 0; y < height + 2 * kBorder; ++y)
            for (int x = 0; x < stride; ++x)
            {
                bool inside = x >= kBorder && x < kBorder + width && y >= kBorder && y < kBorder + height;
                if (!inside && block[size_t(y) * size_t(stride) + size_t(x)] != kSentinel)
                    return false;
            }
        return true;
    }

    // stride has to stay declared before block, because members are initialised in this order and
    // the block's size is worked out from stride.
    int width, height, stride;
    std::vector<Pixel> block;
};

struct TriangleSource
{
    // Every random choice of the test comes from this one generator with a fixed seed, so adding
    // or removing a draw changes all later rounds.
    std::mt19937 random{20261214};

    // Twelve times in sixteen the result is an ordinary value reaching 30 percent past either
    // side: -11.4 to 49.4 for an extent of 38. The other four are NaN, an infinity, a huge number
    // and a whole number, which puts a corner exactly on the pixel grid.
    float Coordinate(float extent)
    {
        std::uniform_real_distribution<float> near(-0.3f * extent, 1.3f * extent);
        switch (random() % 16)
        {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return random() % 2 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        case 2:
            return random() % 2 ? 1e30f : -1e30f;
        case 3:
            return float(int(near(random)));
        default:
            return near(random);
        }
    }

    void Triangle(TriVertex (&out)[3], float width, float height)
    {
        std::uniform_real_distribution<float> texel(-1.5f, 2.5f);
        for (TriVertex& v : out)
        {
            v.x = Coordinate(width);
            v.y = Coordinate(height);
            // Texture coordinates run well outside 0 to 1, and one u in twenty is far too large
            // for fixed point.
            v.u = random() % 20 == 0 ? 1e20f : texel(random);
            v.v = texel(random);
            v.color = random() % 3 == 0 ? uint32_t(random()) : 0;
        }
        // One triangle in four gets a first edge that rises by between 1 and 1/200 of a pixel,
        // which makes the slopes derived from it extreme.
        if (random() % 4 == 0)
        {
            // A sliver: very flat, or two corners almost on each other.
            out[1].y = out[0].y + 1.0f / float(1 + random() % 200);
            out[2].x = out[0].x + 1.0f / 40.0f;
        }
    }

    // Gives a clip larger than the destination on all sides, one that is a single pixel larger,
    // one near the limits of int, or a random one that starts inside and may be empty or run past
    // the far edge.
    Rect Clip(int width, int height)
    {
        switch (random() % 4)
        {
        case 0:
            return Rect{-40, -30, width + 90, height + 70};
        case 1:
            return Rect{0, 0, width + 1, height + 1};
        case 2:
            // The left edge is -2^30 and the width 2^31 - 1, so their sum still fits in an int.
            return Rect{std::numeric_limits<int>::min() / 2, -5, std::numeric_limits<int>::max(), 1 << 30};
        default:
            return Rect{int(random() % uint32_t(width)), int(random() % uint32_t(height)), int(random() % 50),
                        int(random() % 50)};
        }
    }

    Color DrawColor()
    {
        // White is made common on purpose, since a random colour would hardly ever reach the
        // untinted members.
        if (random() % 3 == 0)
            return kColorWhite;
        return Color{int(random() % 256), int(random() % 256), int(random() % 256), int(random() % 256)};
    }
};

// Takes the caller's generator by reference, so the texels belong to the same repeatable sequence.
// Random alpha values give the texture translucent texels.
std::unique_ptr<MemoryImage> RandomTexture(std::mt19937& random)
{
    auto texture = std::make_unique<MemoryImage>(nullptr);
    std::vector<uint32_t> texels(5 * 4);
    for (uint32_t& t : texels)
        t = uint32_t(random());
    texture->SetBits(texels.data(), 5, 4, true);
    return texture;
}

} // namespace

TEST(TriangleFrontEnds, NothingOutsideTheDestinationIsEverTouched)
{
    const int width = 38, height = 30;
    TriangleSource source;
    auto texture = RandomTexture(source.random);
    int rowMismatches = 0;
    for (int round = 0; round < 1500; ++round)
    {
        TriVertex triangles[2][3];
        source.Triangle(triangles[0], width, height);
        source.Triangle(triangles[1], width, height);
        const Rect clip = source.Clip(width, height);
        const Color color = source.DrawColor();
        const bool filtering = source.random() % 2 == 0;
        // One round in eight moves the triangles by 1e30: along one axis in the 32- and 24-bit
        // draws, along the other in the 16-bit ones.
        const float offset = source.random() % 8 == 0 ? 1e30f : 0.0f;

        // The 32- and 24-bit rows, each over two backgrounds, so that a write is seen even where
        // it happens to store what was there.
        std::vector<bool> written[2];
        const int formats[2] = {RASTER_FORMAT_8888, RASTER_FORMAT_888};
        for (int f = 0; f < 2; ++f)
        {
            written[f].assign(size_t(width) * height, false);
            for (uint32_t background : {0x40C08020u, 0xA0204080u})
            {
                // Made anew for each background, so that traces of an earlier draw cannot count as
                // written.
                BorderedTarget<uint32_t> target(width, height, background);
                RasterizeTriangles(texture.get(), triangles, 2, clip, color, target.Destination(formats[f]), offset, 0,
                                   filtering);
                // The first triangle plus one corner of the second makes a four-cornered strip, so
                // the other front end meets the same wild coordinates.
                TriVertex strip[4] = {triangles[0][0], triangles[0][1], triangles[0][2], triangles[1][0]};
                RasterizeTransformedRect(strip, 4, texture.get(), color, clip, target.Destination(formats[f]),
                                         filtering, false);
                ASSERT_TRUE(target.BorderIntact()) << "round " << round << " format " << formats[f];
                // A pixel that happens to equal one background differs from the other, so the
                // union over both passes marks it.
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        if (target.At(x, y) != background)
                            written[f][size_t(y) * width + size_t(x)] = true;
            }
        }
        // Compares which pixels were written, not their values, which may differ between the two
        // rows.
        rowMismatches += written[0] != written[1] ? 1 : 0;

        // The 16-bit rows are checked for their border only; their positions are not compared with
        // the others.
        for (int format : {RASTER_FORMAT_565, RASTER_FORMAT_555})
        {
            BorderedTarget<uint16_t> target(width, height, 0x1234);
            RasterizeTriangles(texture.get(), triangles, 2, clip, color, target.Destination(format), 0, offset,
                               filtering);
            ASSERT_TRUE(target.BorderIntact()) << "round " << round << " format " << format;
        }
    }
    EXPECT_EQ(rowMismatches, 0) << "the 24-bit row must write the pixels the 32-bit row writes";
}
