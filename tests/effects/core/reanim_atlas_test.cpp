/*
 * Checks how the images of an animation definition are packed into one atlas, and how keyframes
 * then name atlas slots instead of images. Most tests build a definition in memory, call Build,
 * which rewrites the definition's keyframes in place, and compare slots, positions and pixels with
 * values worked out by hand. PackAtlasSlots is also run alone on bare sizes. The last fixture goes
 * through the loader and a host with scripted counter readings, to check when an atlas is built,
 * kept, logged or skipped.
 */
#include "effects/core/reanim_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "tests/effects/core/reanim_test_definition.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/pattern_image.h"

namespace
{
using ReanimTest::Frame;
using ReanimTest::TestDefinition;

// Owns the images the keyframes point at. Each test's definitions and atlases are locals, so they
// are gone before the images are.
class ReanimAtlasTest : public ::testing::Test
{
protected:
    // An image of one colour; columns > 1 makes a strip of cels.
    Tavo::MemoryImage* MakeImage(int width, int height, uint32_t argb = 0xFF336699, int columns = 1)
    {
        mImages.push_back(TestSupport::PatternImage(nullptr, width, height, [argb](int, int) { return argb; }, columns));
        return mImages.back().get();
    }

    // A visible keyframe (f is 0) at the origin that shows the given image.
    static ReanimKeyframe Showing(Tavo::Image* image)
    {
        ReanimKeyframe frame = Frame(0);
        frame.mImage = image;
        return frame;
    }

