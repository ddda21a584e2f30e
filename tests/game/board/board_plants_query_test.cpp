#include <gtest/gtest.h>

#include <cstdint>

#include "game/board/board.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

class BoardPlantsQueryTest : public BoardFixture
{
};

// One cell with a plant in every layer: each query tries the layers in its own order.
TEST_F(BoardPlantsQueryTest, TopPlantFollowsTheQueryOrder)
{
    Board& board = NewAdventureBoard(25, 1);
    Plant& pad = PutPlant(board, LILY_PAD, 4, 2);
    Plant& pumpkin = PutPlant(board, PUMPKIN, 4, 2);
    Plant& bean = PutPlant(board, COFFEE_BEAN, 4, 2);
    Plant& main = PutPlant(board, PEASHOOTER, 4, 2);
    const PlantsOnSquare layers = board.GetPlantsOnSquare(4, 2);
    EXPECT_EQ(layers.mUnderPlant, &pad);
    EXPECT_EQ(layers.mPumpkinPlant, &pumpkin);
    EXPECT_EQ(layers.mFlyingPlant, &bean);
    EXPECT_EQ(layers.mNormalPlant, &main);

    struct Case
    {
        PlantLayerQuery query;
        Plant* full;
        // The answer once the pumpkin, the bean and the main plant are gone.
        Plant* onlyPad;
    };
    const Case cases[] = {
        {TOPPLANT_EATING_ORDER, &pumpkin, &pad},   {TOPPLANT_DIGGING_ORDER, &main, &pad},
        {TOPPLANT_BUNGEE_ORDER, &bean, &pad},      {TOPPLANT_CATAPULT_ORDER, &bean, &pad},
        {TOPPLANT_ZEN_TOOL_ORDER, &bean, &pad},    {TOPPLANT_ANY, &bean, &pad},
        {TOPPLANT_ONLY_NORMAL_POSITION, &main, nullptr}, {TOPPLANT_ONLY_FLYING, &bean, nullptr},
        {TOPPLANT_ONLY_PUMPKIN, &pumpkin, nullptr}, {TOPPLANT_ONLY_UNDER_PLANT, &pad, &pad},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(board.GetTopPlantAt(4, 2, c.query), c.full);
    }
    // The zen tool order takes the pumpkin before the main plant, the others after it.
    bean.mDead = true;
    EXPECT_EQ(board.GetTopPlantAt(4, 2, TOPPLANT_ZEN_TOOL_ORDER), &pumpkin);
    EXPECT_EQ(board.GetTopPlantAt(4, 2, TOPPLANT_ANY), &main);
    pumpkin.mDead = true;
    main.mDead = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(board.GetTopPlantAt(4, 2, c.query), c.onlyPad);
    }
}

