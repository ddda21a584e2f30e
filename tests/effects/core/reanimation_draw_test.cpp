// Draws animations into memory images through the software rasteriser and checks the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation.h"
#include "effects/core/triangle_batch.h"
#include "effects/draw/filtered_images.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/core/reanim_test_definition.h"
#include "tests/support/pattern_image.h"
#include "tests/support/triangle_recorder.h"

namespace
{
using ReanimTest::Frame;
using ReanimTest::TestDefinition;

// Colours are packed as ARGB, and all four are fully opaque.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// Each of red, green and blue within the tolerance: the rasteriser's blends round by a level or two.
bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    // Kept as a three-argument function so that EXPECT_PRED3 can print both colours and the
    // tolerance when it fails.
    return TestSupport::ChannelsWithin(actual, expected, tolerance);
}

// Holds a 64 × 64 destination and owns the images that tests make, so keyframes can keep bare
// pointers to them for the whole test.
class ReanimationDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<uint32_t> black(64 * 64, kBlack);
        mDest.SetBits(black.data(), 64, 64, true);
    }

    // The fixture keeps ownership and the returned pointer stays valid until the test ends; adding
    // more images does not move earlier ones, as the deque holds pointers. A columns value above 1
    // makes a strip of cels.
    Tavo::MemoryImage* MakeImage(int width, int height, const std::function<uint32_t(int, int)>& pattern,
                                 int columns = 1)
    {
        mImages.push_back(TestSupport::PatternImage(nullptr, width, height, pattern, columns));
        return mImages.back().get();
    }

    Tavo::MemoryImage* Solid(uint32_t argb, int size = 8)
    {
        return MakeImage(size, size, [argb](int, int) { return argb; });
    }

    static ReanimKeyframe At(float x, float y, Tavo::Image* image)
    {
        ReanimKeyframe frame = Frame(x, y);
        frame.mImage = image;
        return frame;
    }

    // Both coordinates must lie in 0 to 63; 64 is the row length set in SetUp.
    uint32_t Pixel(int x, int y) { return mDest.GetBits()[y * 64 + x]; }

    struct Expected
    {
        int x;
        int y;
        uint32_t colour;
    };
    // Coordinates are added to the message because the predicate itself reports only colours and
    // tolerance.
    void ExpectPixels(std::initializer_list<Expected> expected)
    {
        for (const Expected& pixel : expected)
            EXPECT_PRED3(Near, Pixel(pixel.x, pixel.y), pixel.colour, 3) << pixel.x << "," << pixel.y;
    }

    // SetUp runs once per test, so tests that loop over several cases call this to remove the
    // previous case's pixels.
    void Clear()
    {
        std::vector<uint32_t> black(64 * 64, kBlack);
        mDest.SetBits(black.data(), 64, 64, true);
    }

    // A context over the destination that samples the nearest texel, as the GL screen test does.
    Tavo::Graphics Context()
    {
        Tavo::Graphics g(&mDest);
        g.linearFilter = false;
        return g;
    }

    Tavo::MemoryImage mDest{nullptr};
    std::deque<std::unique_ptr<Tavo::MemoryImage>> mImages;
};

// An instance of a definition (its atlas built when asked) at (0, 0), freed before the definition.
class Playing
{
public:
    // The atlas is attached to the definition and built before the instance starts on it. The
    // definition holds the atlas from then on; this class does not delete it.
    Playing(TestDefinition& definition, bool atlas)
    {
        if (atlas)
        {
            definition.Get()->mReanimAtlas = new ReanimImageAtlas();
            definition.Get()->mReanimAtlas->Build(*definition.Get());
        }
        reanim.Reset();
        reanim.StartDefinition(0, 0, definition.Get());
    }
    // Locals are destroyed in reverse order, so a Playing has to be declared after its
    // TestDefinition for the track states to go first.
    ~Playing() { reanim.FreeTrackStates(); }
    // A copy would free the same track states a second time.
    Playing(const Playing&) = delete;
    Playing& operator=(const Playing&) = delete;

    Reanimation reanim{};
};

