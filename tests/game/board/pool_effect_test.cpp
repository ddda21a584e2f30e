/*
 * Checks how the pool's three layers are built and drawn, by reading back the caustic pixels and
 * the triangles handed to a recording destination. MakePoolEffect reduces a picture to a table of
 * bytes, UpdateCaustic turns that table and the step counter into the caustic image, and Draw
 * sends base, shading and caustics in that order. The tests set mPoolCounter directly, so any step
 * can be looked at without running up to it. Drawing also reads the global pool images, which the
 * drawing fixture has to set first, while the tests of the caustic image alone do without them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/log_capture.h"

namespace
{

// Pixel k of a test picture; its lowest byte differs from k's and from its neighbours'.
uint32_t PicturePixel(size_t k)
{
    // The step of 13 runs through all 256 byte values in each run of 256 pixels, and k / 256
    // shifts the next run. Without that shift pixel 256 would have the byte of pixel 0; with it
    // they are 1 and 0. The middle bytes are scrambled so that reading the wrong channel shows up.
    return 0xFF000000u | uint32_t(k * 0x9E3779B1u & 0x00FFFF00u) | uint32_t((k * 13 + k / 256) & 0xFF);
}

std::unique_ptr<Tavo::MemoryImage> Picture(int width, int height)
{
    auto picture = std::make_unique<Tavo::MemoryImage>();
    picture->Create(width, height);
    uint32_t* bits = picture->GetBits();
    for (size_t k = 0; k < size_t(width) * size_t(height); ++k)
        bits[k] = PicturePixel(k);
    return picture;
}

TEST(PoolEffect, TakesTheLowestByteOfEachOfTheFirst65536Pixels)
{
    // A wider or taller picture gives its first 65536 pixels in memory order.
    for (const auto& [width, height] : {std::pair{256, 256}, std::pair{300, 260}})
    {
        // At 300 wide, pixel 256 still lies in the first row. A table cropped to the left 256
        // columns would hold pixel 300 there, with byte 61 instead of 1.
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        auto picture = Picture(width, height);
        std::unique_ptr<PoolEffect> pool = MakePoolEffect(nullptr, picture.get());
        ASSERT_NE(pool, nullptr);
        for (size_t k : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{299}, size_t{300}, size_t{65535}})
            EXPECT_EQ(pool->mCausticGrayscale[k], uint8_t(PicturePixel(k) & 0xFF)) << k;
        EXPECT_EQ(pool->mPoolCounter, 0);
        ASSERT_NE(pool->mCausticImage, nullptr);
        EXPECT_EQ(pool->mCausticImage->GetWidth(), 128);
        EXPECT_EQ(pool->mCausticImage->GetHeight(), 64);
        // The last pixel, opaque white, shows that the image is filled to its end before the first
        // UpdateCaustic.
        EXPECT_EQ(pool->mCausticImage->GetBits()[128 * 64 - 1], 0xFFFFFFFFu);
    }
}

// Each side is checked for itself, and a refusal gives a null effect instead of a partly filled
// table.
TEST(PoolEffect, RefusesAMissingOrSmallPictureWithOneLogLine)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        const char* line;
    };
    const Case cases[] = {
        {"none", 0, 0, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is not loaded"},
        {"16 x 16", 16, 16, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is 16 x 16, needs 256 x 256"},
        {"one row short", 256, 255, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is 256 x 255, needs 256 x 256"},
        {"one column short", 255, 256, "Pool caustic picture IMAGE_POOL_CAUSTIC_EFFECT is 255 x 256, needs 256 x 256"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        // A width of 0 stands for no picture at all, which has a log line of its own.
        auto picture = c.width > 0 ? Picture(c.width, c.height) : nullptr;
        EXPECT_EQ(MakePoolEffect(nullptr, picture.get()), nullptr);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
    }
}

// Records the textured triangles each draw hands to the destination.
class MeshRecorder : public Tavo::Image
{
public:
    // The order of the fields matters, since a call is built from a plain list of values. The
    // source is kept as a pointer for comparing; the vertices lie flat, three to a triangle.
    struct Call
    {
        Tavo::Image* source;
        std::vector<Tavo::TriVertex> vertices;
        Tavo::Rect clip;
        Tavo::Color color;
        int drawMode;
        float offsetX;
        float offsetY;
        bool filtering;
    };

    MeshRecorder()
    {
        width = 800;
        height = 600;
    }

    void DrawTrianglesTex(Tavo::Image* source, const Tavo::TriVertex (*triangles)[3], int triangleCount,
                          const Tavo::Rect& clip, const Tavo::Color& color, int drawMode, float offsetX, float offsetY,
                          bool filtering) override
    {
        Call call{source, {}, clip, color, drawMode, offsetX, offsetY, filtering};
        // The vertices are copied, so a test can read them after the draw has returned and its
        // triangle array may be gone.
        for (int i = 0; i < triangleCount; ++i)
            call.vertices.insert(call.vertices.end(), triangles[i], triangles[i] + 3);
        calls.push_back(std::move(call));
    }

    std::vector<Call> calls;
};

// Grid point (j across 0..15, i down 0..5) of a layer, found through the triangles that hold it:
// cell (c, r) is triangles 2n and 2n + 1 with n = 5c + r.
const Tavo::TriVertex& Point(const MeshRecorder::Call& layer, int j, int i)
{
    // The last column and row start no cell of their own, so their points are looked up in the
    // cell before them. Triangle 2n holds a cell's top left, bottom left and bottom right corners
    // in that order, and triangle 2n + 1 has the top right one last. Point (15, 5) is in cell (14,
    // 4), so n = 74 and the index is 148 * 3 + 2 = 446 of 450.
    const int c = j < 15 ? j : 14;
    const int r = i < 5 ? i : 4;
    const size_t n = size_t(c * 5 + r);
    if (j < 15 && i < 5)
        return layer.vertices[(2 * n) * 3 + 0];
    if (j < 15)
        return layer.vertices[(2 * n) * 3 + 1];
    if (i < 5)
        return layer.vertices[(2 * n + 1) * 3 + 2];
    return layer.vertices[(2 * n) * 3 + 2];
}

class PoolEffectDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only IMAGE_POOL has a telling size: 705 / 15 = 47 and 150 / 5 = 30 are the grid steps
        // the mesh test expects of the first two layers. The others just have to be distinct
        // images.
        for (auto& [global, width, height] : {std::tuple{&IMAGE_POOL, 705, 150}, std::tuple{&IMAGE_POOL_BASE, 16, 16},
                                              std::tuple{&IMAGE_POOL_BASE_NIGHT, 16, 16},
                                              std::tuple{&IMAGE_POOL_SHADING, 16, 16},
                                              std::tuple{&IMAGE_POOL_SHADING_NIGHT, 16, 16}})
        {
            auto image = std::make_unique<Tavo::MemoryImage>();
            image->Create(width, height);
            *global = image.get();
            // Moving the owner leaves the image where it is, so the global set above stays valid.
            images.push_back(std::move(image));
        }
        // The picture is destroyed at the end of this statement. That is enough, because the
        // effect keeps its own table of bytes.
        pool = MakePoolEffect(nullptr, Picture(256, 256).get());
        ASSERT_NE(pool, nullptr);
    }

    MeshRecorder Draw(uint32_t counter, bool night, const Tavo::Rect* clip = nullptr, float translateX = 0)
    {
        MeshRecorder screen;
        Tavo::Graphics g(&screen);
        if (clip != nullptr)
            g.SetClipRect(*clip);
        g.translateX = translateX;
        pool->mPoolCounter = counter;
        pool->Draw(&g, night);
        // An ASSERT cannot be used here, as it returns without a value and this function has to
        // return the recorder.
        EXPECT_EQ(screen.calls.size(), 3u);
        return screen;
    }

    std::unique_ptr<PoolEffect> pool;

private:
    TestSupport::ScopedResourceGlobals globals;
    // Owns the images the globals point at, so they live as long as the fixture does.
    std::vector<std::unique_ptr<Tavo::MemoryImage>> images;
};

TEST_F(PoolEffectDraw, DrawsBaseShadingAndCausticsWithTheContextsState)
{
    for (bool night : {false, true})
    {
        SCOPED_TRACE(night ? "night" : "day");
        MeshRecorder screen;
        Tavo::Graphics g(&screen);
        g.translateX = 12;
        g.translateY = -7;
        g.drawMode = Tavo::DRAWMODE_ADDITIVE;
        g.linearFilter = false;
        g.SetClipRect(0, 0, 500, 400);
        // Read anew for day and night, since the count keeps growing on the one effect they share.
        const int changes = pool->mCausticImage->changeCount;
        pool->Draw(&g, night);
        ASSERT_EQ(screen.calls.size(), 3u);
        EXPECT_EQ(screen.calls[0].source, night ? IMAGE_POOL_BASE_NIGHT : IMAGE_POOL_BASE);
        EXPECT_EQ(screen.calls[1].source, night ? IMAGE_POOL_SHADING_NIGHT : IMAGE_POOL_SHADING);
        EXPECT_EQ(screen.calls[2].source, pool->mCausticImage.get());
        for (const MeshRecorder::Call& call : screen.calls)
        {
            // 15 * 5 cells of two triangles with three vertices each make 450.
            EXPECT_EQ(call.vertices.size(), 450u);
            EXPECT_EQ(call.clip, g.clipRect);
            EXPECT_EQ(call.color, Tavo::kColorWhite);
            EXPECT_EQ(call.drawMode, Tavo::DRAWMODE_ADDITIVE);
            EXPECT_EQ(call.offsetX, 12.0f);
            EXPECT_EQ(call.offsetY, -7.0f);
            EXPECT_FALSE(call.filtering);
        }
        // One upload a draw.
        EXPECT_EQ(pool->mCausticImage->changeCount, changes + 1);
    }
    // A colourising context tints all three layers.
    MeshRecorder screen;
    Tavo::Graphics g(&screen);
    g.colorizeImages = true;
    g.color = Tavo::Color(10, 20, 30, 40);
    pool->Draw(&g, false);
    for (const MeshRecorder::Call& call : screen.calls)
        EXPECT_EQ(call.color, (Tavo::Color{10, 20, 30, 40}));
}

TEST_F(PoolEffectDraw, MeshesStandStillAtTheEdgesAndRepeatAfterTheWavesPeriod)
{
    const MeshRecorder start = Draw(0, false);
    // The steps are the first, one in between, half the period, one short of it, the period itself
    // and the counter's largest value. The last is 13557 * 316800 + 109695, so it is no multiple
    // and the mesh has to differ.
    for (uint32_t counter : {1u, 777u, 158400u, 316799u, 316800u, 4294967295u})
    {
        SCOPED_TRACE(counter);
        const MeshRecorder screen = Draw(counter, false);
        for (size_t layer = 0; layer < 3; ++layer)
        {
            const bool caustic = layer == 2;
            // The caustic picture is laid twice across and twice down the pool, so its texture
            // coordinates end at 2 instead of 1.
            const float repeat = caustic ? 2.0f : 1.0f;
            bool moved = false;
            for (int j = 0; j <= 15; ++j)
            {
                for (int i = 0; i <= 5; ++i)
                {
                    const Tavo::TriVertex& point = Point(screen.calls[layer], j, i);
                    const Tavo::TriVertex& first = Point(start.calls[layer], j, i);
                    // Positions are the same at every step. The waves shift only the texture
                    // coordinates, and only at inner points, so the pool's outline never moves.
                    EXPECT_EQ(point.x, caustic ? 45.0f + float(j) * 46.933334f : 35.0f + float(j) * 47.0f);
                    EXPECT_EQ(point.y, caustic ? 288.0f + float(i) * 30.0f : 279.0f + float(i) * 30.0f);
                    const bool border = j == 0 || j == 15 || i == 0 || i == 5;
                    if (border)
                    {
                        EXPECT_EQ(point.u, repeat * float(j) / 15.0f) << layer << " " << j << "," << i;
                        EXPECT_EQ(point.v, repeat * float(i) / 5.0f) << layer << " " << j << "," << i;
                    }
                    // Gathered over the whole layer, since one point may happen to stand where it
                    // stood at step 0.
                    moved = moved || point.u != first.u || point.v != first.v;
                }
            }
            // The waves' period brings back the very mesh of step 0; any other step moves it.
            EXPECT_EQ(moved, counter != 316800u) << layer;
        }
    }
}

TEST_F(PoolEffectDraw, VertexColoursDimTheCausticEdgesAndFadeWhatTheClipLeavesOut)
{
    // The columns 7 and 8 lie on either side of 400: 364 and 411 in the first two layers, 373 and
    // 420 in the caustic one. The clip is taller than the pool, so only x decides.
    const Tavo::Rect left{0, 0, 400, 600};
    for (bool night : {false, true})
    {
        for (const Tavo::Rect* clip : {static_cast<const Tavo::Rect*>(nullptr), &left})
        {
            SCOPED_TRACE(testing::Message() << (night ? "night" : "day") << (clip != nullptr ? ", clipped" : ""));
            // The clip is compared with the untranslated positions.
            const MeshRecorder screen = Draw(123, night, clip, 30.0f);
            for (size_t layer = 0; layer < 3; ++layer)
            {
                for (int j = 0; j <= 15; ++j)
                {
                    for (int i = 0; i <= 5; ++i)
                    {
                        const Tavo::TriVertex& point = Point(screen.calls[layer], j, i);
                        uint32_t expected = 0xFFFFFFFF;
                        // The clip comes first, so a point outside it gets alpha 0 even on a
                        // dimmed edge. The caustics are dimmed at the left, right and top but not
                        // along the bottom. By day they are stronger up to column 7 than beyond
                        // it, while at night one alpha serves all inner points.
                        if (clip != nullptr && int(point.x) >= 400)
                            expected = 0x00FFFFFF;
                        else if (layer == 2 && (j == 0 || j == 15 || i == 0))
                            expected = 0x20FFFFFF;
                        else if (layer == 2)
                            expected = night ? 0x30FFFFFF : (j <= 7 ? 0xC0FFFFFF : 0x80FFFFFF);
                        EXPECT_EQ(point.color, expected) << layer << " " << j << "," << i;
                    }
                }
            }
        }
    }
}

TEST(PoolEffect, CausticAlphaFollowsTheBrightnessOfTheTwoSamples)
{
    struct Case
    {
        uint32_t value;
        uint32_t alpha;
    };
    // The weights of a sample add up to a little under 65536: a uniform table of v gives v - 1.
    for (const Case& c : {Case{0, 0}, Case{128, 0}, Case{160, 51}, Case{161, 85}, Case{170, 79}, Case{255, 22}})
    {
        SCOPED_TRACE(c.value);
        Tavo::MemoryImage picture;
        picture.Create(256, 256);
        // With one value everywhere it does not matter where the two samples of a pixel fall, so
        // all 8192 pixels must come out alike.
        std::fill(picture.GetBits(), picture.GetBits() + 65536, 0xFF000000u | c.value);
        std::unique_ptr<PoolEffect> pool = MakePoolEffect(nullptr, &picture);
        ASSERT_NE(pool, nullptr);
        const int changes = pool->mCausticImage->changeCount;
        pool->UpdateCaustic();
        EXPECT_EQ(pool->mCausticImage->changeCount, changes + 1);
        const uint32_t* bits = pool->mCausticImage->GetBits();
        for (int k = 0; k < 128 * 64; ++k)
        {
            ASSERT_EQ(bits[k], (c.alpha << 24) | 0x00FFFFFFu) << k;
        }
    }
}

TEST(PoolEffect, CausticImageRepeatsEvery30720StepsAndAtTheCountersWrap)
{
    std::unique_ptr<PoolEffect> pool = MakePoolEffect(nullptr, Picture(256, 256).get());
    ASSERT_NE(pool, nullptr);
    const auto image = [&](uint32_t counter) {
        pool->mPoolCounter = counter;
        pool->UpdateCaustic();
        const uint32_t* bits = pool->mCausticImage->GetBits();
        // Copied out, because the next call writes into the same image.
        return std::vector<uint32_t>(bits, bits + 128 * 64);
    };
    const std::vector<uint32_t> start = image(0);
    // A start image without any visible pixel could make the equalities below hold for nothing.
    EXPECT_NE(std::count_if(start.begin(), start.end(), [](uint32_t pixel) { return (pixel >> 24) != 0; }), 0);
    // 65536 is 2 * 30720 + 4096, so its match is a rule of its own and does not follow from the
    // shorter period. The mesh period of 316800 is 10 * 30720 + 9600, and there the caustic image
    // differs although the mesh is back at its start.
    EXPECT_EQ(image(30720), start);
    EXPECT_EQ(image(65536), start);
    EXPECT_NE(image(316800), start);
    EXPECT_NE(image(1), start);
}

} // namespace
