/*
 * Checks the cache that renders plants, mowers and zombies from their animations into pictures and
 * hands the same picture out again. Each test writes small animation files made of plain coloured
 * squares, asks the cache for a picture and reads single pixels, so that a colour at a point tells
 * which part was drawn, where, and over what. Files must be written before the picture that needs
 * them is first asked for. Marking a pixel shows whether a picture was rendered again, and the
 * guard word behind the pixels shows a write past the end.
 */
#include "game/units/reanim_image_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/block_pool.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/definition_resources.h"
#include "effects/definitions/error_box.h"
#include "framework/graphics/graphics.h"
#include "framework/util/pixel_array.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/colour_resources.h"
#include "tests/support/test_reanim_xml.h"
#include "tests/support/recording_image.h"

using ReanimXmlTest::TestReanimXml;
using ReanimXmlTest::TestTrack;

namespace
{
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;

// Turns a seed type into the index of its animation file. The table is read without a range check,
// so pass only seed types that have a row.
int32_t PlantReanim(int32_t seedType)
{
    return gPlantDefs[size_t(seedType)].mReanimType;
}

int32_t ZombieReanim(int32_t zombieType)
{
    return gZombieDefs[size_t(zombieType)].mReanimType;
}

// Reads the raw ARGB value, rows one after another, with no bounds check: in a 120-pixel-wide
// picture (25, 25) is index 3025.
uint32_t Pixel(Tavo::MemoryImage* image, int x, int y)
{
    return image->GetBits()[y * image->width + x];
}

// The rasteriser's fixed-point colour arithmetic loses a few steps per channel.
testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    // Alpha is compared along with the three colours. A channel of 0xFF accepts 0xF7, 8 steps
    // lower, and rejects 0xF6.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (a - e > 8 || e - a > 8)
            return testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return testing::AssertionSuccess();
}

// The guard is the one word straight after the last pixel, index 21 in a 7 by 3 image. A renderer
// that runs past the end of the picture overwrites it.
bool GuardIntact(Tavo::MemoryImage* image)
{
    return image->GetBits()[size_t(image->width) * size_t(image->height)] == Tavo::kPixelGuardWord;
}

// The first column with an opaque pixel in the row; -1 when none.
int FirstOpaqueColumn(Tavo::MemoryImage* image, int y)
{
    for (int x = 0; x < image->width; ++x)
    {
        // Half opaque is the threshold, so that the faint pixels of a filtered edge don't count as
        // the start of the square.
        if ((Pixel(image, x, y) >> 24) > 128)
            return x;
    }
    return -1;
}

// Holds the folders, the host and the coloured images that animation loading needs. They are
// members, so they exist before the constructor body sets up the definitions and are destroyed
// only after the destructor body has freed them.
class ReanimImageCacheTest : public ::testing::Test
{
protected:
    ReanimImageCacheTest()
    {
        resources.Add("IMAGE_RED", kRed);
        resources.Add("IMAGE_GREEN", kGreen);
        resources.Add("IMAGE_BLUE", kBlue);
        resources.Add("IMAGE_WHITE", kWhite);
        resources.Add("IMAGE_YELLOW", kYellow);
        // Twice as wide as the 20-pixel squares, so that in the boss test it can lie under one
        // part and over another.
        resources.Add("IMAGE_WIDE_BLUE", kBlue, 40, 20);
        InitReanimDefinitions();
    }
    ~ReanimImageCacheTest() override { FreeReanimDefinitions(); }

    // Stores an animation as the file the given type is loaded from. A track lists its name, first
    // and last frame, x, y, image and the x step per frame; one without an image, such as
    // "anim_idle", only marks the frames of a clip.
    void Write(int32_t type, int frames, const std::vector<TestTrack>& tracks)
    {
        EXPECT_TRUE(folders.WriteData(gReanimFileTable[type].mFileName, TestReanimXml(12, frames, tracks)));
    }
    // A plant whose idle clip shows a red square at the animation's origin.
    void WritePlant(int32_t seedType) { Write(PlantReanim(seedType), 2, {{"anim_idle", 0, 1}, {"body", 0, 1, 0, 0, "IMAGE_RED"}}); }