TEST_F(ReanimationDrawTest, TracksDrawInTrackOrderWithOrWithoutTheAtlas)
{
    for (bool atlas : {true, false})
    {
        SCOPED_TRACE(atlas ? "atlas" : "images");
        Clear();
        Tavo::MemoryImage* red = Solid(kRed);
        Tavo::MemoryImage* blue = Solid(kBlue);
        Tavo::MemoryImage* green = Solid(kGreen);
        // Red covers about 10 to 17 on both axes and blue about 14 to 21. Pixel (16, 16) is in
        // both and must be blue, the later track, while (12, 12) is in red alone and (19, 19) in
        // blue alone.
        TestDefinition definition(12, {{"a", {At(10, 10, red)}}, {"b", {At(14, 14, blue)}}, {"c", {At(40, 40, green)}}});
        Playing playing(definition, atlas);
        Reanimation& reanim = playing.reanim;
        // Group 1 is not drawn with the whole animation.
        reanim.mTrackInstances[2].mRenderGroup = 1;
        Tavo::Graphics g = Context();
        reanim.Draw(&g);
        ExpectPixels({{12, 12, kRed}, {16, 16, kBlue}, {19, 19, kBlue}, {7, 7, kBlack}, {24, 24, kBlack}, {44, 44, kBlack}});
        reanim.DrawRenderGroup(&g, 1);
        // Pixel (44, 44) was black after the whole-animation draw, so the green can only come from
        // drawing group 1. The blue pixel shows that this second draw left the earlier picture in
        // place.
        EXPECT_PRED3(Near, Pixel(44, 44), kGreen, 3);
        EXPECT_PRED3(Near, Pixel(16, 16), kBlue, 3);
    }
}

using TestSupport::TriangleRecorder;

// Draws one half-transparent track into a recorder and compares the sequence of draw modes and
// colours, where 0 is the track itself and 1 its additive pass.
TEST_F(ReanimationDrawTest, TheAdditivePassSkipsOnlyAtlasTracksThatOptOut)
{
    struct Case
    {
        const char* name;
        bool atlas;
        bool optOut;
        std::vector<int> modes;
    };
    // The opt-out flag removes the pass in the atlas row alone; the last row sets the same flag on
    // a separate image and still expects both draws.
    const Case cases[] = {
        {"atlas", true, false, {0, 1}},
        {"atlas, opted out", true, true, {0}},
        {"image", false, false, {0, 1}},
        {"image, opted out", false, true, {0, 1}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TestDefinition definition(12, {{"a", {At(10, 10, Solid(kRed))}}});
        // Half alpha rounds to 0x80 on the track's own draw. The additive alpha of 128 is halved
        // to 64, which is 0x40 in the expected pass colour.
        definition.Key(0, 0).mAlpha = 0.5f;
        Playing playing(definition, test.atlas);
        Reanimation& reanim = playing.reanim;
        reanim.mEnableExtraAdditiveDraw = true;
        reanim.mExtraAdditiveColor = Tavo::Color(0, 255, 0, 128);
        reanim.mTrackInstances[0].mIgnoreExtraAdditiveColor = test.optOut;
        TriangleRecorder recorder;
        Tavo::Graphics g(&recorder);
        reanim.Draw(&g);
        std::vector<int> modes;
        std::vector<uint32_t> colours;
        // Draws can reach the recorder as triangle lists or as matrix draws. Both lists are
        // gathered, so one expectation serves the atlas and the image cases.
        for (const TriangleRecorder::Call& call : recorder.calls)
            modes.push_back(call.drawMode);
        // A quad is six vertices of one colour, so one vertex in six gives one colour per draw.
        for (size_t i = 0; i < recorder.vertices.size(); i += 6)
            colours.push_back(recorder.vertices[i].color);
        for (const TriangleRecorder::MatrixDraw& draw : recorder.matrixDraws)
        {
            modes.push_back(draw.drawMode);
            colours.push_back(draw.color.ToInt());
        }
        EXPECT_EQ(modes, test.modes);
        // The track at half alpha; the pass in its own colour, its alpha scaled by the track's.
        std::vector<uint32_t> expected{0x80FFFFFF, 0x4000FF00};
        // Drops the pass colour when the case expects only the track's own draw.
        expected.resize(test.modes.size());
        EXPECT_EQ(colours, expected);
    }
}

TEST_F(ReanimationDrawTest, FiltersAndTheOverlayDrawFilteredCopies)
{
    for (bool atlas : {true, false})
    {
        SCOPED_TRACE(atlas ? "atlas" : "image");
        Tavo::MemoryImage* red = Solid(kRed);
        TestDefinition definition(12, {{"a", {At(10, 10, red)}}});
        Playing playing(definition, atlas);
        Reanimation& reanim = playing.reanim;
        // The unfiltered source is the shared atlas image when there is an atlas, otherwise the
        // track's own image.
        Tavo::Image* plain = atlas ? definition.Get()->mReanimAtlas->mMemoryImage.get() : red;
        struct Case
        {
            int32_t filter;
            bool overlay;
            std::vector<Tavo::Image*> sources;
        };
        // Filters -1 and 5 both draw the plain image, and 0 replaces it with a filtered copy. The
        // overlay keeps the plain draw and adds a second one from the copy made with filter 2.
        const Case cases[] = {
            {-1, false, {plain}},
            {5, false, {plain}},
            {0, false, {GetFilteredImage(plain, 0)}},
            {-1, true, {plain, GetFilteredImage(plain, 2)}},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.filter);
            // The same instance serves every case, so each case sets the filter and the overlay
            // flag again instead of inheriting them.
            reanim.mFilterEffect = test.filter;
            reanim.mOverlayEnabled = test.overlay;
            reanim.mOverlayColor = Tavo::Color(0, 0, 255, 255);
            TriangleRecorder recorder;
            Tavo::Graphics g(&recorder);
            reanim.Draw(&g);
            std::vector<Tavo::Image*> sources;
            for (const TriangleRecorder::Call& call : recorder.calls)
                sources.push_back(call.source);
            for (const TriangleRecorder::MatrixDraw& draw : recorder.matrixDraws)
                sources.push_back(draw.source);
            // Images are compared by address, so asking for the same filter of the same image
            // twice must return the same object.
            EXPECT_EQ(sources, test.sources);
        }
    }
}