    std::deque<std::unique_ptr<Tavo::MemoryImage>> mImages;
};

TEST_F(ReanimAtlasTest, TwoTenByTenImagesStackInASixteenByThirtyTwoAtlas)
{
    Tavo::MemoryImage* red = MakeImage(10, 10, 0xFFFF0000);
    Tavo::MemoryImage* blue = MakeImage(10, 10, 0xFF0000FF);
    // Both images appear in both tracks in opposite order, so the checks below cover sharing of a
    // slot across tracks as well as across frames.
    TestDefinition definition(12, {{"a", {Showing(red), Showing(blue)}}, {"b", {Showing(blue), Showing(red)}}});
    ReanimImageAtlas atlas;
    atlas.Build(*definition.Get());

    EXPECT_EQ(atlas.mWidth, 16);
    EXPECT_EQ(atlas.mHeight, 32);
    ASSERT_EQ(atlas.mImageArray.size(), 2u);
    // Equal sizes go by address, the larger first.
    Tavo::Image* first = std::max<Tavo::Image*>(red, blue);
    // The cast to the base pointer type matters: the expected order is that of Tavo::Image
    // addresses, which is what the atlas entries hold.
    Tavo::Image* second = std::min<Tavo::Image*>(red, blue);
    EXPECT_EQ(atlas.mImageArray[0].mOriginalImage, first);
    EXPECT_EQ(atlas.mImageArray[1].mOriginalImage, second);
    // Beside the first image the second would need 1 + 10 + 10 + 3 = 24 of the 16 columns, so it
    // goes below, at y = 1 + 10 + 2 = 13.
    EXPECT_EQ((std::vector<int>{atlas.mImageArray[0].mX, atlas.mImageArray[0].mY, atlas.mImageArray[1].mX,
                                atlas.mImageArray[1].mY}),
              (std::vector<int>{1, 1, 1, 13}));

    // Every keyframe that showed an image names its slot; a slot is never an image.
    const int32_t redSlot = first == red ? 1 : 2;
    // Slot numbers start at 1 and there are two of them, so they add up to 3.
    const int32_t blueSlot = 3 - redSlot;
    EXPECT_EQ(definition.Key(0, 0).mImage.GetAtlasSlot(), redSlot);
    EXPECT_EQ(definition.Key(1, 1).mImage.GetAtlasSlot(), redSlot);
    EXPECT_EQ(definition.Key(0, 1).mImage.GetAtlasSlot(), blueSlot);
    EXPECT_EQ(definition.Key(0, 1).mImage.GetImage(), nullptr);
    // Slot n is entry n - 1 of the array.
    EXPECT_EQ(atlas.FindSlot(definition.Key(1, 0).mImage), &atlas.mImageArray[size_t(blueSlot) - 1]);

    // The pixels are copied to their slots with the gaps left transparent.
    ASSERT_NE(atlas.mMemoryImage, nullptr);
    ASSERT_EQ(atlas.mMemoryImage->width, 16);
    ASSERT_EQ(atlas.mMemoryImage->height, 32);
    const uint32_t* bits = atlas.mMemoryImage->GetBits();
    // Rows are 16 pixels apart, the atlas width checked above.
    auto at = [bits](int x, int y) { return bits[y * 16 + x]; };
    const uint32_t firstColour = first == red ? 0xFFFF0000 : 0xFF0000FF;
    const uint32_t secondColour = first == red ? 0xFF0000FF : 0xFFFF0000;
    // Drawn with normal blending onto transparent black, which may round a level off.
    auto near = [](uint32_t actual, uint32_t expected) {
        return TestSupport::ChannelsWithin(actual, expected, 2, true);
    };
    // Opposite corners of each slot: the first covers rows 1 to 10, the second rows 13 to 22, both
    // in columns 1 to 10.
    EXPECT_PRED2(near, at(1, 1), firstColour);
    EXPECT_PRED2(near, at(10, 10), firstColour);
    EXPECT_PRED2(near, at(1, 13), secondColour);
    EXPECT_PRED2(near, at(10, 22), secondColour);
    // The outer corner, the column right of the first slot, the two gap rows between the slots,
    // the row under the second, and the last pixel of the atlas. Only alpha is compared.
    for (const auto& [x, y] : {std::pair{0, 0}, {11, 5}, {5, 11}, {5, 12}, {5, 23}, {15, 31}})
        EXPECT_EQ(at(x, y) >> 24, 0u) << x << "," << y;
}

// Runs the packer without images. Slots come in with positions of 0 and go out placed; one that
// fits nowhere is removed from the vector, which is why "too wide" expects one position for two
// sizes.
TEST_F(ReanimAtlasTest, PackingPlacesWithGapsAndLeavesOutWhatNeitherRuleFits)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        int width;
        int height;
        std::vector<std::pair<int, int>> positions;
    };
    // Positions follow from a border of 1 and a gap of 2: in "beside" the second slot starts at 1
    // + 20 + 2 = 23. In "square" three fit in a row at 1, 43 and 85; a fourth would start at 127
    // and pass 128, so it goes under the first, at y = 43.
    const Case cases[] = {
        {"nothing", {}, 1, 0, {}},
        {"beside", {{20, 20}, {4, 4}}, 32, 32, {{1, 1}, {23, 1}}},
        {"below", {{10, 10}, {10, 10}}, 16, 32, {{1, 1}, {1, 13}}},
        // 256 wide: the second fits neither beside (1 + 254 + 254 + 3) nor below (1 + 254 + 2).
        {"too wide", {{254, 10}, {254, 5}}, 256, 16, {{1, 1}}},
        // The width comes from the area: 40 × 40 × 4 gives 80, raised to 128.
        {"square", {{40, 40}, {40, 40}, {40, 40}, {40, 40}}, 128, 128, {{1, 1}, {43, 1}, {85, 1}, {1, 43}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<ReanimAtlasImage> slots;
        for (const auto& [w, h] : test.sizes)
            slots.push_back(ReanimAtlasImage{0, 0, w, h, nullptr});
        // The expected sizes come from the packer alone; for no slots it must give 1 × 0.
        int32_t width = 0;
        int32_t height = 0;
        PackAtlasSlots(slots, width, height);
        EXPECT_EQ(width, test.width);
        EXPECT_EQ(height, test.height);
        std::vector<std::pair<int, int>> positions;
        for (const ReanimAtlasImage& slot : slots)
            positions.emplace_back(slot.mX, slot.mY);
        EXPECT_EQ(positions, test.positions);
    }
}

// Two ways for an image to stay out of the atlas: no room for its size, and no slot number left.
// In both, its keyframes must go on holding the plain pointer so that it can still be found.
TEST_F(ReanimAtlasTest, LeftOutImagesKeepTheirPointersAndNoSlotPassesAThousand)
{
    // 254 × 10 then 254 × 5: the second is left out and stays an image.
    Tavo::MemoryImage* wide = MakeImage(254, 10);
    Tavo::MemoryImage* thin = MakeImage(254, 5);
    TestDefinition tall(12, {{"a", {Showing(thin), Showing(wide)}}});
    ReanimImageAtlas tallAtlas;
    tallAtlas.Build(*tall.Get());
    ASSERT_EQ(tallAtlas.mImageArray.size(), 1u);
    // The larger image takes slot 1 although the smaller one comes first in the track.
    EXPECT_EQ(tall.Key(0, 1).mImage.GetAtlasSlot(), 1);
    EXPECT_EQ(tall.Key(0, 0).mImage, thin);
    EXPECT_EQ(tallAtlas.FindSlot(tall.Key(0, 0).mImage), nullptr);

    // 1001 distinct images: slots 1..1000, the last one stays an image.
    std::vector<ReanimKeyframe> frames;
    for (int i = 0; i < 1001; ++i)
        frames.push_back(Showing(MakeImage(1, 1)));
    // All the images have the same size, so packing by address could have dropped a different one;
    // the one expected to stay out is the last in track order.
    TestDefinition many(12, {{"dots", frames}});
    ReanimImageAtlas manyAtlas;
    manyAtlas.Build(*many.Get());
    EXPECT_EQ(manyAtlas.mImageArray.size(), 1000u);
    // Indexed by slot number, so entry 0 stays unused. The flags show that no two images share a
    // slot, and with 1000 images in the range 1 to 1000 every slot is then taken.
    std::vector<bool> used(1001, false);
    for (int i = 0; i < 1000; ++i)
    {
        const int32_t slot = many.Key(0, i).mImage.GetAtlasSlot();
        ASSERT_GE(slot, 1);
        ASSERT_LE(slot, 1000);
        EXPECT_FALSE(used[size_t(slot)]);
        used[size_t(slot)] = true;
    }
    // MakeImage appends, so the back of mImages is the image of frame 1000.
    EXPECT_EQ(many.Key(0, 1000).mImage, mImages.back().get());
}

// An image 300 wide and a strip with several cels are both passed over, while an image shown by
// four keyframes in two tracks takes a single slot.
TEST_F(ReanimAtlasTest, LargeStripAndRepeatedImagesAreCollectedByTheRules)
{
    Tavo::MemoryImage* large = MakeImage(300, 8);
    Tavo::MemoryImage* strip = MakeImage(16, 4, 0xFF00FF00, 4);
    Tavo::MemoryImage* small = MakeImage(6, 6);
    TestDefinition definition(12, {{"a", {Showing(large), Showing(strip), Showing(small)}},
                                   {"b", {Showing(small), Showing(small), Showing(small)}}});
    ReanimImageAtlas atlas;
    atlas.Build(*definition.Get());
    ASSERT_EQ(atlas.mImageArray.size(), 1u);
    EXPECT_EQ(atlas.mImageArray[0].mOriginalImage, small);
    EXPECT_EQ(definition.Key(0, 0).mImage, large);
    EXPECT_EQ(definition.Key(0, 1).mImage, strip);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(definition.Key(1, i).mImage.GetAtlasSlot(), 1);

    // Only images too large: no slots, a 1 × 0 atlas, every pointer kept.
    TestDefinition onlyLarge(12, {{"a", {Showing(large)}}});
    ReanimImageAtlas empty;
    empty.Build(*onlyLarge.Get());
    EXPECT_TRUE(empty.mImageArray.empty());
    EXPECT_EQ(empty.mWidth, 1);
    EXPECT_EQ(empty.mHeight, 0);
    EXPECT_EQ(onlyLarge.Key(0, 0).mImage, large);
}

// A lookup must match a slot number the atlas has. This atlas has only slot 1, so 0, 2 and -1
// miss, and so do the numbers at and just past the limit of 1000. The original image's own pointer
// misses too, even though that image was packed.
TEST_F(ReanimAtlasTest, SlotLookupTakesOnlyTaggedSlotsOfThisAtlas)
{
    Tavo::MemoryImage* small = MakeImage(6, 6);
    TestDefinition definition(12, {{"a", {Showing(small)}}});
    ReanimImageAtlas atlas;
    atlas.Build(*definition.Get());
    EXPECT_NE(atlas.FindSlot(ReanimImageRef::AtlasSlot(1)), nullptr);
    for (int32_t slot : {0, 2, 1000, 1001, -1})
        EXPECT_EQ(atlas.FindSlot(ReanimImageRef::AtlasSlot(slot)), nullptr) << slot;
    EXPECT_EQ(atlas.FindSlot(ReanimImageRef(small)), nullptr);
    EXPECT_EQ(atlas.FindSlot(nullptr), nullptr);
}

TEST_F(ReanimAtlasTest, TheImageMatrixOfAnAtlasTrackCentresTheSlot)
{
    Tavo::MemoryImage* small = MakeImage(6, 10);
    TestDefinition definition(12, {{"a", {Showing(small)}}});
    definition.Key(0, 0).mX = 20;
    // The definition takes over the atlas; TestDefinition frees it in its destructor.
    definition.Get()->mReanimAtlas = new ReanimImageAtlas();
    definition.Get()->mReanimAtlas->Build(*definition.Get());
    ASSERT_EQ(definition.Key(0, 0).mImage.GetAtlasSlot(), 1);
    Reanimation reanim{};
    // The animation is a local outside any pool, so the test resets it first and frees its track
    // states itself at the end.
    reanim.Reset();
    reanim.StartDefinition(100, 200, definition.Get());
    Tavo::Matrix3 matrix;
    // The result is the x position: start 100, keyframe 20, half the width of 6, less half a
    // pixel, which makes 122.5. In y, half the height of 10 gives 200 + 5 - 0.5 = 204.5.
    EXPECT_EQ(reanim.GetTrackImageMatrix(0, matrix), 100.0f + 20.0f + 3.0f - 0.5f);
    EXPECT_EQ(matrix.m[1][2], 200.0f + 5.0f - 0.5f);
    reanim.FreeTrackStates();
}

// Row numbers of gReanimFileTable. The second row carries the flag that keeps an atlas from being
// built.
constexpr ReanimType kSunFlower = ReanimType(7);
constexpr ReanimType kLoadBarSprout = ReanimType(0);

// Starts types through the global definition table, which is set up afresh for each test and freed
// after it.
class ReanimAtlasLoadTest : public ::testing::Test
{
protected:
    void SetUp() override { InitReanimDefinitions(); }
    void TearDown() override
    {
        // Track states go before the definitions they were started from. Tests may have freed them
        // already, so this call must also work a second time.
        mReanim.FreeTrackStates();
        FreeReanimDefinitions();
    }

    DefinitionTest::FakeHost mHost;
    DefinitionTest::FakeResources mResources;
    DefinitionTest::DefinitionFolders mFolders;
    Reanimation mReanim{};
};

TEST_F(ReanimAtlasLoadTest, StartingATypeBuildsItsAtlasOnceAndLogsSlowBuilds)
{
    // Two empty keyframes are enough: they give the frame count of 2 checked below.
    for (ReanimType type : {kSunFlower, kLoadBarSprout})
        ASSERT_TRUE(mFolders.WriteData(gReanimFileTable[type].mFileName, "<track><name>a</name><t/><t/></track>"));
    // Compile once, so that the timed loads below read the cache.
    EnsureReanimDefinitionLoaded(kSunFlower, true);
    EnsureReanimDefinitionLoaded(kLoadBarSprout, true);

    struct Case
    {
        uint64_t mMilliseconds;
        bool mLogged;
    };
    // The two cases sit on either side of the limit: 20 ms is not logged, 21 ms is.
    for (const Case test : {Case{20, false}, Case{21, true}})
    {
        SCOPED_TRACE(test.mMilliseconds);
        // Drops the loaded definition and its atlas, so that InitType has to load and build again
        // in each case.
        FreeReanimDefinitions();
        InitReanimDefinitions();
        // Load start and end, then atlas start and end.
        mHost.mCounter = {0, 0, 5000, 5000 + test.mMilliseconds};
        // Made anew for each case, so that a line from one case cannot satisfy the other.
        TestSupport::LogCapture log;
        mReanim.Reset();
        mReanim.InitType(10, 20, kSunFlower);
        const std::string line = "LOADING:Long atlas 'reanim/SunFlower.reanim' " +
                                 std::to_string(test.mMilliseconds) + " ms on SCENE_TEST";
        EXPECT_EQ(log.Contains(line), test.mLogged);
        ReanimImageAtlas* atlas = g_reanimDefinitions[kSunFlower].mReanimAtlas;
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(mReanim.mReanimationType, kSunFlower);
        EXPECT_EQ(mReanim.mFrameCount, 2);
        EXPECT_EQ(mReanim.mOverlayMatrix.m[0][2], 10.0f);

        // A second instance keeps the atlas.
        mReanim.FreeTrackStates();
        mReanim.Reset();
        mReanim.InitType(0, 0, kSunFlower);
        EXPECT_EQ(g_reanimDefinitions[kSunFlower].mReanimAtlas, atlas);
        mReanim.FreeTrackStates();
    }

    // A row with the no-atlas flag never gets one.
    for (int i = 0; i < 2; ++i)
    {
        // The second pass shows that a repeated start builds no atlas either, and the direct call
        // to EnsureReanimAtlas that the flag is obeyed there too.
        mReanim.Reset();
        mReanim.InitType(0, 0, kLoadBarSprout);
        EnsureReanimAtlas(kLoadBarSprout);
        EXPECT_EQ(g_reanimDefinitions[kLoadBarSprout].mReanimAtlas, nullptr);
        mReanim.FreeTrackStates();
    }
}

} // namespace