    DefinitionTest::DefinitionFolders folders;
    DefinitionTest::FakeHost effectsHost;
    TestSupport::ColourResources resources;
};

TEST_F(ReanimImageCacheTest, MakeBlankImage_IsTransparentWithTheGuardWordAfterItsPixels)
{
    std::unique_ptr<Tavo::MemoryImage> image = ReanimImageCache::MakeBlankImage(7, 3);
    ASSERT_EQ(image->width, 7);
    ASSERT_EQ(image->height, 3);
    // 7 by 3 gives 21 pixels, and the guard word follows as the 22nd value.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(image->GetBits()[i], 0u);
    EXPECT_TRUE(GuardIntact(image.get()));
    EXPECT_TRUE(image->hasTransparency);
    EXPECT_TRUE(image->hasPartialAlpha);
}

TEST_F(ReanimImageCacheTest, Plant_IsMadeOnceThenBlittedFromTheCache)
{
    WritePlant(WALL_NUT);
    ReanimImageCache cache;
    Tavo::MemoryImage* picture = cache.GetPlantImage(WALL_NUT, VARIATION_NORMAL);
    ASSERT_NE(picture, nullptr);
    // The picture has a margin of 20 pixels, so the square at the animation's origin covers 20 to
    // 39 and (25, 25) lies inside it.
    EXPECT_TRUE(Near(Pixel(picture, 25, 25), kRed));
    EXPECT_EQ(Pixel(picture, 5, 5), 0u) << "the margin stays clear";;
    // A mark that a second rendering would paint over.
    picture->GetBits()[0] = kYellow;
    EXPECT_EQ(cache.GetPlantImage(WALL_NUT, VARIATION_NORMAL), picture);
    EXPECT_EQ(cache.GetPlantImage(WALL_NUT, 99), picture) << "an unknown variation looks normal";
    EXPECT_EQ(picture->GetBits()[0], kYellow);
    // The normal look is not kept in the variant list, and the unknown variation must not add an
    // entry either.
    EXPECT_EQ(cache.VariantCount(), 0);
    EXPECT_TRUE(GuardIntact(picture));
}

TEST_F(ReanimImageCacheTest, Variations_AreSeparatePicturesListedOnce)
{
    // The petals are white so that a tint shows as its own colour, and they span both clips. The
    // green square exists only in the zen garden clip, at 20 + 40 = 60, so the pixel at x = 65
    // tells the two clips apart.
    Write(PlantReanim(MARIGOLD), 8,
          {{"anim_idle", 0, 1},
           {"anim_zengarden", 2, 3},
           {"Marigold_petals", 0, 7, 0, 0, "IMAGE_WHITE"},
           {"zen_only", 2, 3, 40, 0, "IMAGE_GREEN"}});
    ReanimImageCache cache;
    Tavo::MemoryImage* normal = cache.GetPlantImage(MARIGOLD, VARIATION_NORMAL);
    Tavo::MemoryImage* red = cache.GetPlantImage(MARIGOLD, 7);
    Tavo::MemoryImage* zen = cache.GetPlantImage(MARIGOLD, VARIATION_ZEN_GARDEN);
    // Two entries for three pictures, since the normal one is held apart. Asking again below must
    // leave the count at 2.
    EXPECT_EQ(cache.VariantCount(), 2);
    EXPECT_EQ(cache.GetPlantImage(MARIGOLD, 7), red);
    EXPECT_EQ(cache.GetPlantImage(MARIGOLD, VARIATION_ZEN_GARDEN), zen);
    EXPECT_EQ(cache.VariantCount(), 2);
    ASSERT_TRUE(normal != nullptr && red != nullptr && zen != nullptr);
    EXPECT_NE(normal, red);
    EXPECT_TRUE(Near(Pixel(normal, 25, 25), kWhite));
    // Petal colour 5: (230, 30, 30).
    EXPECT_TRUE(Near(Pixel(red, 25, 25), 0xFFE61E1Eu));
    EXPECT_EQ(Pixel(normal, 65, 25), 0u);
    EXPECT_TRUE(Near(Pixel(zen, 65, 25), kGreen)) << "the zen garden clip";
    for (Tavo::MemoryImage* picture : {normal, red, zen})
        EXPECT_TRUE(GuardIntact(picture));
}