// What leaves a cell empty: death, squishing, a bungee carrying the plant off, a squash in its
// jump, another row or column, a point outside the grid.
TEST_F(BoardPlantsQueryTest, PlantsThatDoNotStandOnTheCell)
{
    Board& board = NewAdventureBoard(10, 1);
    struct Case
    {
        const char* name;
        void (*change)(Plant&);
        bool counts;
    };
    const Case cases[] = {
        {"standing", [](Plant&) {}, true},
        {"dead", [](Plant& p) { p.mDead = true; }, false},
        {"squished", [](Plant& p) { p.mSquished = true; }, false},
        {"marked by a bungee", [](Plant& p) { p.mBungeeState = 1; }, true},
        {"carried off", [](Plant& p) { p.mBungeeState = 2; }, false},
        {"squash waiting", [](Plant& p) { p.mSeedType = SQUASH; p.mState = 4; }, true},
        {"squash jumping", [](Plant& p) { p.mSeedType = SQUASH; p.mState = 6; }, false},
        {"squash landed", [](Plant& p) { p.mSeedType = SQUASH; p.mState = 8; }, true},
        {"next row", [](Plant& p) { p.mRow = 2; }, false},
        {"next column", [](Plant& p) { p.mColumn = 4; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Plant& plant = PutPlant(board, WALL_NUT, 3, 1);
        c.change(plant);
        EXPECT_EQ(board.GetTopPlantAt(3, 1, TOPPLANT_ANY), c.counts ? &plant : nullptr);
        board.mPlants.Free(&plant);
    }
    PutPlant(board, WALL_NUT, 0, 0);
    EXPECT_EQ(board.GetTopPlantAt(-1, 0, TOPPLANT_ANY), nullptr);
    EXPECT_EQ(board.GetTopPlantAt(0, -1, TOPPLANT_ANY), nullptr);
    EXPECT_EQ(board.GetTopPlantAt(kMaxGridSizeX, 0, TOPPLANT_ANY), nullptr);
    EXPECT_EQ(board.GetTopPlantAt(0, kMaxGridSizeY, TOPPLANT_ANY), nullptr);
}

// The cob cannon stands on its own column and the next; an imitater counts as what it copies; a
// later plant of a layer replaces an earlier one.
TEST_F(BoardPlantsQueryTest, LayersGoByTheEffectiveTypeAndTheCobCannonSpansTwoColumns)
{
    Board& board = NewAdventureBoard(10, 1);
    Plant& cob = PutPlant(board, COB_CANNON, 2, 3);
    EXPECT_EQ(board.GetTopPlantAt(2, 3, TOPPLANT_ONLY_NORMAL_POSITION), &cob);
    EXPECT_EQ(board.GetTopPlantAt(3, 3, TOPPLANT_ONLY_NORMAL_POSITION), &cob);
    EXPECT_EQ(board.GetTopPlantAt(1, 3, TOPPLANT_ONLY_NORMAL_POSITION), nullptr);
    EXPECT_EQ(board.GetTopPlantAt(4, 3, TOPPLANT_ONLY_NORMAL_POSITION), nullptr);

    Plant& copy = PutPlant(board, IMITATER, 6, 3);
    EXPECT_EQ(board.GetTopPlantAt(6, 3, TOPPLANT_ONLY_NORMAL_POSITION), &copy);
    copy.mImitaterType = PUMPKIN;
    EXPECT_EQ(board.GetTopPlantAt(6, 3, TOPPLANT_ONLY_PUMPKIN), &copy);
    EXPECT_EQ(board.GetTopPlantAt(6, 3, TOPPLANT_ONLY_NORMAL_POSITION), nullptr);

    PutPlant(board, PEASHOOTER, 7, 3);
    Plant& later = PutPlant(board, REPEATER, 7, 3);
    EXPECT_EQ(board.GetTopPlantAt(7, 3, TOPPLANT_ONLY_NORMAL_POSITION), &later);
}

// A lily pad is the ground a plant stands on, but in the zen garden it is a plant of its own.
TEST_F(BoardPlantsQueryTest, LilyPadIsTheMainPlantOnlyInTheZenGarden)
{
    struct Case
    {
        GameMode mode;
        bool main;
    };
    for (const Case& c : {Case{GAMEMODE_ADVENTURE, false}, Case{GAMEMODE_ZEN_GARDEN, true}})
    {
        SCOPED_TRACE(c.mode);
        Board& board = c.mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(25, 1) : NewBoard(c.mode);
        Plant& pad = PutPlant(board, LILY_PAD, 1, 0);
        EXPECT_EQ(board.GetTopPlantAt(1, 0, TOPPLANT_ONLY_NORMAL_POSITION), c.main ? &pad : nullptr);
        EXPECT_EQ(board.GetTopPlantAt(1, 0, TOPPLANT_ONLY_UNDER_PLANT), c.main ? nullptr : &pad);
    }
}

// On a bowling level no plant stands anywhere, except during the shovel lesson.
TEST_F(BoardPlantsQueryTest, BowlingLevelsHaveNoPlantsOutsideTheShovelLesson)
{
    Board& board = NewBoard(GAMEMODE_WALL_NUT_BOWLING);
    PutPlant(board, WALL_NUT, 1, 1);
    struct Case
    {
        TutorialState state;
        bool counts;
    };
    const Case cases[] = {{TUTORIAL_OFF, false},           {TUTORIAL_SHOVEL_PICKUP, true},
                          {TUTORIAL_SHOVEL_DIG, true},     {TUTORIAL_SHOVEL_KEEP_DIGGING, true},
                          {TUTORIAL_SHOVEL_COMPLETED, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        board.mTutorialState = c.state;
        EXPECT_EQ(board.GetPlantsOnSquare(1, 1).mNormalPlant != nullptr, c.counts);
    }
}

// The flower pot of a cell goes by the seed type alone and only on its own column.
TEST_F(BoardPlantsQueryTest, FlowerPotIsFoundOnItsOwnCellOnly)
{
    Board& board = NewAdventureBoard(41, 1);
    Plant& copy = PutPlant(board, IMITATER, 2, 1);
    copy.mImitaterType = FLOWER_POT;
    EXPECT_EQ(board.GetFlowerPotAt(2, 1), nullptr);
    Plant& pot = PutPlant(board, FLOWER_POT, 2, 1);
    EXPECT_EQ(board.GetFlowerPotAt(2, 1), &pot);
    EXPECT_EQ(board.GetFlowerPotAt(3, 1), nullptr);
    EXPECT_EQ(board.GetFlowerPotAt(2, 2), nullptr);
    pot.mBungeeState = 2;
    EXPECT_EQ(board.GetFlowerPotAt(2, 1), nullptr);
    pot.mBungeeState = 0;
    pot.mSquished = true;
    EXPECT_EQ(board.GetFlowerPotAt(2, 1), nullptr);
}

} // namespace
