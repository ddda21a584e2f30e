/*
 * Pins down what a plant holds straight after PlantInitialize, along with the costs, names,
 * upgrades and preloading of its type. AddPlant does not check whether a cell is free, so tests
 * stack plants in one cell or use it again. Values drawn at random are checked against ranges, and
 * the last test compares the outcome of all draws with a recording. Board settings such as the
 * backdrop have to be in place before a plant is added, because the set-up reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "game/board/board_hash.h"
#include "game/units/plant.h"
#include "tests/game/units/plant_fixture.h"

namespace
{
using TestSupport::PlantFixture;

class PlantInitTest : public PlantFixture
{
};

TEST_F(PlantInitTest, TypesStartWithTheirHealthAndSize)
{
    struct Case
    {
        int32_t seedType;
        int32_t health;
        int32_t width;
    };
    const Case cases[] = {
        {PEASHOOTER, 300, 80}, {WALL_NUT, 4000, 80},  {TALL_NUT, 8000, 80},      {PUMPKIN, 4000, 120},
        {GARLIC, 400, 80},     {SPIKEROCK, 450, 80}, {EXPLODE_O_NUT, 4000, 80}, {GIANT_WALLNUT, 4000, 80},
    };
    Board& board = NewAdventureBoard(20, 1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        // All cases share one cell, so the expected position stays the same even for the pumpkin
        // with its width of 120.
        const Plant& plant = AddPlant(board, 2, 1, test.seedType);
        EXPECT_EQ(plant.mHealth, test.health);
        EXPECT_EQ(plant.mMaxHealth, test.health);
        EXPECT_EQ(plant.mWidth, test.width);
        EXPECT_EQ(plant.mHeight, 80);
        EXPECT_EQ(plant.mX, board.GridToPixelX(2, 1));
        EXPECT_EQ(plant.mY, board.GridToPixelY(2, 1));
        // The definition table is indexed directly by seed type, so a case needs a type inside the
        // table.
        EXPECT_EQ(plant.mLaunchRate, gPlantDefs[size_t(test.seedType)].mLaunchRate);
        EXPECT_NE(plant.BodyReanim(), nullptr);
    }
}

TEST_F(PlantInitTest, TypesStartWithTheirStateCountdownsAndBlink)
{
    // Both blink bounds are inclusive: 400 to 799 covers 400 values, and the nuts' 1000 to 1999
    // covers 1000.
    struct Case
    {
        int32_t seedType;
        int32_t state;
        int32_t stateCountdown;
        int32_t specialCountdown;
        int32_t blinkLow;
        int32_t blinkHigh;
    };
    const Case cases[] = {
        {PEASHOOTER, PLANT_STATE_IDLE, 0, 0, 400, 799},
        {SCAREDY_SHROOM, PLANT_STATE_READY, 0, 0, 400, 799},
        {SUN_SHROOM, PLANT_STATE_SUN_SHROOM_SMALL, 12000, 0, 400, 799},
        {PLANTERN, PLANT_STATE_IDLE, 50, 0, 400, 799},
        {BLOVER, PLANT_STATE_IDLE, 0, 50, 400, 799},
        {COFFEE_BEAN, PLANT_STATE_IDLE, 0, 100, 400, 799},
        {IMITATER, PLANT_STATE_IDLE, 200, 0, 400, 799},
        {WALL_NUT, PLANT_STATE_IDLE, 0, 0, 1000, 1999},
        {TALL_NUT, PLANT_STATE_IDLE, 0, 0, 1000, 1999},
        {EXPLODE_O_NUT, PLANT_STATE_IDLE, 0, 0, 1000, 1999},
    };
    // A night ziro: no mushroom falls asleep, which would stop its blink.
    Board& board = NewAdventureBoard(20, 1);
    board.mBackground = BACKGROUND_NIGHT;
    int32_t column = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        // Fills a row of nine before going down: the tenth case, with column at 9, lands in column
        // 0 of row 1.
        const Plant& plant = AddPlant(board, column % 9, column / 9, test.seedType);
        ++column;
        EXPECT_EQ(plant.mState, test.state);
        EXPECT_EQ(plant.mStateCountdown, test.stateCountdown);
        EXPECT_EQ(plant.mSpecialCountdown, test.specialCountdown);
        EXPECT_GE(plant.mBlinkCountdown, test.blinkLow);
        EXPECT_LE(plant.mBlinkCountdown, test.blinkHigh);
    }
}

TEST_F(PlantInitTest, BigTimeDoublesTheHealthOfItsThreeTypes)
{
    // The wall-nut goes from 4000 to 8000 and the sunflower from 300 to 600. The peashooter keeps
    // its 300, which shows that the mode does not double every type.
    Board& board = NewBoard(GAMEMODE_BIG_TIME);
    EXPECT_EQ(AddPlant(board, 1, 1, WALL_NUT).mMaxHealth, 8000);
    EXPECT_EQ(AddPlant(board, 2, 1, SUNFLOWER).mMaxHealth, 600);
    EXPECT_EQ(AddPlant(board, 3, 1, PEASHOOTER).mMaxHealth, 300);
}

TEST_F(PlantInitTest, MushroomsSleepOnDayBackdropsOnly)
{
    struct Case
    {
        BackgroundType background;
        int32_t seedType;
        bool asleep;
    };
    const Case cases[] = {
        {BACKGROUND_DAY, PUFF_SHROOM, true},     {BACKGROUND_POOL, SEA_SHROOM, true},
        {BACKGROUND_ROOF, GLOOM_SHROOM, true},   {BACKGROUND_DAY, PEASHOOTER, false},
        {BACKGROUND_NIGHT, PUFF_SHROOM, false},  {BACKGROUND_FOG, MAGNET_SHROOM, false},
        {BACKGROUND_NIGHT_ROOF, DOOM_SHROOM, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "background " << test.background << " seed type " << test.seedType);
        Board& board = NewAdventureBoard(20, 1);
        // Sleep is decided during set-up, so changing the backdrop after AddPlant would come too
        // late for this check.
        board.mBackground = test.background;
        const Plant& plant = AddPlant(board, 4, 2, test.seedType);
        EXPECT_EQ(plant.mAsleep, test.asleep);
        // The sleep animation has to exist exactly when the plant sleeps, so a sleeper without one
        // fails as well as a waking plant with one.
        EXPECT_EQ(IsLiveReanimation(plant.mSleepReanimId), test.asleep);
        app.KillBoard();
    }
}

TEST_F(PlantInitTest, FirstShotAndProductionComeWithinTheirRanges)
{
    Board& board = NewAdventureBoard(20, 1);
    struct Range
    {
        int32_t seedType;
        int32_t low;
        int32_t high;
        // The starting values lie outside every range, so the first plant replaces both.
        int32_t seenLow = 100000;
        int32_t seenHigh = -1;
    };
    // The sunflower's first sun comes after 300 + random(2500 / 2 - 299), past 949 too.
    Range ranges[] = {{PEASHOOTER, 0, 150}, {SUNFLOWER, 300, 1250}, {TWIN_SUNFLOWER, 300, 1250}, {WALL_NUT, 0, 0}};
    // For the sunflower, 2500 / 2 - 299 is 951. A draw from 0 to 950 on top of 300 gives 300 to
    // 1250, the bounds in the table.
    for (int i = 0; i < 300; ++i)
    {
        for (Range& range : ranges)
        {
            Plant& plant = AddPlant(board, 1, 1, range.seedType);
            range.seenLow = std::min(range.seenLow, plant.mLaunchCountdown);
            range.seenHigh = std::max(range.seenHigh, plant.mLaunchCountdown);
            plant.Die();
            // Frees the slot at once; otherwise 300 rounds of four types would pile up 1200 plants
            // in the pool.
            board.RemoveDeadObjects();
        }
    }
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << range.seedType);
        EXPECT_GE(range.seenLow, range.low);
        EXPECT_LE(range.seenHigh, range.high);
        // Both ends of the range come up: nothing clamps the draw.
        EXPECT_LE(range.seenLow, range.low + (range.high - range.low) / 10);
        // The sunflower's range is 950 wide, so a tenth is 95: the lowest value seen must be at
        // most 395 and the highest at least 1155. For the wall-nut the tenth is 0, so every draw
        // must be exactly 0. With 300 even draws, missing an outer tenth is practically
        // impossible.
        EXPECT_GE(range.seenHigh, range.high - (range.high - range.low) / 10);
    }
}

TEST_F(PlantInitTest, ImitaterCostsAndIsNamedAfterTheTypeItCopies)
{
    // Names and tooltips are looked up in the string table, so the entries must be there before
    // the first query. ASSERT stops the test here, as the text checks would mean nothing without
    // them.
    ASSERT_TRUE(ParseStringFile("[IMITATER]\nImitater\n[SNOW_PEA]\nSnow Pea\n[SNOW_PEA_TOOLTIP]\nSlows zombies\n"));
    // The copied type sets the price. Without one there is nothing to charge for, and the cost is
    // 0.
    EXPECT_EQ(Plant::GetCost(IMITATER, SNOW_PEA), 175);
    EXPECT_EQ(Plant::GetCost(IMITATER, SEED_NONE), 0);
    EXPECT_EQ(Plant::GetNameString(IMITATER, SNOW_PEA), "Imitater Snow Pea");
    EXPECT_EQ(Plant::GetNameString(SNOW_PEA, SEED_NONE), "Snow Pea");
    EXPECT_EQ(Plant::GetToolTip(SNOW_PEA), "Slows zombies");
    // Packets that are no plant have no text.
    EXPECT_EQ(Plant::GetNameString(ZOMBIE_SEED_IMP, SEED_NONE), "");
    EXPECT_EQ(Plant::GetToolTip(53), "");
}

TEST_F(PlantInitTest, CostsOfPacketsAndTheMatchThreeModes)
{
    struct Case
    {
        int32_t seedType;
        int32_t cost;
        int32_t gemrotCost;
    };
    const Case cases[] = {
        {PEASHOOTER, 100, 100},           {REPEATER, 200, 1000},       {FUME_SHROOM, 75, 500},
        {TALL_NUT, 125, 250},             {GEMROT_SHUFFLE, 0, 100},    {GEMROT_CRATER, 0, 200},
        {SLOT_MACHINE_SUN, 0, 0},         {FISHCRYPT_SNORKEL, 100, 100}, {FISHCRYPT_TROPHY, 1000, 1000},
        {ZOMBIE_SEED_ZOMBIE, 50, 50},     {ZOMBIE_SEED_DANCING_ZOMBIE, 350, 350}, {ZOMBIE_SEED_IMP, 50, 50},
        {53, 0, 0},                       {-1, 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        EXPECT_EQ(Plant::GetCost(test.seedType, SEED_NONE), test.cost);
    }
    // GetCost takes no board, so the mode reaches it through the app. Making the board is enough,
    // and the returned reference is not needed. The same table then gives other prices, such as
    // 1000 instead of 200 for the repeater.
    NewBoard(GAMEMODE_GEMROT);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "match three, seed type " << test.seedType);
        EXPECT_EQ(Plant::GetCost(test.seedType, SEED_NONE), test.gemrotCost);
    }
}

TEST_F(PlantInitTest, DisplayPlantsSetUpWithoutABoard)
{
    Plant cherry;
    InitDisplayPlant(cherry, CHERRY_BOMB);
    // On a board this countdown would start at 100; without one the cherry bomb never gets a fuse.
    EXPECT_EQ(cherry.mSpecialCountdown, 0);
    EXPECT_FALSE(cherry.mDead);
    Plant mine;
    InitDisplayPlant(mine, POTATO_MINE);
    // A display mine is armed from the start, while one on a board first waits 1500 updates.
    EXPECT_EQ(mine.mState, PLANT_STATE_POTATO_ARMED);
    EXPECT_EQ(mine.mStateCountdown, 0);
    Plant pot;
    InitDisplayPlant(pot, FLOWER_POT);
    EXPECT_EQ(pot.mState, PLANT_STATE_IDLE);
    Plant puff;
    InitDisplayPlant(puff, PUFF_SHROOM);
    // There is no backdrop to make it sleep, so a mushroom on display stays awake.
    EXPECT_FALSE(puff.mAsleep);
    ASSERT_NE(puff.BodyReanim(), nullptr);
    // Display plants update without a board or a scene.
    puff.Update();
    puff.Update();
    EXPECT_EQ(puff.mAnimCounter, 2);
    // These plants are locals outside any board's pool, so no board ends them and the test has to.
    for (Plant* plant : {&cherry, &mine, &pot, &puff})
        plant->Die();
}

TEST_F(PlantInitTest, BoardPlantsOfTheOneShotTypesStartTheirCountdowns)
{
    Board& board = NewAdventureBoard(20, 1);
    EXPECT_EQ(AddPlant(board, 1, 0, CHERRY_BOMB).mSpecialCountdown, 100);
    EXPECT_EQ(AddPlant(board, 2, 0, POTATO_MINE).mStateCountdown, 1500);
    const Plant& pot = AddPlant(board, 3, 0, FLOWER_POT);
    EXPECT_EQ(pot.mState, PLANT_STATE_POT_PLANTED);
    EXPECT_EQ(pot.mStateCountdown, 100);
    EXPECT_EQ(AddPlant(board, 4, 0, CHOMPER).mState, PLANT_STATE_READY);
    EXPECT_EQ(AddPlant(board, 5, 0, CACTUS).mState, PLANT_STATE_CACTUS_LOW);
    EXPECT_EQ(AddPlant(board, 6, 0, COB_CANNON).mState, PLANT_STATE_COB_UNARMED);
    // Counts over everything played so far, so only one of the six plants above may have made this
    // sound.
    EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), 57), 1);
}

TEST_F(PlantInitTest, BowlingPlantsShareOneRenderLayer)
{
    Board& board = NewBoard(GAMEMODE_WALL_NUT_BOWLING);
    for (int32_t seedType : {WALL_NUT, FLOWER_POT, PUMPKIN, COFFEE_BEAN, EXPLODE_O_NUT})
    {
        SCOPED_TRACE(testing::Message() << "seed type " << seedType);
        const Plant& plant = AddPlant(board, 3, 2, seedType);
        // The order depends only on row and x, not on type. Row 2 gives 325805 less x, so a plant
        // at x 100 gets 325705 and one at 180 gets 325625: plants further left have the higher
        // order.
        EXPECT_EQ(plant.mRenderOrder, 2 * 10000 + 305805 - plant.mX);
    }
}

TEST_F(PlantInitTest, RenderOrderPutsPotPlantPumpkinAndBeanInLayers)
{
    Board& board = NewAdventureBoard(20, 1);
    const int32_t x = board.GridToPixelX(3, 2);
    // Within a cell the layers are 5 apart, while a whole row is worth 10000, so stacking never
    // lifts a plant into the next row's range.
    const int32_t base = 2 * 10000 + 302000 - x + 800;
    EXPECT_EQ(AddPlant(board, 3, 2, FLOWER_POT).mRenderOrder, base);
    EXPECT_EQ(AddPlant(board, 3, 2, PEASHOOTER).mRenderOrder, base + 5);
    EXPECT_EQ(AddPlant(board, 3, 2, PUMPKIN).mRenderOrder, base + 10);
    EXPECT_EQ(AddPlant(board, 3, 2, COFFEE_BEAN).mRenderOrder, base + 15);
    // The imitater takes the layer of the type it copies, here the pot's. Column 4 is 80 pixels
    // further right, which makes its order 80 lower than the pot's in column 3.
    EXPECT_EQ(AddPlant(board, 4, 2, IMITATER, FLOWER_POT).mRenderOrder, 2 * 10000 + 302000 - (x + 80) + 800);
}

TEST_F(PlantInitTest, APlantOnAFlowerPotStopsThePot)
{
    Board& board = NewAdventureBoard(20, 1);
    Plant& pot = AddPlant(board, 5, 3, FLOWER_POT);
    ASSERT_NE(pot.BodyReanim(), nullptr);
    EXPECT_GT(pot.BodyReanim()->mAnimRate, 0.0f);
    Plant& plant = AddPlant(board, 5, 3, PEASHOOTER);
    // The pot is stopped by the newcomer's set-up alone, with no update in between.
    EXPECT_EQ(pot.BodyReanim()->mAnimRate, 0.0f);
    // Once the plant is gone the pot moves again.
    plant.Die();
    // Die itself starts the pot again. The new rate need not be the old one, so only its range is
    // checked, with 15 excluded.
    EXPECT_GE(pot.BodyReanim()->mAnimRate, 10.0f);
    EXPECT_LT(pot.BodyReanim()->mAnimRate, 15.0f);
}

TEST_F(PlantInitTest, PeaHeadsSitOnTheirBodies)
{
    Board& board = NewAdventureBoard(20, 1);
    const Plant& pea = AddPlant(board, 1, 1, REPEATER);
    EXPECT_TRUE(IsLiveReanimation(pea.mHeadReanimId));
    // An id of 0 means that no head was made. The repeater uses the first slot only, the split pea
    // below the first two and the threepeater all three.
    EXPECT_EQ(pea.mHeadReanimId2, 0u);
    const Plant& three = AddPlant(board, 2, 1, THREEPEATER);
    EXPECT_TRUE(IsLiveReanimation(three.mHeadReanimId));
    EXPECT_TRUE(IsLiveReanimation(three.mHeadReanimId2));
    EXPECT_TRUE(IsLiveReanimation(three.mHeadReanimId3));
    const Plant& split = AddPlant(board, 3, 1, SPLIT_PEA);
    EXPECT_TRUE(IsLiveReanimation(split.mHeadReanimId2));
    EXPECT_EQ(split.mHeadReanimId3, 0u);
    // Head and body must run at the same rate, or the two would drift apart.
    EXPECT_EQ(FindReanimationById(pea.mHeadReanimId)->mAnimRate, pea.BodyReanim()->mAnimRate);
}

TEST_F(PlantInitTest, UpgradesReplaceTheirBases)
{
    Board& board = NewAdventureBoard(20, 1);
    struct Case
    {
        int32_t base;
        int32_t upgrade;
    };
    const Case pairs[] = {{REPEATER, GATLING_PEA},      {SUNFLOWER, TWIN_SUNFLOWER}, {FUME_SHROOM, GLOOM_SHROOM},
                          {MELON_PULT, WINTER_MELON},   {MAGNET_SHROOM, GOLD_MAGNET}, {SPIKEWEED, SPIKEROCK},
                          {LILY_PAD, CATTAIL}};
    for (const Case& pair : pairs)
    {
        SCOPED_TRACE(testing::Message() << "base " << pair.base);
        Plant& plant = AddPlant(board, 1, 1, pair.base);
        // Tries every upgrade type on each base, so a base that accepts a second, wrong upgrade
        // fails as well as one that refuses its own.
        for (int32_t upgrade = GATLING_PEA; upgrade <= COB_CANNON; ++upgrade)
            EXPECT_EQ(plant.IsUpgradableTo(upgrade), upgrade == pair.upgrade) << upgrade;
        plant.Die();
        board.RemoveDeadObjects();
    }
    // A cattail on the pad is no base for a second one.
    AddPlant(board, 2, 2, LILY_PAD);
    // The loop above left the board empty, so the first plant in the pool is the pad. The
    // reference is taken before the cattail joins it in the cell.
    Plant& pad = *board.mPlants.begin();
    AddPlant(board, 2, 2, CATTAIL);
    EXPECT_FALSE(pad.IsUpgradableTo(CATTAIL));
}

TEST_F(PlantInitTest, KernelPultPairsTakeACobCannon)
{
    Board& board = NewAdventureBoard(20, 1);
    Plant& left = AddPlant(board, 3, 1, KERNEL_PULT);
    // A cannon needs two kernel-pults side by side, so a single one is refused.
    EXPECT_FALSE(left.IsUpgradableTo(COB_CANNON));
    Plant& right = AddPlant(board, 4, 1, KERNEL_PULT);
    EXPECT_TRUE(left.IsUpgradableTo(COB_CANNON));
    // The left half stands for the pair, because the cannon is placed from the left column.
    EXPECT_FALSE(right.IsUpgradableTo(COB_CANNON));
    // The right half answers for the pair only when asked whether it can be upgraded.
    EXPECT_TRUE(right.CanBeUpgradedTo(COB_CANNON));
    EXPECT_TRUE(left.CanBeUpgradedTo(COB_CANNON));
    // A pumpkin on one half spoils the spot.
    AddPlant(board, 4, 1, PUMPKIN);
    // The pumpkin sits on the right half while the left one is asked, so the check has to look at
    // both cells.
    EXPECT_FALSE(left.IsUpgradableTo(COB_CANNON));
}

TEST_F(PlantInitTest, PreloadLoadsTheBodyAndWhatTheTypeBrings)
{
    struct Case
    {
        int32_t seedType;
        std::vector<ReanimType> loaded;
    };
    const Case cases[] = {
        {PEASHOOTER, {ReanimType(4)}},
        {CHERRY_BOMB, {ReanimType(10), ReanimType(36)}},
        {TORCHWOOD, {ReanimType(45), ReanimType(92), ReanimType(34)}},
        {PUFF_SHROOM, {ReanimType(18), ReanimType(70)}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed type " << test.seedType);
        // Dropping all definitions before each case keeps one loaded for an earlier type from
        // passing as this type's.
        FreeReanimDefinitions();
        InitReanimDefinitions();
        Plant::PreloadPlantResources(test.seedType);
        for (ReanimType type : test.loaded)
            EXPECT_TRUE(IsReanimDefinitionLoaded(type)) << type;
        // Type 70 may be loaded for the puff-shroom only. For the others the second half is true,
        // so the check fails as soon as the definition is loaded.
        EXPECT_FALSE(IsReanimDefinitionLoaded(ReanimType(70)) && test.seedType != PUFF_SHROOM);
    }
    // A seed type outside the table loads nothing and does not crash.
    Plant::PreloadPlantResources(60);
}

// The set-up's draws from the generator, and so every plant's values, match a recording; a change
// of their order shows here.
TEST_F(PlantInitTest, SetUpDrawsMatchTheRecording)
{
    Board& board = NewAdventureBoard(20, 1);
    // The backdrop decides which mushrooms sleep and so affects the recorded values; the recording
    // holds for day only.
    board.mBackground = BACKGROUND_DAY;
    // Types fill the grid in rows of nine and wrap after five rows: type 44 goes to column 8 of
    // row 4, and type 45 would return to column 0 of row 0. A changed layout would change
    // positions and with them the hash.
    for (int32_t seedType = 0; seedType < kNumPlantTypes; ++seedType)
        AddPlant(board, seedType % 9, (seedType / 9) % 5, seedType);
    // The next number shows whether the set-ups drew as often as recorded. Draws that merely
    // swapped places would leave it unchanged, which is why the state hash is compared as well.
    EXPECT_EQ(gRandom.NextRange(1000000), 451245u);
    EXPECT_EQ(StateHash(), 17955816456763393640u);
}

} // namespace
