#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"
#include "tests/game/units/plant_fixture.h"

// Potted plants drawn off the board (the store's shelves, presents, the cursor) into a software
// picture: the pot, the plant's size and place for each growth stage, and its facing, read back
// from the pixels. Each part of the test pictures has a flat colour of its own.
namespace
{
using TestSupport::PlantFixture;

constexpr uint32_t kPotColour = 0xFF8A4A20;
constexpr uint32_t kWaterPotColour = 0xFF2060C0;
constexpr uint32_t kEyeColour = 0xFFE02020;
constexpr uint32_t kSproutColour = 0xFF80E080;
constexpr uint32_t kFlowerColour = 0xFFF0E020;
constexpr int kEyeSize = 10;
constexpr int kFrameCount = 4;
constexpr float kX = 200.0f;
constexpr float kY = 200.0f;

// The rasteriser's fixed-point colour arithmetic darkens a channel by a few steps; the test
// colours lie far apart.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (a - e > 16 || e - a > 16)
            return false;
    }
    return true;
}

struct Box
{
    int left = 100000;
    int top = 100000;
    int right = -1;
    int bottom = -1;
    int count = 0;

    bool Empty() const { return count == 0; }
    int Width() const { return right - left + 1; }
    float MiddleX() const { return float(left + right + 1) / 2.0f; }
};

// A track shown from frame `from` to frame `to` of the animation's four, at (x, y), with a picture
// or none.
std::string Track(const std::string& name, int from, int to, const std::string& image = "", int x = 0, int y = 0)
{
    std::string xml = "<track><name>" + name + "</name>";
    for (int frame = 0; frame < kFrameCount; ++frame)
    {
        if (frame == from)
        {
            xml += "<t><f>0</f><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y>";
            if (!image.empty())
                xml += "<i>" + image + "</i>";
            xml += "</t>";
        }
        else if (frame == 0 || frame == to + 1)
            xml += "<t><f>-1</f></t>";
        else
            xml += "<t/>";
    }
    return xml + "</track>";
}

class ZenGardenDrawTest : public PlantFixture
{
protected:
    void SetUp() override
    {
        pictures.Add("IMAGE_TEST_POT", kPotColour, kBodySize, kBodySize);
        pictures.Add("IMAGE_TEST_WATER_POT", kWaterPotColour, kBodySize, kBodySize);
        pictures.Add("IMAGE_TEST_EYE", kEyeColour, kEyeSize, kEyeSize);
        pictures.Add("IMAGE_TEST_SPROUT", kSproutColour, kBodySize, kBodySize);
        pictures.Add("IMAGE_TEST_FLOWER", kFlowerColour, kEyeSize, kEyeSize);
        PlantFixture::SetUp();
        app.mReanimImageCache = std::make_unique<ReanimImageCache>();
        canvas.Create(800, 600);
        garden = std::make_unique<ZenGarden>(app.GetBoardHost());

        // The peashooter looks right: its eye is at the right edge of its body.
        WriteAnimation(PEASHOOTER, Track("anim_idle", 0, 3) + Track("body", 0, 3, "IMAGE_TEST_PLANT_BODY") +
                                       Track("eye", 0, 3, "IMAGE_TEST_EYE", kBodySize - kEyeSize, 5));
        // The pot's garden look for land plants, its water look for the aquatic ones.
        WriteAnimation(FLOWER_POT, Track("anim_idle", 0, 3) + Track("anim_zengarden", 0, 1) +
                                       Track("anim_waterplants", 2, 3) + Track("pot", 0, 1, "IMAGE_TEST_POT") +
                                       Track("water_pot", 2, 3, "IMAGE_TEST_WATER_POT"));
        // A sprout with its flower on the first two frames only.
        WriteAnimation(SPROUT, Track("anim_idle", 0, 1) + Track("anim_idle_noflower", 2, 3) +
                                   Track("body", 0, 3, "IMAGE_TEST_SPROUT") +
                                   Track("flower", 0, 1, "IMAGE_TEST_FLOWER", 15, 0));
    }

    void TearDown() override
    {
        garden.reset();
        PlantFixture::TearDown();
    }

