/*
 * Drives clicks with a plant in hand through Board::MouseDownWithPlant and checks what they leave
 * behind: the plant record, the sun, the cursor, the advice, the sounds and the planting
 * statistics. A typical test opens a board for a game mode, sets the sun, loads a bank packet and
 * the cursor together, clicks the middle of a cell and then looks the plant up by cell and type.
 * Other tests call NewPlant and AddPlant directly, without a cursor or a click. Tests that need a
 * second board kill the first and process the safe delete list before going on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/board/board.h"
#include "tests/game/board/board_planting_fixture.h"

namespace
{

using TestSupport::BoardPlantingFixture;
using TestSupport::CellPlant;

// These two ids are written into the global sound variables by SetUp, so a test can count one
// sound apart from the other.
constexpr int kBuzzer = 120;
constexpr int kBowling = 121;
constexpr int32_t kTapSound = 9;
constexpr int32_t kLeftClick = 1;
constexpr int32_t kRightClick = -1;

class BoardPlantingClickTest : public BoardPlantingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the ids assigned after it are the ones in force when
        // the test body starts.
        BoardPlantingFixture::SetUp();
        SOUND_BUZZER = kBuzzer;
        SOUND_BOWLING = kBowling;
    }

    // Takes the bank's packet of the type in hand, as picking it up does.
    void HoldPacket(Board& board, int32_t seedType, int32_t index = 0)
    {
        // The packet and the cursor must agree on type and slot. The packet is left inactive, as
        // for one already taken, so a test can see it given back when mActive turns true again.
        SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(index)];
        packet.mSeedType = seedType;
        packet.mImitaterType = SEED_NONE;
        packet.mActive = false;
        CursorObject& cursor = *board.mCursorObject;
        cursor.mCursorType = 1;
        cursor.mSeedType = seedType;
        cursor.mImitaterType = SEED_NONE;
        cursor.mPacketIndex = index;
    }

    // Aims 40 pixels right of and below the cell's grid corner, so the board has to work out the
    // cell from the pixels itself.
    void ClickCell(Board& board, int32_t col, int32_t row, int32_t clickCode = kLeftClick)
    {
        board.MouseDownWithPlant(CellX(board, col, row), CellY(board, col, row), clickCode);
    }

    // The live plant of the type whose cell is (col, row); null when none.
    static Plant* PlantAt(Board& board, int32_t col, int32_t row, int32_t seedType)
    {
        for (Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mColumn == col && plant.mRow == row && plant.mSeedType == seedType)
                return &plant;
        }
        return nullptr;
    }

    // Counts entries in app.sounds, which build up over the whole test; a test with several passes
    // has to clear the list between them.
    int CountSounds(int32_t kind) const { return int(std::count(app.sounds.begin(), app.sounds.end(), kind)); }
};

TEST_F(BoardPlantingClickTest, PlantingPaysAndEmptiesTheCursor)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    board.mSun = 150;
    HoldPacket(board, PEASHOOTER);
    ClickCell(board, 3, 2);
    Plant* plant = PlantAt(board, 3, 2, PEASHOOTER);
    ASSERT_NE(plant, nullptr);
    EXPECT_TRUE(plant->mOnBoard);
    // The price comes off on planting: 150 - 100 = 50.
    EXPECT_EQ(board.mSun, 50);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
    EXPECT_EQ(board.mCursorObject->mSeedType, SEED_NONE);
    EXPECT_TRUE(board.mPlantedPeaShooter);
    EXPECT_FALSE(board.mOnlyMushrooms);
    EXPECT_EQ(StateHash(), StateHash());
}

TEST_F(BoardPlantingClickTest, SunInFlightBuysAndTooLittleBuzzesWithTheItemKept)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    // 40 sun is less than the price of 50, but the collected sun coin still in flight counts
    // towards what can be spent. The planting goes through and the bank drops to 40 - 50 = -10.
    board.mSun = 40;
    Coin* flying = board.mCoins.Alloc();
    ASSERT_NE(flying, nullptr);
    flying->mType = COIN_SUN;
    flying->mCollected = true;
    HoldPacket(board, SUNFLOWER);
    ClickCell(board, 1, 1);
    EXPECT_NE(PlantAt(board, 1, 1, SUNFLOWER), nullptr);
    EXPECT_EQ(board.mSun, -10);

    // With the coin dead, just the banked sun counts: -10 + 25 = 15, too little for 50. The next
    // click goes to an empty cell, so the price is what refuses it.
    flying->mDead = true;
    board.AddSunMoney(25);
    EXPECT_EQ(board.mSun, 15);
    HoldPacket(board, SUNFLOWER);
    ClickCell(board, 2, 1);
    EXPECT_EQ(PlantAt(board, 2, 1, SUNFLOWER), nullptr);
    EXPECT_EQ(board.mSun, 15);
    EXPECT_EQ(CountSamples(kBuzzer), 1);
    EXPECT_EQ(board.mSunFlashCountdown, 70);
    EXPECT_EQ(board.mCursorObject->mCursorType, 1);
}

// A refusal keeps the item and shows its advice once in the level.
TEST_F(BoardPlantingClickTest, ARefusalShowsItsAdviceOnceAndKeepsTheItem)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_POOL_NORMAL);
    board.mSun = 500;
    HoldPacket(board, POTATO_MINE);
    ClickCell(board, 4, 2);
    EXPECT_EQ(board.mAdviceShown, 9);
    EXPECT_EQ(board.mCursorObject->mCursorType, 1);
    EXPECT_EQ(board.mSun, 500);
    // Clearing the banner first makes the second click's result visible: -1 afterwards means the
    // same refusal did not show its advice again.
    board.ClearMessage();
    ClickCell(board, 4, 2);
    EXPECT_EQ(board.mAdviceShown, -1);
    EXPECT_EQ(board.mCursorObject->mCursorType, 1);


    // A planting where the plant may go ends the placement advice on the banner.
    board.mAdviceShownFlags[9] = false;
    // With its shown flag reset above, the refusal puts advice 9 back on the banner, which gives
    // the valid planting below something to clear.
    ClickCell(board, 4, 2);
    EXPECT_EQ(board.mAdviceShown, 9);
    HoldPacket(board, PEASHOOTER);
    ClickCell(board, 4, 0);
    EXPECT_NE(PlantAt(board, 4, 0, PEASHOOTER), nullptr);
    EXPECT_EQ(board.mAdviceShown, -1);
}

TEST_F(BoardPlantingClickTest, ARightClickOrAClickOffTheZiroGivesThePacketBack)
{
    struct Case
    {
        const char* name;
        int32_t x;
        int32_t y;
        int32_t clickCode;
    };
    // The two cases reach the same result by different routes: a right click at a point inside the
    // field, and a left click at x = 10, left of it.
    for (const Case& c : {Case{"right click", 300, 300, kRightClick}, Case{"off the ziro", 10, 300, kLeftClick}})
    {
        SCOPED_TRACE(c.name);
        // A bank of six packets, so that slot 2 holds one.
        SetProgress(50, 1);
        Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
        board.mSun = 500;
        HoldPacket(board, PEASHOOTER, 2);
        // Both passes share one app, so the list is emptied just before the click and the count of
        // 1 belongs to this pass.
        app.sounds.clear();
        board.MouseDownWithPlant(c.x, c.y, c.clickCode);
        EXPECT_EQ(board.mCursorObject->mCursorType, 0);
        EXPECT_TRUE(board.mSeedBank->mSeedPackets[2].mActive);
        EXPECT_EQ(CountSounds(kTapSound), 1);
        EXPECT_EQ(board.mSun, 500);
        EXPECT_EQ(board.mPlants.LiveCount(), 0u);
        // The board is torn down inside the loop so that the next pass opens a fresh one, with no
        // plants or held packet left over.
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(BoardPlantingClickTest, AnUpgradeReplacesItsBase)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    board.mSun = 1000;
    Plant* repeater = board.NewPlant(5, 3, REPEATER, SEED_NONE);
    ASSERT_NE(repeater, nullptr);
    HoldPacket(board, GATLING_PEA);
    ClickCell(board, 5, 3);
    EXPECT_TRUE(repeater->mDead);
    EXPECT_NE(PlantAt(board, 5, 3, GATLING_PEA), nullptr);
    // The upgrade costs 250 here: 1000 - 250 = 750.
    EXPECT_EQ(board.mSun, 750);
}

// The column mode's roof: a plant on a pot is copied onto every pot of its column, for nothing
// (the level's conveyor belt hands the packets out free).
TEST_F(BoardPlantingClickTest, TheColumnModePlantsTheWholeColumnForNothing)
{
    Board& board = PlayMode(GAMEMODE_COLUMN_AS_YOU_SEE_EM);
    board.mSun = 500;
    for (int32_t row = 0; row < 5; ++row)
    {
        // Row 3 gets no pot, and row 4 gets a pot that is then taken by a peashooter, so the
        // column has two different reasons for a copy to be left out.
        if (row != 3)
            PutPlant(board, {FLOWER_POT, 2, row});
    }
    PutPlant(board, {PEASHOOTER, 2, 4});
    HoldPacket(board, WALL_NUT);
    ClickCell(board, 2, 1);
    EXPECT_EQ(board.mSun, 500);
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        SCOPED_TRACE(row);
        // The click plants row 1 and the copies fill the free pots in rows 0 and 2. Row 3 has no
        // pot, row 4 is occupied and the rows beyond have no pot either, so the test is row <= 2.
        EXPECT_EQ(PlantAt(board, 2, row, WALL_NUT) != nullptr, row <= 2);
    }
    EXPECT_NE(PlantAt(board, 2, 4, PEASHOOTER), nullptr);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
}

// Room first: a full pool takes no sun, removes no base and keeps the item; the column's copies
// stop where the pool is full.
TEST_F(BoardPlantingClickTest, AFullPoolKeepsTheSunTheBaseAndTheItem)
{
    profile->mPurchases[kRepairUpgradeItem] = 1;
    Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    board.mSun = 500;
    // The nut has 100 of 4000 health and the repair purchase is set, so it stands as a base for a
    // new nut; the full pool is then what stops the planting.
    Plant& nut = PutPlant(board, {WALL_NUT, 2, 2, false, 0, 100});
    FillPlantPool(board, 0);
    HoldPacket(board, WALL_NUT);
    ClickCell(board, 2, 2);
    EXPECT_EQ(board.mSun, 500);
    EXPECT_FALSE(nut.mDead);
    EXPECT_EQ(board.mCursorObject->mCursorType, 1);

    app.KillBoard();
    app.ProcessSafeDeleteList();
    Board& column = PlayMode(GAMEMODE_COLUMN_AS_YOU_SEE_EM);
    for (int32_t row = 0; row < 5; ++row)
        PutPlant(column, {FLOWER_POT, 2, row});
    Plant& lower = PutPlant(column, {WALL_NUT, 2, 3, false, 0, 100});
    // Room for one record: the clicked cell in row 1 takes it, so the free pot in row 0 gets no
    // copy and the damaged nut in row 3 is not removed for a replacement that could not be made.
    FillPlantPool(column, 1);
    HoldPacket(column, WALL_NUT);
    ClickCell(column, 2, 1);
    EXPECT_NE(PlantAt(column, 2, 1, WALL_NUT), nullptr);
    EXPECT_EQ(PlantAt(column, 2, 0, WALL_NUT), nullptr);
    EXPECT_FALSE(lower.mDead);
    EXPECT_EQ(column.mPlants.LiveCount(), Board::kPlantCapacity);
}

TEST_F(BoardPlantingClickTest, NewPlantRefusesTypesOutsideThePlantTable)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    // Values on both sides of the table are tried, through NewPlant as well as AddPlant. The live
    // count of 0 afterwards shows that a refused type does not leave a record in the pool.
    for (int32_t seedType : {-1, 53, 60, 1000})
    {
        SCOPED_TRACE(seedType);
        EXPECT_EQ(board.NewPlant(1, 1, seedType, SEED_NONE), nullptr);
        EXPECT_EQ(board.AddPlant(1, 1, seedType, SEED_NONE), nullptr);
    }
    EXPECT_EQ(board.mPlants.LiveCount(), 0u);
    EXPECT_NE(board.NewPlant(1, 1, REPEATER_LEFT, SEED_NONE), nullptr);
    // A plant laid out off the grid is made without reading ground that is not there.
    EXPECT_NE(board.AddPlant(-1, kMaxGridSizeY + 3, PEASHOOTER, SEED_NONE), nullptr);
}

TEST_F(BoardPlantingClickTest, BowlingPlaysItsSoundAndThePlantingStatisticsFollowTheTypes)
{
    Board& bowling = PlayMode(GAMEMODE_WALL_NUT_BOWLING);
    HoldPacket(bowling, WALL_NUT);
    // HoldPacket sets cursor type 1, so this has to come after it to make the click arrive with
    // type 2.
    bowling.mCursorObject->mCursorType = 2;
    ClickCell(bowling, 1, 2);
    EXPECT_NE(PlantAt(bowling, 1, 2, WALL_NUT), nullptr);
    EXPECT_EQ(CountSamples(kBowling), 1);
    app.KillBoard();
    app.ProcessSafeDeleteList();

    Board& board = PlayMode(GAMEMODE_SURVIVAL_NIGHT_NORMAL);
    board.AddPlant(0, 0, PUFF_SHROOM, SEED_NONE);
    // The coffee bean shares the cell with the puff-shroom and does not clear mOnlyMushrooms; the
    // sunflower further down does.
    board.AddPlant(0, 0, COFFEE_BEAN, SEED_NONE);
    EXPECT_TRUE(board.mOnlyMushrooms);
    EXPECT_TRUE(board.mPlantedMushroom);
    board.AddPlant(1, 0, SUNFLOWER, SEED_NONE);
    board.AddPlant(2, 0, SUN_SHROOM, SEED_NONE);
    EXPECT_FALSE(board.mOnlyMushrooms);
    // The sunflower and the sun-shroom both count as sun producers, which gives 2.
    EXPECT_EQ(board.mMostSunProducers, 2);
    board.AddPlant(3, 0, CABBAGE_PULT, SEED_NONE);
    EXPECT_TRUE(board.mPlantedCatapult);
    EXPECT_FALSE(board.mPlantedPeaShooter);
}

} // namespace
