// Draws animations into memory images through the software rasteriser and checks the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/reanim_atlas.h"
#include "effects/core/reanimation.h"
#include "effects/core/triangle_batch.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/core/reanim_test_definition.h"

namespace
{
using ReanimTest::Frame;
using ReanimTest::TestDefinition;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;

class ReanimationDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<uint32_t> black(64 * 64, kBlack);
        mDest.SetBits(black.data(), 64, 64, true);
    }

    void TearDown() override
    {
        mReanim.FreeTrackStates();
        for (TestDefinition* definition : mAtlased)
            FreeReanimAtlas(*definition->Get());
    }

    Tavo::MemoryImage* MakeImage(int width, int height, uint32_t (*pattern)(int x, int y), int columns = 1)
    {
        auto image = std::make_unique<Tavo::MemoryImage>(nullptr);
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = pattern(x, y);
        image->SetBits(pixels.data(), width, height, true);
        image->celColumns = columns;
        mImages.push_back(std::move(image));
        return mImages.back().get();
    }

    Tavo::MemoryImage* Solid(uint32_t argb, int size = 8)
    {
        mColour = argb;
        return MakeImage(size, size, [](int, int) { return mColour; });
    }

    static ReanimKeyframe At(float x, float y, Tavo::Image* image)
    {
        ReanimKeyframe frame = Frame(x, y);
        frame.mImage = image;
        return frame;
    }

    void Start(TestDefinition& definition, bool atlas)
    {
        if (atlas)
        {
            EnsureAtlas(definition);
        }
        mReanim.FreeTrackStates();
        mReanim.Reset();
        mReanim.StartDefinition(0, 0, definition.Get());
    }

    void EnsureAtlas(TestDefinition& definition)
    {
        if (definition.Get()->mReanimAtlas != nullptr)
            return;
        definition.Get()->mReanimAtlas = new ReanimImageAtlas();
        definition.Get()->mReanimAtlas->Build(*definition.Get());
        mAtlased.push_back(&definition);
    }

    uint32_t Pixel(int x, int y) { return mDest.GetBits()[y * 64 + x]; }

    void Clear()
    {
        std::vector<uint32_t> black(64 * 64, kBlack);
        mDest.SetBits(black.data(), 64, 64, true);
    }

    // Definitions outlive the animation that plays them, which the tear-down still frees.
    TestDefinition& Keep(float fps, std::vector<TestDefinition::Track> tracks)
    {
        return mDefinitions.emplace_back(fps, std::move(tracks));
    }

    static inline uint32_t mColour = 0;
    std::deque<TestDefinition> mDefinitions;
    Tavo::MemoryImage mDest{nullptr};
    Reanimation mReanim{};
    std::deque<std::unique_ptr<Tavo::MemoryImage>> mImages;
    std::vector<TestDefinition*> mAtlased;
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
        TestDefinition& definition = Keep(12, {{"a", {At(10, 10, red)}}, {"b", {At(14, 14, blue)}}, {"c", {At(40, 40, green)}}});
        Start(definition, atlas);
        // Group 1 is not drawn with the whole animation.
        mReanim.mTrackInstances[2].mRenderGroup = 1;
        Tavo::Graphics g(&mDest);
        mReanim.Draw(&g);
        EXPECT_EQ(Pixel(11, 11), kRed);
        EXPECT_EQ(Pixel(15, 15), kBlue);
        EXPECT_EQ(Pixel(21, 21), kBlue);
        EXPECT_EQ(Pixel(9, 9), kBlack);
        EXPECT_EQ(Pixel(22, 22), kBlack);
        EXPECT_EQ(Pixel(44, 44), kBlack);
        mReanim.DrawRenderGroup(&g, 1);
        EXPECT_EQ(Pixel(44, 44), kGreen);
        EXPECT_EQ(Pixel(15, 15), kBlue);
    }
}