    void WriteAnimation(int32_t seedType, const std::string& tracks)
    {
        const PlantDefinition* definition = FindPlantDefinition(seedType);
        ASSERT_NE(definition, nullptr);
        ASSERT_TRUE(resources.Write(gReanimFileTable[definition->mReanimType].mFileName,
                                    "<fps>12</fps>" + tracks));
    }

    static PottedPlant Potted(int32_t seedType, int32_t stage, int32_t facing)
    {
        PottedPlant plant{};
        plant.mSeedType = seedType;
        plant.mPlantAge = stage;
        plant.mFacing = facing;
        return plant;
    }

    void Draw(const PottedPlant& plant, float scale, bool drawPot)
    {
        canvas.ClearBits();
        Tavo::Graphics g(&canvas);
        garden->DrawPottedPlant(&g, kX, kY, plant, scale, drawPot);
    }

    Box Find(uint32_t colour)
    {
        Box box;
        const uint32_t* bits = canvas.GetBits();
        for (int y = 0; y < canvas.height; ++y)
        {
            for (int x = 0; x < canvas.width; ++x)
            {
                if (!Near(bits[y * canvas.width + x], colour))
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
    std::unique_ptr<ZenGarden> garden;
};

TEST_F(ZenGardenDrawTest, GrowthStagesSizeAndSeatThePlantInItsPotFacingEitherWay)
{
    struct Case
    {
        int32_t stage;
        int32_t facing;
        float left; // the body's left edge from x
        float top;  // its top from y
        float width;
    };
    // A peashooter in its pot at full size sits 5 above the corner; a small one (half size) and a
    // medium one (three quarters) are moved in and down so that they stand in the same pot. Facing
    // left mirrors the plant about the middle of its 80-wide spot.
    const Case cases[] = {
        {3, 0, 0.0f, -5.0f, 40.0f},  {3, 1, 40.0f, -5.0f, 40.0f},  {1, 0, 20.0f, 30.0f, 20.0f},
        {1, 1, 40.0f, 30.0f, 20.0f}, {2, 0, 10.0f, 12.5f, 30.0f},  {2, 1, 40.0f, 12.5f, 30.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << test.stage << " facing " << test.facing);
        Draw(Potted(PEASHOOTER, test.stage, test.facing), 1.0f, true);
        const Box body = Find(kBodyColour);
        ASSERT_FALSE(body.Empty());
        EXPECT_NEAR(body.left, kX + test.left, 1.0f);
        EXPECT_NEAR(body.top, kY + test.top, 1.0f);
        EXPECT_NEAR(body.Width(), test.width, 1.0f);

        // The eye on the side the plant faces.
        const Box eye = Find(kEyeColour);
        ASSERT_FALSE(eye.Empty());
        if (test.facing == 0)
            EXPECT_GT(eye.MiddleX(), body.MiddleX());
        else
            EXPECT_LT(eye.MiddleX(), body.MiddleX());

        // The pot keeps its full size whatever the plant's stage, 26 below the corner; the plant
        // covers its top.
        const Box pot = Find(kPotColour);
        ASSERT_FALSE(pot.Empty());
        EXPECT_NEAR(pot.left, kX, 1.0f);
        EXPECT_NEAR(pot.bottom, kY + 26.0f + 39.0f, 1.0f);
        EXPECT_NEAR(pot.Width(), 40.0f, 1.0f);
    }
}

TEST_F(ZenGardenDrawTest, ScaleAppliesToPlantPotAndMirrorAlike)
{
    // The store's shelves draw at 0.7: a mirrored plant lands in the right half of a 56-wide spot.
    Draw(Potted(PEASHOOTER, 3, 1), 0.7f, true);
    const Box body = Find(kBodyColour);
    ASSERT_FALSE(body.Empty());
    EXPECT_NEAR(body.left, kX + 28.0f, 1.0f);
    EXPECT_NEAR(body.Width(), 28.0f, 1.0f);
    // Seated by -8 x 0.7 + 8 - 5 x 0.7, then placed by 10 x 0.7 - 10.
    EXPECT_NEAR(body.top, kY - 5.6f + 8.0f - 3.5f + 7.0f - 10.0f, 1.0f);
    const Box pot = Find(kPotColour);
    ASSERT_FALSE(pot.Empty());
    EXPECT_NEAR(pot.bottom, kY + 26.0f * 0.7f + 27.0f, 1.5f);
    EXPECT_NEAR(pot.Width(), 28.0f, 1.0f);
}

TEST_F(ZenGardenDrawTest, WithoutItsPotThePlantStandsAtTheCorner)
{
    Draw(Potted(PEASHOOTER, 3, 0), 1.0f, false);
    const Box body = Find(kBodyColour);
    ASSERT_FALSE(body.Empty());
    EXPECT_NEAR(body.left, kX, 1.0f);
    EXPECT_NEAR(body.top, kY, 1.0f);
    EXPECT_TRUE(Find(kPotColour).Empty());
    EXPECT_TRUE(Find(kWaterPotColour).Empty());
}

TEST_F(ZenGardenDrawTest, StageZeroIsASproutWithAFlowerOnlyForTheMarigold)
{
    struct Case
    {
        int32_t seedType;
        bool flower;
    };
    for (const Case& test : {Case{PEASHOOTER, false}, Case{MARIGOLD, true}})
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        Draw(Potted(test.seedType, 0, 0), 1.0f, true);
        EXPECT_TRUE(Find(kBodyColour).Empty());
        const Box sprout = Find(kSproutColour);
        ASSERT_FALSE(sprout.Empty());
        // A sprout is full size, seated like any plant without a seating of its own.
        EXPECT_NEAR(sprout.left, kX, 1.0f);
        EXPECT_NEAR(sprout.top, kY - 5.0f, 1.0f);
        EXPECT_NEAR(sprout.Width(), 40.0f, 1.0f);
        EXPECT_EQ(Find(kFlowerColour).Empty(), !test.flower);
        EXPECT_FALSE(Find(kPotColour).Empty());
    }
}

TEST_F(ZenGardenDrawTest, AquaticPlantsStandInTheWaterPot)
{
    for (const int32_t seedType : {LILY_PAD, SEA_SHROOM})
    {
        SCOPED_TRACE(testing::Message() << "seed type " << seedType);
        Draw(Potted(seedType, 3, 0), 1.0f, true);
        EXPECT_FALSE(Find(kWaterPotColour).Empty());
        EXPECT_TRUE(Find(kPotColour).Empty());
    }
    Draw(Potted(PEASHOOTER, 3, 0), 1.0f, true);
    EXPECT_TRUE(Find(kWaterPotColour).Empty());
}

// The garden's carried plants: on the glove, in the wheelbarrow cursor and on the wheelbarrow's
// button, and the aquarium's free spots shown while something is carried.
class ZenGardenCarryTest : public ZenGardenDrawTest
{
protected:
    static constexpr uint32_t kBarrowColour = 0xFF3030F0;
    static constexpr uint32_t kShadowColour = 0xFF505050;
    static constexpr int kBarrowWidth = 60;
    static constexpr int kBarrowHeight = 40;

    void SetUp() override
    {
        ZenGardenDrawTest::SetUp();
        MakeImage(IMAGE_ZEN_WHEELBARROW, kBarrowWidth, kBarrowHeight, kBarrowColour);
        MakeImage(IMAGE_PLANTSHADOW, 20, 10, kShadowColour);
        app.mZenGarden = std::make_unique<ZenGarden>(app.GetBoardHost());
    }

    PottedPlant& AddRecord(int32_t seedType, int32_t stage, int32_t page, int32_t column, int32_t row)
    {
        PottedPlant& record = profile->mPottedPlants[profile->mNumPottedPlants++];
        record = Potted(seedType, stage, 0);
        record.mWhichZenGarden = page;
        record.mX = column;
        record.mY = row;
        return record;
    }

    Plant* BoardPlantOf(Board& board, int32_t index)
    {
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mPottedPlantIndex == index)
                return &plant;
        }
        return nullptr;
    }