TEST_F(ReanimationDrawTest, ATrackFadedToNothingDrawsNothingAndAFadedPassAddsNothing)
{
    struct Case
    {
        const char* name;
        Tavo::Color instance;
        float keyAlpha;
        Tavo::Color additive;
        bool drawn;
        uint32_t expected;
    };
    // The first two rows use a fully opaque green pass, yet expect black: a track faded to nothing
    // must take its additive pass with it.
    const Case cases[] = {
        {"instance alpha 0", Tavo::Color(255, 255, 255, 0), 1, Tavo::Color(0, 255, 0, 255), false, kBlack},
        {"keyframe alpha 0", Tavo::kColorWhite, 0, Tavo::Color(0, 255, 0, 255), false, kBlack},
        // A pass colour faded to alpha 0 must not be read as "the colour of the call" (white).
        {"additive alpha 0", Tavo::kColorWhite, 1, Tavo::Color(255, 255, 255, 0), true, kRed},
    };
    for (bool atlas : {true, false})
    {
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(test.name) + (atlas ? " atlas" : " image"));
            Clear();
            TestDefinition definition(12, {{"a", {At(10, 10, Solid(kRed))}}});
            definition.Key(0, 0).mAlpha = test.keyAlpha;
            Playing playing(definition, atlas);
            Reanimation& reanim = playing.reanim;
            reanim.mColorOverride = test.instance;
            reanim.mEnableExtraAdditiveDraw = true;
            reanim.mExtraAdditiveColor = test.additive;
            Tavo::Graphics g = Context();
            TriangleBatch batch;
            ReanimFramePos position;
            reanim.GetFramePos(position);
            // DrawTrack is called directly because its return value, whether the track drew, is
            // part of what is checked.
            EXPECT_EQ(reanim.DrawTrack(&g, 0, batch, position), test.drawn);
            // Atlas triangles may only be queued in the batch at this point, so the pixel is read
            // after a flush.
            batch.Flush(&g);
            EXPECT_PRED3(Near, Pixel(13, 13), test.expected, 3);
        }
    }
}

TEST_F(ReanimationDrawTest, AFullScreenTrackCoversTheScreenWhateverTheTranslation)
{
    // Neither track has an image. The first is filled over the whole destination because of its
    // name, in the instance's override colour.
    TestDefinition definition(12, {{"FullScreen", {Frame(0)}}, {"other", {Frame(0)}}});
    Playing playing(definition, true);
    Reanimation& reanim = playing.reanim;
    reanim.mColorOverride = Tavo::Color(0, 0, 255, 255);
    Tavo::Graphics g = Context();
    // A fill that followed the translation would start at (30, 20) and leave (0, 0) and (29, 19)
    // black.
    g.translateX = 30;
    g.translateY = 20;
    g.color = Tavo::Color(1, 2, 3, 255);
    reanim.Draw(&g);
    ExpectPixels({{0, 0, kBlue}, {63, 63, kBlue}, {29, 19, kBlue}, {0, 63, kBlue}});
    // The fill uses another colour, so the context's own colour must be put back afterwards.
    EXPECT_EQ(g.color, Tavo::Color(1, 2, 3, 255));
    // A track with nothing to show and another name draws nothing.
    TriangleBatch batch;
    ReanimFramePos position;
    reanim.GetFramePos(position);
    EXPECT_FALSE(reanim.DrawTrack(&g, 1, batch, position));
}