TEST_F(ReanimationDrawTest, TheAdditivePassSkipsOnlyAtlasTracksThatOptOut)
{
    struct Case
    {
        const char* name;
        bool atlas;
        bool optOut;
        uint32_t expected;
    };
    const Case cases[] = {
        {"atlas", true, false, kYellow},
        {"atlas, opted out", true, true, kRed},
        {"image", false, false, kYellow},
        {"image, opted out", false, true, kYellow},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Clear();
        TestDefinition& definition = Keep(12, {{"a", {At(10, 10, Solid(kRed))}}});
        Start(definition, test.atlas);
        mReanim.mEnableExtraAdditiveDraw = true;
        mReanim.mExtraAdditiveColor = Tavo::Color(0, 255, 0, 255);
        mReanim.mTrackInstances[0].mIgnoreExtraAdditiveColor = test.optOut;
        Tavo::Graphics g(&mDest);
        mReanim.Draw(&g);
        EXPECT_EQ(Pixel(13, 13), test.expected);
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
            TestDefinition& definition = Keep(12, {{"a", {At(10, 10, Solid(kRed))}}});
            definition.Key(0, 0).mAlpha = test.keyAlpha;
            Start(definition, atlas);
            mReanim.mColorOverride = test.instance;
            mReanim.mEnableExtraAdditiveDraw = true;
            mReanim.mExtraAdditiveColor = test.additive;
            Tavo::Graphics g(&mDest);
            TriangleBatch batch;
            ReanimFramePos position;
            mReanim.GetFramePos(position);
            EXPECT_EQ(mReanim.DrawTrack(&g, 0, batch, position), test.drawn);
            batch.Flush(&g);
            EXPECT_EQ(Pixel(13, 13), test.expected);
        }
    }
}