    // The cursor's drawing with its corner at (kX, kY), as the widget layer translates it.
    void DrawCursor(Board& board)
    {
        canvas.ClearBits();
        Tavo::Graphics g(&canvas);
        g.translateX = kX;
        g.translateY = kY;
        board.mCursorObject->Draw(&g);
    }
};

TEST_F(ZenGardenCarryTest, TheGloveCarriesThePlantInItsPotOrBareOverWaterAndMushrooms)
{
    AddRecord(PEASHOOTER, 3, GARDEN_MAIN, 2, 1);
    Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
    Plant* plant = BoardPlantOf(board, 0);
    ASSERT_NE(plant, nullptr);
    CursorObject& cursor = *board.mCursorObject;
    cursor.mCursorType = CURSOR_GLOVE_PLANT;
    cursor.mGlovePlantId = board.mPlants.IdOf(plant);

    struct Case
    {
        BackgroundType background;
        float left;
        float top;
        bool pot;
    };
    // In its pot the plant sits 5 above the picture's corner.
    const Case cases[] = {
        {BACKGROUND_GREENHOUSE, -22.0f, -43.0f, true},
        {BACKGROUND_MUSHROOM_GARDEN, -10.0f, -10.0f, false},
        {BACKGROUND_AQUARIUM, -10.0f, -10.0f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "background " << test.background);
        board.mBackground = test.background;
        DrawCursor(board);
        const Box body = Find(kBodyColour);
        ASSERT_FALSE(body.Empty());
        EXPECT_NEAR(body.left, kX + test.left, 1.0f);
        EXPECT_NEAR(body.top, kY + test.top, 1.0f);
        EXPECT_NEAR(body.Width(), 40.0f, 1.0f);
        EXPECT_EQ(Find(kPotColour).Empty(), !test.pot);
    }

    // A carried plant that died meanwhile draws nothing rather than another record.
    board.mBackground = BACKGROUND_GREENHOUSE;
    plant->mDead = true;
    DrawCursor(board);
    EXPECT_TRUE(Find(kBodyColour).Empty());
    EXPECT_TRUE(Find(kPotColour).Empty());
}