TEST_F(ReanimationDrawTest, TheFramePicksTheCelColumnOfAStrip)
{
    // Three 4 × 4 cels: red, green, blue.
    Tavo::MemoryImage* strip = MakeImage(12, 4, [](int x, int) { return x < 4 ? kRed : x < 8 ? kGreen : kBlue; }, 3);
    struct Case
    {
        float frame;
        uint32_t expected;
    };
    // Frames wrap around the three columns: 5 gives column 2, blue, and 3 gives column 0, red. 1.4
    // counts as 1. 3e9 is a multiple of 3, so it expects red although it does not fit a signed
    // 32-bit integer.
    for (const Case test : {Case{0, kRed}, Case{1, kGreen}, Case{5, kBlue}, Case{3, kRed}, Case{1.4f, kGreen},
                            Case{3e9f, kRed}})
    {
        SCOPED_TRACE(test.frame);
        Clear();
        TestDefinition definition(12, {{"a", {At(10, 10, strip)}}});
        definition.Key(0, 0).mFrame = test.frame;
        // A strip stays outside the atlas even when the definition has one.
        Playing playing(definition, true);
        Reanimation& reanim = playing.reanim;
        EXPECT_TRUE(definition.Get()->mReanimAtlas->mImageArray.empty());
        Tavo::Graphics g = Context();
        reanim.Draw(&g);
        // One cel is 4 pixels wide and ends near x = 13, so (16, 11) stays black; drawing the
        // whole 12-pixel strip would cover it.
        ExpectPixels({{11, 11, test.expected}, {12, 12, test.expected}, {16, 11, kBlack}});
    }
}

TEST_F(ReanimationDrawTest, AQuadCrossingTheClipIsCutAtIt)
{
    for (bool atlas : {true, false})
    {
        SCOPED_TRACE(atlas ? "atlas" : "images");
        Clear();
        TestDefinition definition(12, {{"a", {At(16, 16, Solid(kRed))}}, {"b", {At(40, 4, Solid(kBlue))}}});
        Playing playing(definition, atlas);
        Reanimation& reanim = playing.reanim;
        // The second track ignores the clip.
        reanim.mTrackInstances[1].mIgnoreClipRect = true;
        Tavo::Graphics g = Context();
        // Red spans about 16 to 23 and the clip ends at 20, so (18, 18) is kept while (21, 18) and
        // (18, 21) are cut. The blue track at x = 40 lies wholly outside the clip and appears only
        // because it ignores it.
        g.SetClipRect(0, 0, 20, 20);
        reanim.Draw(&g);
        ExpectPixels({{17, 17, kRed}, {18, 18, kRed}, {21, 18, kBlack}, {18, 21, kBlack}, {23, 23, kBlack}, {44, 8, kBlue}});
    }
}