TEST_F(ReanimImageCacheTest, Plant_OutsideTheTableHasNoPicture)
{
    ReanimImageCache cache;
    for (int32_t seedType : {-1, 53, 54, 74})
    {
        SCOPED_TRACE(seedType);
        EXPECT_EQ(cache.GetPlantImage(seedType, VARIATION_NORMAL), nullptr);
        // A variation is asked for as well, because that path could add an entry before noticing
        // that the plant has no row.
        EXPECT_EQ(cache.GetPlantImage(seedType, 7), nullptr);
    }
    EXPECT_EQ(cache.VariantCount(), 0);
}

TEST_F(ReanimImageCacheTest, Plant_SizesAndOffsetsFollowTheSeedType)
{
    struct SizeCase
    {
        int32_t seedType;
        int width;
        int height;
        float offsetX;
        float offsetY;
        // Where the red square's top-left corner lands.
        int squareX;
        int squareY;
    };
    // Apart from the coffee bean, the square's corner lands exactly on the offset. The coffee bean
    // is drawn 12 pixels further in on both axes, at 32 instead of 20, while its reported offset
    // stays 20.
    const SizeCase cases[] = {
        {WALL_NUT, 120, 120, 20, 20, 20, 20},  {TALL_NUT, 120, 160, 20, 40, 20, 40},
        {MELON_PULT, 160, 120, 40, 20, 40, 20}, {WINTER_MELON, 160, 120, 40, 20, 40, 20},
        {COB_CANNON, 200, 120, 20, 20, 20, 20}, {COFFEE_BEAN, 120, 120, 20, 20, 32, 32},
    };
    ReanimImageCache cache;
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(c.seedType);
        WritePlant(c.seedType);
        Tavo::MemoryImage* picture = cache.GetPlantImage(c.seedType, VARIATION_NORMAL);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        float x = 0;
        float y = 0;
        ReanimImageCache::GetPlantImageOffset(c.seedType, x, y);
        EXPECT_EQ(x, c.offsetX);
        EXPECT_EQ(y, c.offsetY);
        // Within a pixel: the scaled squares are filtered at their edges.
        EXPECT_NEAR(FirstOpaqueColumn(picture, c.squareY + 2), c.squareX, 1);
        EXPECT_TRUE(GuardIntact(picture));
    }
}

TEST_F(ReanimImageCacheTest, Plant_HeadsAreDrawnOverTheBodyAndTheExplodingNutIsTinted)
{
    // The stem covers columns 20 to 39 and the head, 10 pixels to the right, 30 to 49. Column 25
    // therefore shows the stem alone, and column 35 is green only if the head is drawn after it.
    Write(PlantReanim(PEASHOOTER), 4,
          {{"anim_idle", 0, 1}, {"anim_head_idle", 2, 3}, {"stem", 0, 1, 0, 0, "IMAGE_BLUE"},
           {"head", 2, 3, 10, 0, "IMAGE_GREEN"}});
    Write(PlantReanim(EXPLODE_O_NUT), 2, {{"anim_idle", 0, 1}, {"body", 0, 1, 0, 0, "IMAGE_WHITE"}});
    ReanimImageCache cache;
    Tavo::MemoryImage* peashooter = cache.GetPlantImage(PEASHOOTER, VARIATION_NORMAL);
    ASSERT_NE(peashooter, nullptr);
    EXPECT_TRUE(Near(Pixel(peashooter, 25, 25), kBlue));
    EXPECT_TRUE(Near(Pixel(peashooter, 35, 25), kGreen));
    // The frame is white, so the pixel is the tint itself. If two equal passes leave 16 of 255,
    // one pass would leave about 64, well outside the tolerance of 8.
    Tavo::MemoryImage* nut = cache.GetPlantImage(EXPLODE_O_NUT, VARIATION_NORMAL);
    ASSERT_NE(nut, nullptr);
    // The tint reaches the frame twice, as the instance's colour and as the context's: (255, 16, 16).
    EXPECT_TRUE(Near(Pixel(nut, 25, 25), 0xFFFF1010u));
}