TEST_F(ZenGardenCarryTest, TheWheelbarrowCursorCarriesItsLoadSmallerTheBiggerItGrew)
{
    struct Case
    {
        int32_t stage; // -1: an empty barrow
        float barrowTop;
        float plantLeft;
        float plantWidth;
        float potLeft;
        float potWidth;
    };
    const Case cases[] = {
        {1, -23.0f, 22.0f, 12.0f, 10.0f, 24.0f},
        {2, -23.0f, 20.0f, 15.0f, 15.0f, 20.0f},
        {3, -23.0f, 21.0f, 16.0f, 21.0f, 16.0f},
        {-1, -30.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << test.stage);
        profile->mNumPottedPlants = 0;
        // A plant on the main page first: the barrow's load is the first record in it.
        AddRecord(SNOW_PEA, 3, GARDEN_MAIN, 0, 0);
        if (test.stage >= 0)
            AddRecord(PEASHOOTER, test.stage, GARDEN_WHEELBARROW, 0, 0);
        Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
        board.mCursorObject->mCursorType = CURSOR_WHEELBARROW;
        DrawCursor(board);

        const Box barrow = Find(kBarrowColour);
        ASSERT_FALSE(barrow.Empty());
        EXPECT_NEAR(barrow.left, kX - 20.0f, 1.0f);
        EXPECT_NEAR(barrow.top, kY + test.barrowTop, 1.0f);
        const Box body = Find(kBodyColour);
        const Box pot = Find(kPotColour);
        if (test.stage < 0)
        {
            EXPECT_TRUE(body.Empty());
            EXPECT_TRUE(pot.Empty());
            continue;
        }
        ASSERT_FALSE(body.Empty());
        EXPECT_NEAR(body.left, kX + test.plantLeft, 1.0f);
        EXPECT_NEAR(body.Width(), test.plantWidth, 1.0f);
        ASSERT_FALSE(pot.Empty());
        EXPECT_NEAR(pot.left, kX + test.potLeft, 1.0f);
        EXPECT_NEAR(pot.Width(), test.potWidth, 1.0f);
    }
}

