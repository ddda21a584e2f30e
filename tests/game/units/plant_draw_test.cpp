/*
 * Draws plants into an 800 by 600 picture in memory and finds them again by colour. DrawPlant
 * clears the canvas and draws one plant at its board position; the Find methods then return the
 * box around the matching pixels, whose edges are compared with the plant's corner. Seed pictures
 * and height offsets are checked without a planted plant. The canvas and the image cache are made
 * anew for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "tests/game/units/plant_fixture.h"

namespace
{
using TestSupport::PlantFixture;

constexpr uint32_t kShadowColour = 0xFF101010;
constexpr uint32_t kNightShadowColour = 0xFF000080;

// The rasteriser's fixed-point colour arithmetic loses a few steps per channel.
bool Near(uint32_t actual, uint32_t expected)
{
    // Compares all four bytes, alpha included, and allows 8 steps either way: 0x18 passes for
    // 0x10, 0x19 does not.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (a - e > 8 || e - a > 8)
            return false;
    }
    return true;
}

// The box of the pixels of one colour in a picture; empty when there is none.
struct Box
{
    // The start values lie outside any canvas used here, so the first matching pixel replaces all
    // four edges. Until then the width and height make no sense, so check Empty first.
    int left = 100000;
    int top = 100000;
    int right = -1;
    int bottom = -1;
    int count = 0;

    bool Empty() const { return count == 0; }
    // Both edges are inside the box, hence the one added: a single pixel is one wide.
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

class PlantDrawTest : public PlantFixture
{
protected:
    void SetUp() override
    {
        PlantFixture::SetUp();
        // The app needs a cache before a seed picture is drawn, and a new one also makes
        // VariantCount start from nothing.
        app.mReanimImageCache = std::make_unique<ReanimImageCache>();
        canvas.Create(800, 600);
    }

    // Draws the plant as the board's render list does: translated to its corner.
    void DrawPlant(const Plant& plant)
    {
        // Without clearing, the box would also take in whatever was drawn before.
        canvas.ClearBits();
        Tavo::Graphics g(&canvas);
        g.translateX = float(plant.mX);
        g.translateY = float(plant.mY);
        plant.Draw(&g);
    }

    Box Find(uint32_t colour)
    {
        return FindWhere([colour](uint32_t pixel) { return Near(pixel, colour); });
    }
    Box FindOpaque()
    {
        return FindWhere([](uint32_t pixel) { return (pixel >> 24) >= 128; });
    }
    template <typename Match>
    Box FindWhere(Match match)
    {
        Box box;
        // Pixels lie row by row, so the one at x, y has the index y * width + x.
        const uint32_t* bits = canvas.GetBits();
        for (int y = 0; y < canvas.height; ++y)
        {
            for (int x = 0; x < canvas.width; ++x)
            {
                if (!match(bits[y * canvas.width + x]))
                    continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
        return box;
    }

    Tavo::MemoryImage canvas;
};

TEST_F(PlantDrawTest, EveryTypeDrawsItsBodyOnItsCell)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    for (int32_t seedType = 0; seedType < kNumPlantTypes; ++seedType)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << seedType);
        Plant& plant = AddPlant(board, 4, 2, seedType);
        plant.Update();
        DrawPlant(plant);
        // Any colour: the explode-o-nut is tinted red.
        const Box body = FindOpaque();
        ASSERT_FALSE(body.Empty());
        EXPECT_GE(body.left, plant.mX - 80);
        EXPECT_LE(body.right, plant.mX + 160);
        EXPECT_GE(body.top, plant.mY - 80);
        EXPECT_LE(body.bottom, plant.mY + 160);
        // The cell is emptied before the next type is planted, so no type meets the one before it.
        plant.Die();
        board.RemoveDeadObjects();
    }
}

TEST_F(PlantDrawTest, PlantsOnAPotAreRaisedAndThePotLowered)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    const Plant& plain = AddPlant(board, 5, 2, PEASHOOTER);
    DrawPlant(plain);
    EXPECT_EQ(Find(kBodyColour).top, plain.mY);

    // The pot stays on the cell through the loop below, while each plant on it is removed again.
    const Plant& pot = AddPlant(board, 3, 2, FLOWER_POT);
    DrawPlant(pot);
    EXPECT_EQ(Find(kBodyColour).top, pot.mY + 26);
    struct Case
    {
        int32_t seedType;
        int32_t lift;
    };
    // The lift is in pixels and upwards, so it is taken from the plant's y: a peashooter with a
    // lift of 5 has its top at mY - 5.
    for (const Case& test : {Case{PEASHOOTER, 5}, Case{CHOMPER, 10}, Case{PLANTERN, 10}, Case{SCAREDY_SHROOM, 14}})
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        Plant& plant = AddPlant(board, 3, 2, test.seedType);
        plant.Update();
        DrawPlant(plant);
        EXPECT_EQ(Find(kBodyColour).top, plant.mY - test.lift);
        plant.Die();
        board.RemoveDeadObjects();
    }
}

TEST_F(PlantDrawTest, ASquishedPlantIsItsFlattenedPicture)
{
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    Plant& plant = AddPlant(board, 4, 2, PEASHOOTER);
    plant.mSquished = true;
    DrawPlant(plant);
    const Box body = Find(kBodyColour);
    ASSERT_FALSE(body.Empty());
    // The picture is squeezed in height only: a quarter as tall, 60 pixels further down, with its
    // left edge and width as before.
    EXPECT_EQ(body.top, plant.mY + 60);
    EXPECT_NEAR(body.Height(), kBodySize / 4, 1);
    EXPECT_EQ(body.left, plant.mX);
    EXPECT_NEAR(body.Width(), kBodySize, 1);
}

TEST_F(PlantDrawTest, ShadowsFollowTheBackdrop)
{
    // The two shadows get colours further apart than Near allows, so each can be looked for on its
    // own.
    MakeImage(IMAGE_PLANTSHADOW, 20, 10, kShadowColour);
    MakeImage(IMAGE_PLANTSHADOW2, 20, 10, kNightShadowColour);
    Board& board = NewAdventureBoard(20, 1);
    BeginPlay();
    board.mBackground = BACKGROUND_DAY;
    const Plant& day = AddPlant(board, 4, 2, SUNFLOWER);
    DrawPlant(day);
    const Box shadow = Find(kShadowColour);
    EXPECT_NEAR(shadow.left, day.mX - 3, 1);
    EXPECT_NEAR(shadow.top, day.mY + 51, 1);
    EXPECT_TRUE(Find(kNightShadowColour).Empty());
    // Types that lie flat cast none.
    DrawPlant(AddPlant(board, 5, 2, SPIKEWEED));
    EXPECT_TRUE(Find(kShadowColour).Empty());
    board.mBackground = BACKGROUND_NIGHT;
    // The plant was added by day and has not been updated since, so the shadow has to be chosen
    // when it is drawn.
    DrawPlant(day);
    EXPECT_TRUE(Find(kShadowColour).Empty());
    EXPECT_FALSE(Find(kNightShadowColour).Empty());
}

TEST_F(PlantDrawTest, SeedPicturesLandWhereTheirPlantWould)
{
    struct Case
    {
        int32_t seedType;
        int left;
    };
    // A mirrored repeater shows its body at the cell's other side.
    const Case cases[] = {{PEASHOOTER, 100}, {TALL_NUT, 100}, {MELON_PULT, 100}, {REPEATER_LEFT, 140}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        canvas.ClearBits();
        Tavo::Graphics g(&canvas);
        // No board or plant is involved: the picture goes straight to the given position of 100,
        // 100.
        Plant::DrawSeedType(&g, test.seedType, SEED_NONE, VARIATION_NORMAL, 100.0f, 100.0f);
        const Box body = Find(kBodyColour);
        ASSERT_FALSE(body.Empty());
        EXPECT_NEAR(body.left, test.left, 1);
        EXPECT_NEAR(body.top, 100, 1);
        EXPECT_NEAR(body.Width(), kBodySize, 1);
    }
}

TEST_F(PlantDrawTest, AnImitaterPacketDrawsTheCopiedTypesImitaterLook)
{
    Tavo::Graphics g(&canvas);
    // Each copied type needs a cached picture of its own, so two packets make two variants.
    Plant::DrawSeedType(&g, IMITATER, POTATO_MINE, VARIATION_NORMAL, 100.0f, 100.0f);
    Plant::DrawSeedType(&g, IMITATER, PEASHOOTER, VARIATION_NORMAL, 100.0f, 100.0f);
    EXPECT_EQ(app.mReanimImageCache->VariantCount(), 2);
    // The kelp's packet shows it under water.
    Plant::DrawSeedType(&g, TANGLE_KELP, SEED_NONE, VARIATION_NORMAL, 100.0f, 100.0f);
    EXPECT_EQ(app.mReanimImageCache->VariantCount(), 3);
    // Seed types outside the tables draw nothing and make no picture.
    canvas.ClearBits();
    Plant::DrawSeedType(&g, 53, SEED_NONE, VARIATION_NORMAL, 100.0f, 100.0f);
    Plant::DrawSeedType(&g, -1, SEED_NONE, VARIATION_NORMAL, 100.0f, 100.0f);
    EXPECT_TRUE(Find(kBodyColour).Empty());
}

TEST_F(PlantDrawTest, HeightOffsetsOfTheCursorAndThePreview)
{
    struct Case
    {
        int32_t seedType;
        float offset;
    };
    // Offsets grow downwards, so a negative one raises the plant: the grave buster is drawn 40
    // pixels higher, the flower pot 26 lower.
    const Case cases[] = {{PEASHOOTER, 0},   {PUFF_SHROOM, 5},  {GRAVE_BUSTER, -40}, {SCAREDY_SHROOM, -14},
                          {PUMPKIN, 15},     {COFFEE_BEAN, -20}, {FLOWER_POT, 26},   {STARFRUIT, 10},
                          {SPIKEWEED, 15},   {SPIKEROCK, 21}};
    Board& board = NewAdventureBoard(20, 1);
    board.mBackground = BACKGROUND_DAY;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        EXPECT_FLOAT_EQ(PlantDrawHeightOffset(&board, nullptr, test.seedType, 2, 1), test.offset);
    }
    // Spikes in the last row sit lower; on the roof by 15.
    EXPECT_FLOAT_EQ(PlantDrawHeightOffset(&board, nullptr, SPIKEWEED, 2, 4), 12.0f);
    board.mBackground = BACKGROUND_ROOF;
    EXPECT_FLOAT_EQ(PlantDrawHeightOffset(&board, nullptr, SPIKEWEED, 2, 4), 15.0f);
    // On water every type but the coffee bean bobs within two pixels.
    board.mGridSquares[2][3] = GRIDSQUARE_POOL;
    // Steps of 7 over 200 ticks sample the bobbing at many points; the lily pad stays within 2
    // pixels of 25.
    for (int tick = 0; tick < 200; tick += 7)
    {
        board.mPlayTicks = tick;
        const float lily = PlantDrawHeightOffset(&board, nullptr, LILY_PAD, 2, 3);
        EXPECT_GE(lily, 23.0f);
        EXPECT_LE(lily, 27.0f);
        EXPECT_FLOAT_EQ(PlantDrawHeightOffset(&board, nullptr, COFFEE_BEAN, 2, 3), -20.0f);
    }
    // No cell: the cursor's offset.
    EXPECT_FLOAT_EQ(PlantDrawHeightOffset(&board, nullptr, PEASHOOTER, -1, -1), 0.0f);
}

} // namespace