TEST_F(ReanimImageCacheTest, Sunflower_ShowsItsIdleClipAtFifteenPercent)
{
    // The square moves 10 pixels a frame over a ten-frame clip: 15 % is frame 1.35.
    Write(PlantReanim(SUNFLOWER), 10, {{"anim_idle", 0, 9}, {"head", 0, 9, 0, 0, "IMAGE_RED", 10}});
    ReanimImageCache cache;
    Tavo::MemoryImage* picture = cache.GetPlantImage(SUNFLOWER, VARIATION_NORMAL);
    ASSERT_NE(picture, nullptr);
    // Frames 0 to 9 make nine steps, and 15 % of them is 1.35. At 10 pixels a step that is 13.5,
    // and with the margin of 20 the square starts at 33.5, so either neighbouring column is right.
    const int column = FirstOpaqueColumn(picture, 30);
    EXPECT_GE(column, 33);
    EXPECT_LE(column, 34);
}

TEST_F(ReanimImageCacheTest, Mowers_OnlyFourAndTheLastIsTricked)
{
    // The plain and the tricked mower share this one animation and differ only in the clip, so a
    // wrong clip shows as red instead of green.
    Write(8, 4,
          {{"anim_normal", 0, 1}, {"anim_tricked", 2, 3}, {"mower", 0, 1, 0, 0, "IMAGE_RED"},
           {"trick", 2, 3, 0, 0, "IMAGE_GREEN"}});
    Write(90, 2, {{"cleaner", 0, 1, 0, 0, "IMAGE_BLUE"}});
    Write(91, 2, {{"cleaner", 0, 1, 0, 0, "IMAGE_WHITE"}});
    ReanimImageCache cache;
    // Checked before any picture is made: an index on either side of the range gives nullptr.
    EXPECT_EQ(cache.GetMowerImage(4), nullptr);
    EXPECT_EQ(cache.GetMowerImage(-1), nullptr);
    struct MowerCase
    {
        int32_t index;
        int y;
        uint32_t colour;
    };
    const MowerCase cases[] = {{0, 5, kRed}, {1, 30, kBlue}, {2, 5, kWhite}, {kCachedMowerTricked, 5, kGreen}};
    for (const MowerCase& c : cases)
    {
        SCOPED_TRACE(c.index);
        Tavo::MemoryImage* picture = cache.GetMowerImage(c.index);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 90);
        EXPECT_EQ(picture->height, 100);
        // x = 14 lies just inside the scaled square, which starts at 10.
        EXPECT_TRUE(Near(Pixel(picture, 14, c.y), c.colour));
        // Scaled by 0.85 or 0.8: the 20-pixel square ends before x = 10 + 18.
        EXPECT_EQ(Pixel(picture, 29, c.y), 0u);
        EXPECT_EQ(cache.GetMowerImage(c.index), picture);
        EXPECT_TRUE(GuardIntact(picture));
    }
}

class ZombieImageTest : public ReanimImageCacheTest
{
protected:
    // The zombie's place begins at (40, 40) in its picture, which explains the columns the tests
    // read. The body covers 50 to 69 and the door 80 to 99, while the pole covers 40 to 59 and so
    // shares 50 to 59 with the body.
    ZombieImageTest()
    {
        // The body at (10, 10) of the zombie's place, its screen door beside it.
        Write(21, 2,
              {{"anim_idle", 0, 1},
               {"Zombie_body", 0, 1, 10, 10, "IMAGE_BLUE"},
               {"anim_screendoor", 0, 1, 40, 10, "IMAGE_GREEN"}});
        // The pole a little left of the body, under it where they meet.
        Write(142, 2, {{"Zombie_flag", 0, 1}, {"pole", 0, 1, 0, 10, "IMAGE_RED"}});
    }
};