TEST_F(ZenGardenCarryTest, TheWheelbarrowButtonShowsItsLoadUnlessTheCursorTookIt)
{
    struct Case
    {
        const char* name;
        int32_t stage; // -1: an empty barrow
        int32_t cursor;
        bool sliding;
        float barrowTop;
        float plantLeft; // from the button's x; 0: no plant
        float plantWidth;
    };
    const Case cases[] = {
        {"grown", 3, CURSOR_NONE, false, 4.0f, 34.0f, 16.0f},
        {"small", 1, CURSOR_NONE, false, 4.0f, 35.0f, 12.0f},
        {"medium", 2, CURSOR_NONE, false, 4.0f, 33.0f, 15.0f},
        {"sliding away", 3, CURSOR_NONE, true, -3.0f, 34.0f, 16.0f},
        {"taken by the cursor", 3, CURSOR_WHEELBARROW_PLANT, false, -3.0f, 0.0f, 0.0f},
        {"empty", -1, CURSOR_NONE, false, -3.0f, 0.0f, 0.0f},
    };
    constexpr float kTop = 100.0f;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        profile->mNumPottedPlants = 0;
        if (test.stage >= 0)
            AddRecord(PEASHOOTER, test.stage, GARDEN_WHEELBARROW, 0, 0);
        Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
        board.mCursorObject->mCursorType = test.cursor;
        board.mChallenge->mChallengeState = test.sliding ? CHALLENGESTATE_ZEN_FADING : CHALLENGESTATE_NORMAL;
        canvas.ClearBits();
        Tavo::Graphics g(&canvas);
        g.translateY = kTop;
        board.DrawWheelbarrow(&g, 0);

        const float x = float(board.GetZenToolButtonX(13));
        const Box barrow = Find(kBarrowColour);
        ASSERT_FALSE(barrow.Empty());
        EXPECT_NEAR(barrow.left, x - 7.0f, 1.0f);
        EXPECT_NEAR(barrow.top, kTop + test.barrowTop, 1.0f);
        const Box body = Find(kBodyColour);
        if (test.plantWidth == 0.0f)
        {
            EXPECT_TRUE(body.Empty());
            continue;
        }
        ASSERT_FALSE(body.Empty());
        EXPECT_NEAR(body.left, x + test.plantLeft, 1.0f);
        EXPECT_NEAR(body.Width(), test.plantWidth, 1.0f);
        EXPECT_FALSE(Find(kPotColour).Empty()) << "the load lies in its pot";
    }
}

TEST_F(ZenGardenCarryTest, TheAquariumShowsItsFreeSpotsWhileAPlantIsCarried)
{
    struct Case
    {
        int32_t cursor;
        GardenPage page;
        bool shown;
    };
    const Case cases[] = {
        {CURSOR_GLOVE_PLANT, GARDEN_AQUARIUM, true},     {CURSOR_WHEELBARROW_PLANT, GARDEN_AQUARIUM, true},
        {CURSOR_WHEELBARROW, GARDEN_AQUARIUM, true},     {CURSOR_NONE, GARDEN_AQUARIUM, false},
        {CURSOR_WATERING_CAN, GARDEN_AQUARIUM, false},   {CURSOR_GLOVE_PLANT, GARDEN_MUSHROOMS, false},
    };
    Board& board = NewBoard(GAMEMODE_ZEN_GARDEN);
    board.mBackground = BACKGROUND_AQUARIUM;
    PutPlant(board, LILY_PAD, 2, 0);
    constexpr int32_t kTakenColumn = 2;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "cursor " << test.cursor << " page " << test.page);
        app.mZenGarden->mGardenPage = test.page;
        board.mCursorObject->mCursorType = test.cursor;
        canvas.ClearBits();
        Tavo::Graphics g(&canvas);
        board.mChallenge->DrawBackdrop(&g);
        for (int32_t column = 0; column < 8; ++column)
        {
            SCOPED_TRACE(column);
            // Inside the shadow, 1.7 times its 20 by 10, from 35 left of and 33 below the spot.
            const int x = board.GridToPixelX(column, 0) - 35 + 30;
            const int y = board.GridToPixelY(column, 0) + 33 + 15;
            const bool shadow = Near(canvas.GetBits()[y * canvas.width + x], kShadowColour);
            EXPECT_EQ(shadow, test.shown && column != kTakenColumn);
        }
    }
}

} // namespace