TEST_F(ReanimationDrawTest, AFullScreenTrackCoversTheScreenWhateverTheTranslation)
{
    TestDefinition& definition = Keep(12, {{"FullScreen", {Frame(0)}}, {"other", {Frame(0)}}});
    Start(definition, true);
    mReanim.mColorOverride = Tavo::Color(0, 0, 255, 255);
    Tavo::Graphics g(&mDest);
    g.translateX = 30;
    g.translateY = 20;
    g.color = Tavo::Color(1, 2, 3, 255);
    mReanim.Draw(&g);
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 63}, {29, 19}, {0, 63}})
        EXPECT_EQ(Pixel(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(g.color, Tavo::Color(1, 2, 3, 255));
    // A track with nothing to show and another name draws nothing.
    TriangleBatch batch;
    ReanimFramePos position;
    mReanim.GetFramePos(position);
    EXPECT_FALSE(mReanim.DrawTrack(&g, 1, batch, position));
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
    for (const Case test : {Case{0, kRed}, Case{1, kGreen}, Case{5, kBlue}, Case{3, kRed}, Case{1.4f, kGreen},
                            Case{3e9f, kRed}})
    {
        SCOPED_TRACE(test.frame);
        Clear();
        TestDefinition& definition = Keep(12, {{"a", {At(10, 10, strip)}}});
        definition.Key(0, 0).mFrame = test.frame;
        // A strip stays outside the atlas even when the definition has one.
        Start(definition, true);
        EXPECT_TRUE(definition.Get()->mReanimAtlas->mImageArray.empty());
        Tavo::Graphics g(&mDest);
        mReanim.Draw(&g);
        EXPECT_EQ(Pixel(11, 11), test.expected);
        EXPECT_EQ(Pixel(13, 13), test.expected);
        EXPECT_EQ(Pixel(15, 11), kBlack);
    }
}

TEST_F(ReanimationDrawTest, AQuadCrossingTheClipIsCutAtIt)
{
    for (bool atlas : {true, false})
    {
        SCOPED_TRACE(atlas ? "atlas" : "images");
        Clear();
        TestDefinition& definition = Keep(12, {{"a", {At(16, 16, Solid(kRed))}}, {"b", {At(40, 4, Solid(kBlue))}}});
        Start(definition, atlas);
        // The second track ignores the clip.
        mReanim.mTrackInstances[1].mIgnoreClipRect = true;
        Tavo::Graphics g(&mDest);
        g.SetClipRect(0, 0, 20, 20);
        mReanim.Draw(&g);
        EXPECT_EQ(Pixel(16, 16), kRed);
        EXPECT_EQ(Pixel(19, 19), kRed);
        EXPECT_EQ(Pixel(20, 19), kBlack);
        EXPECT_EQ(Pixel(19, 20), kBlack);
        EXPECT_EQ(Pixel(23, 23), kBlack);
        EXPECT_EQ(Pixel(44, 8), kBlue);
    }
}

// Records the triangle draws a memory image would receive.
class TriangleRecorder : public Tavo::Image
{
public:
    struct Call
    {
        int count;
        int drawMode;
        Tavo::Image* source;
    };

    TriangleRecorder()
    {
        width = 800;
        height = 600;
    }

    void DrawTrianglesTex(Tavo::Image* source, const Tavo::TriVertex (*triangles)[3], int triangleCount,
                          const Tavo::Rect&, const Tavo::Color& color, int drawMode, float, float, bool) override
    {
        EXPECT_EQ(color, Tavo::kColorWhite);
        for (int i = 0; i < triangleCount; ++i)
            vertices.insert(vertices.end(), triangles[i], triangles[i] + 3);
        calls.push_back(Call{triangleCount, drawMode, source});
    }

    std::vector<Call> calls;
    std::vector<Tavo::TriVertex> vertices;
};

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
    for (int i = 0; i < 128; ++i)
        batch.AddImage(&g, image, matrix, screen, Tavo::kColorWhite, 0, source);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].count, 256);
    batch.AddImage(&g, image, matrix, screen, Tavo::kColorWhite, 0, source);
    EXPECT_EQ(batch.mCount, 2);
    batch.AddImage(&g, image, matrix, screen, Tavo::kColorWhite, 1, source);
    batch.AddImage(&g, other, matrix, screen, Tavo::kColorWhite, 1, source);
    batch.Flush(&g);
    batch.Flush(&g);
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[1].count, 2);
    EXPECT_EQ(recorder.calls[1].drawMode, 0);
    EXPECT_EQ(recorder.calls[2].drawMode, 1);
    EXPECT_EQ(recorder.calls[2].source, image);
    EXPECT_EQ(recorder.calls[3].source, other);
    EXPECT_FALSE(batch.mMixed);

    // The corners: centred on the matrix origin, half a pixel up and left, the source's texture
    // rectangle, the colour packed.
    recorder.vertices.clear();
    batch.AddImage(&g, other, matrix, screen, Tavo::Color(1, 2, 3, 4), 0, Tavo::Rect{2, 4, 4, 2});
    batch.Flush(&g);
    ASSERT_EQ(recorder.vertices.size(), 6u);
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
    Tavo::MemoryImage* image = Solid(kRed);
    // A 20 × 20 quad centred on (100, 100), turned 30 degrees, against a clip that cuts two corners.
    Tavo::Matrix3 matrix;
    matrix.m[0][0] = matrix.m[1][1] = std::cos(0.5235988f);
    matrix.m[0][1] = -std::sin(0.5235988f);
    matrix.m[1][0] = std::sin(0.5235988f);
    matrix.m[0][2] = matrix.m[1][2] = 100.5f;
    const Tavo::Rect clip{95, 95, 100, 100};
    TriangleBatch batch;
    batch.AddImage(&g, image, matrix, clip, Tavo::kColorWhite, 0, Tavo::Rect{0, 0, 20, 20});
    EXPECT_GT(batch.mCount, 2);
    EXPECT_LE(batch.mCount, 10);
    batch.Flush(&g);
    double area = 0;
    for (size_t i = 0; i < recorder.vertices.size(); i += 3)
    {
        const Tavo::TriVertex* t = &recorder.vertices[i];
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(t[k].x, 95.0f - 1e-3f);
            EXPECT_GE(t[k].y, 95.0f - 1e-3f);
            // The texture coordinates follow the cut positions.
            EXPECT_GE(t[k].u, -1e-4f);
            EXPECT_LE(t[k].u, 1.0001f);
        }
        area += std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
    }
    // The part of the turned square right of and below x, y = 95 (the square spans 100 ± 13.66).
    EXPECT_GT(area, 200.0);
    EXPECT_LT(area, 400.0);
}

} // namespace