TEST_F(ZombieImageTest, Zombie_IsMadeOnceAndDrawnAsOneBlit)
{
    ReanimImageCache cache;
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    // The half scale belongs to the drawing target alone: the cached picture must still come out
    // at its full 200 by 210.
    g.scaleX = 0.5f;
    g.scaleY = 0.5f;
    // Drawing comes before the first GetZombieImage on purpose, so that it is the draw that has to
    // make the picture.
    cache.DrawZombie(&g, 100, 50, ZOMBIE);
    Tavo::MemoryImage* picture = cache.GetZombieImage(ZOMBIE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 200);
    EXPECT_EQ(picture->height, 210);
    EXPECT_TRUE(Near(Pixel(picture, 55, 55), kBlue));
    picture->GetBits()[0] = kYellow;
    cache.DrawZombie(&g, 100, 50, ZOMBIE);
    EXPECT_EQ(cache.GetZombieImage(ZOMBIE), picture);
    EXPECT_EQ(picture->GetBits()[0], kYellow) << "not made again";
    // One recorded call for each draw, both with the cached picture as source, shows that the
    // zombie's parts are not drawn to the target one by one.
    ASSERT_EQ(target.calls.size(), 2u);
    for (const auto& call : target.calls)
        EXPECT_EQ(call.source, picture);
    EXPECT_TRUE(GuardIntact(picture));
}

TEST_F(ZombieImageTest, Zombie_ScreenDoorShowsAndTheFlagPoleStandsBehind)
{
    ReanimImageCache cache;
    Tavo::MemoryImage* door = cache.GetZombieImage(SCREEN_DOOR_ZOMBIE);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(Near(Pixel(door, 85, 55), kGreen));
    Tavo::MemoryImage* plain = cache.GetZombieImage(ZOMBIE);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Pixel(plain, 85, 55), 0u) << "the door is the screen-door zombie's alone";

    Tavo::MemoryImage* flag = cache.GetZombieImage(FLAG_ZOMBIE);
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(Near(Pixel(flag, 45, 55), kRed)) << "the pole where the body is not";
    // Both squares cover column 55, so blue here means that the pole was drawn first.
    EXPECT_TRUE(Near(Pixel(flag, 55, 55), kBlue)) << "the body over the pole";
    for (Tavo::MemoryImage* picture : {door, plain, flag})
        EXPECT_TRUE(GuardIntact(picture));
}