// Feeds a batch by hand and checks when it sends its triangles on: when full, when the image
// changes, when the mode changes and on an explicit flush.
TEST_F(ReanimationDrawTest, TheBatchFlushesWhenFullOnImageChangeAndOnModeChangeOffTheScreen)
{
    TriangleRecorder recorder;
    Tavo::Graphics g(&recorder);
    Tavo::MemoryImage* image = Solid(kRed);
    Tavo::MemoryImage* other = Solid(kBlue);
    const Tavo::Rect screen{0, 0, 800, 600};
    const Tavo::Rect source{0, 0, 8, 8};
    Tavo::Matrix3 matrix;
    matrix.m[0][2] = 100;
    matrix.m[1][2] = 100;
    TriangleBatch batch;
    // 128 quads of two triangles fill the batch at 256, and the add that fills it also sends it,
    // with no explicit flush.
    for (int i = 0; i < 128; ++i)
        batch.AddImage(&g, image, matrix, screen, Tavo::kColorWhite, 0, source);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].count, 256);
    batch.AddImage(&g, image, matrix, screen, Tavo::kColorWhite, 0, source);
    EXPECT_EQ(batch.mCount, 2);
    // The mode change sends the two waiting triangles as call 1, and the image change then sends
    // call 2.
    batch.AddImage(&g, image, matrix, screen, Tavo::kColorWhite, 1, source);
    batch.AddImage(&g, other, matrix, screen, Tavo::kColorWhite, 1, source);
    batch.Flush(&g);
    // The batch is already empty here, so this second flush must not record a fifth call.
    batch.Flush(&g);
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[1].count, 2);
    EXPECT_EQ(recorder.calls[1].drawMode, 0);
    EXPECT_EQ(recorder.calls[2].drawMode, 1);
    EXPECT_EQ(recorder.calls[2].source, image);
    EXPECT_EQ(recorder.calls[3].source, other);
    // The target is not the GL screen, so differing modes were split into separate calls and not
    // mixed in one.
    EXPECT_FALSE(batch.mMixed);

    // The corners: centred on the matrix origin, half a pixel up and left, the source's texture
    // rectangle, the colour packed.
    recorder.vertices.clear();
    // The source is 4 × 2 texels at (2, 4) of an 8 × 8 image. Its left edge is 100 - 2 - 0.5 =
    // 97.5 and its top 100 - 1 - 0.5 = 98.5. Texture coordinates run from 2/8 and 4/8 to 6/8 on
    // both axes.
    batch.AddImage(&g, other, matrix, screen, Tavo::Color(1, 2, 3, 4), 0, Tavo::Rect{2, 4, 4, 2});
    batch.Flush(&g);
    ASSERT_EQ(recorder.vertices.size(), 6u);
    // The first and last of the six vertices are opposite corners, so these two fix the whole
    // unrotated rectangle.
    const Tavo::TriVertex& topLeft = recorder.vertices[0];
    const Tavo::TriVertex& bottomRight = recorder.vertices[5];
    EXPECT_FLOAT_EQ(topLeft.x, 97.5f);
    EXPECT_FLOAT_EQ(topLeft.y, 98.5f);
    EXPECT_FLOAT_EQ(topLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(topLeft.v, 0.5f);
    EXPECT_FLOAT_EQ(bottomRight.x, 101.5f);
    EXPECT_FLOAT_EQ(bottomRight.y, 100.5f);
    EXPECT_FLOAT_EQ(bottomRight.u, 0.75f);
    EXPECT_FLOAT_EQ(bottomRight.v, 0.75f);
    EXPECT_EQ(topLeft.color, 0x04010203u);
}

TEST_F(ReanimationDrawTest, ClippedTrianglesStayInsideTheClipAndCoverItsPart)
{
    TriangleRecorder recorder;
    Tavo::Graphics g(&recorder);
    Tavo::MemoryImage* image = Solid(kRed, 20);
    // A 20 × 20 quad centred on (100, 100), turned 30 degrees, against a clip that cuts two corners.
    Tavo::Matrix3 matrix;
    matrix.m[0][0] = matrix.m[1][1] = std::cos(0.5235988f);
    matrix.m[0][1] = -std::sin(0.5235988f);
    matrix.m[1][0] = std::sin(0.5235988f);
    // The extra half pixel cancels the batch's half-pixel shift up and left, which puts the centre
    // at exactly (100, 100).
    matrix.m[0][2] = matrix.m[1][2] = 100.5f;
    // The clip runs from 95 to 195 on both axes. The quad reaches only about 113.66, so just the
    // left and top edges can cut it.
    const Tavo::Rect clip{95, 95, 100, 100};
    TriangleBatch batch;
    batch.AddImage(&g, image, matrix, clip, Tavo::kColorWhite, 0, Tavo::Rect{0, 0, 20, 20});
    EXPECT_GT(batch.mCount, 2);
    // A triangle cut by four edges has at most 3 + 4 = 7 corners, which makes five triangles; the
    // quad's two triangles give at most ten.
    EXPECT_LE(batch.mCount, 10);
    batch.Flush(&g);
    double area = 0;
    for (size_t i = 0; i < recorder.vertices.size(); i += 3)
    {
        const Tavo::TriVertex* t = &recorder.vertices[i];
        for (int k = 0; k < 3; ++k)
        {
            // The small slack allows for float rounding at the computed cut points.
            EXPECT_GE(t[k].x, 95.0f - 1e-3f);
            EXPECT_GE(t[k].y, 95.0f - 1e-3f);
            // The texture coordinates follow the cut positions.
            EXPECT_GE(t[k].u, -1e-4f);
            EXPECT_LE(t[k].u, 1.0001f);
        }
        // Half the cross product of two edges is the triangle's area; the absolute value makes the
        // sum independent of winding.
        area += std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
    }
    // The part of the turned square right of and below x, y = 95 (the square spans 100 ± 13.66).
    EXPECT_GT(area, 200.0);
    // The uncut square has an area of 20 × 20 = 400, so a smaller sum shows that part of it was
    // removed.
    EXPECT_LT(area, 400.0);
}

} // namespace