TEST_F(ZombieImageTest, Zombie_IndexesWithoutARowHaveNoPicture)
{
    ReanimImageCache cache;
    TestSupport::RecordingImage target(800, 600);
    Tavo::Graphics g(&target);
    for (int32_t index : {-1, 33, 35, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(cache.GetZombieImage(index), nullptr);
        // With no picture to blit, the draw must do nothing at all, which the empty call list
        // below confirms.
        cache.DrawZombie(&g, 0, 0, index);
    }
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ZombieImageTest, Zombie_OtherBodiesPlayTheirClipAtTheirHeight)
{
    // One animation serves two pictures: the zombie type's own index shows the walk clip in red,
    // and kCachedZombieVaulterIdle shows the standing clip in green.
    const int32_t vaulter = ZombieReanim(POLE_VAULTING_ZOMBIE);
    Write(vaulter, 4,
          {{"anim_walk", 0, 1}, {"anim_idle", 2, 3}, {"walk", 0, 1, 0, 0, "IMAGE_RED"},
           {"stand", 2, 3, 0, 0, "IMAGE_GREEN"}});
    Write(ZombieReanim(GARGANTUAR), 2, {{"anim_idle", 0, 1}, {"body", 0, 1, 0, 0, "IMAGE_WHITE"}});
    Write(ZombieReanim(POGO_ZOMBIE), 4,
          {{"anim_idle", 0, 1}, {"anim_pogo", 2, 3}, {"idle", 0, 1, 0, 0, "IMAGE_RED"},
           {"pogo", 2, 3, 0, 0, "IMAGE_YELLOW"}});
    struct BodyCase
    {
        int32_t index;
        int y;
        uint32_t colour;
    };
    const BodyCase cases[] = {
        {POLE_VAULTING_ZOMBIE, 45, kRed},
        {kCachedZombieVaulterIdle, 45, kGreen},
        {GARGANTUAR, 65, kWhite},
        {POGO_ZOMBIE, 45, kYellow},
    };
    ReanimImageCache cache;
    for (const BodyCase& c : cases)
    {
        SCOPED_TRACE(c.index);
        Tavo::MemoryImage* picture = cache.GetZombieImage(c.index);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(Near(Pixel(picture, 45, c.y), c.colour));
        // Ten pixels higher must be empty, which pins the top edge: for the gargantuar it lies
        // between rows 56 and 65, for the others between 36 and 45.
        EXPECT_EQ(Pixel(picture, 45, c.y - 10), 0u);
    }
}

TEST_F(ZombieImageTest, Boss_ShowsTheDriverBetweenTheHeadsBackAndFrontParts)
{
    // The boss's head is placed at (-524, -88): its tracks at (574, 138) land on (50, 50).
    Write(74, 2,
          {{"anim_head_idle", 0, 1},
           {"boss_body1", 0, 1, 574, 138, "IMAGE_RED"},
           {"boss_jaw", 0, 1, 594, 138, "IMAGE_YELLOW"}});
    // The driver is placed at (46, 22): a track at (4, 28) lands on (50, 50).
    Write(95, 2, {{"anim_idle", 0, 1}, {"driver", 0, 1, 4, 28, "IMAGE_WIDE_BLUE"}});
    ReanimImageCache cache;
    Tavo::MemoryImage* boss = cache.GetZombieImage(BOSS);
    ASSERT_NE(boss, nullptr);
    // The body covers columns 50 to 69, the driver 50 to 89 and the jaw 70 to 89. Column 55 thus
    // sets the driver against the body and column 75 the jaw against the driver, and the two
    // together fix the order of all three.
    EXPECT_TRUE(Near(Pixel(boss, 55, 55), kBlue)) << "the driver over the body";
    EXPECT_TRUE(Near(Pixel(boss, 75, 55), kYellow)) << "the jaw over the driver";
    EXPECT_TRUE(GuardIntact(boss));
}

TEST_F(ZombieImageTest, FailedDefinition_StillReturnsTheBodysTrackStates)
{
    // Removes the flag pole's file, which the fixture has already written. Only the flag zombie
    // needs it, so the common body still loads.
    ASSERT_TRUE(std::filesystem::remove(folders.DataPath(gReanimFileTable[142].mFileName)));
    ReanimImageCache cache;
    // The body animation has three tracks, so its states come from the pool for 3. The count is
    // taken before the failure, and a body left alive by the exception would keep it higher.
    const uint32_t before = TrackStatePool(3)->LiveCount();
    EXPECT_THROW(cache.GetZombieImage(FLAG_ZOMBIE), ErrorBoxError);
    EXPECT_EQ(TrackStatePool(3)->LiveCount(), before);
    EXPECT_NE(cache.GetZombieImage(ZOMBIE), nullptr) << "the other pictures are still made";
}

TEST_F(ReanimImageCacheTest, Destruction_ReturnsTheVariantEntries)
{
    WritePlant(WALL_NUT);
    // The variant entries are blocks from the 32-byte pool, so its live count shows whether they
    // come back.
    BlockPool* entries = BlockPoolForSize(32);
    const uint32_t before = entries->LiveCount();
    {
        // The inner scope destroys the cache before the last count is taken.
        ReanimImageCache cache;
        // The wall-nut's file has nothing but an idle clip, yet each variation still gets its own
        // entry. A rise of exactly 17 also shows that nothing else of this size stays allocated.
        for (int32_t variation = VARIATION_IMITATER; variation <= VARIATION_AQUARIUM; ++variation)
            cache.GetPlantImage(WALL_NUT, variation);
        EXPECT_EQ(cache.VariantCount(), 17);
        EXPECT_EQ(entries->LiveCount(), before + 17);
    }
    EXPECT_EQ(entries->LiveCount(), before);
}

} // namespace
