#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_attack_fixture.h"

namespace
{
using TestSupport::ZombieAttackFixture;

class ZombieBungeeTest : public ZombieAttackFixture
{
protected:
    static constexpr int kBoing = 401;

    void SetUp() override
    {
        ZombieAttackFixture::SetUp();
        SOUND_BOING = kBoing;
    }

    // A bungee diving on the cell from a little above it.
    Zombie& DivingBungee(Board& board, int32_t col, int32_t row, float altitude = 100.0f)
    {
        Zombie& bungee = AddZombie(board, BUNGEE_ZOMBIE, row);
        EXPECT_FALSE(bungee.mDead);
        bungee.mTargetColumn = col;
        bungee.mRow = row;
        bungee.mPosX = float(board.GridToPixelX(col, row));
        bungee.mAltitude = altitude;
        bungee.mPhase = PHASE_BUNGEE_DIVING;
        return bungee;
    }

    // A bungee that has just grabbed the top plant of the cell.
    Zombie& GrabbingBungee(Board& board, int32_t col, int32_t row)
    {
        Zombie& bungee = DivingBungee(board, col, row, 0.0f);
        bungee.mPhase = PHASE_BUNGEE_HANGING;
        bungee.mPhaseCountdown = 1;
        bungee.Update();
        EXPECT_EQ(bungee.mPhase, PHASE_BUNGEE_GRABBING);
        return bungee;
    }

    static bool Aims(const Zombie& bungee, const Plant& plant)
    {
        return !bungee.mDead && bungee.mTargetColumn == plant.mColumn && bungee.mRow == plant.mRow;
    }
};

// With a single sun producer and nobody aiming at it, a bungee never takes its cell, though a cell
// with a plant weighs ten thousand empty ones.
TEST_F(ZombieBungeeTest, TheLastSunProducerIsSpared)
{
    Board& board = PlayingBoard();
    for (int32_t seed : {SUNFLOWER, SUN_SHROOM, TWIN_SUNFLOWER})
    {
        SCOPED_TRACE(seed);
        Plant& sun = PutPlant(board, seed, 3, 2);
        Plant& other = PutPlant(board, PEASHOOTER, 6, 4);
        int tookOther = 0;
        for (int i = 0; i < 40; ++i)
        {
            Zombie& bungee = AddZombie(board, BUNGEE_ZOMBIE);
            EXPECT_FALSE(Aims(bungee, sun));
            tookOther += Aims(bungee, other) ? 1 : 0;
            bungee.DieNoLoot();
        }
        EXPECT_GT(tookOther, 35);
        sun.Die();
        other.Die();
    }
}

// Of two sun producers the first bungee may take one; while it aims there, the next never takes the
// other.
TEST_F(ZombieBungeeTest, OfTwoSunProducersTheSecondIsSpared)
{
    Board& board = PlayingBoard();
    Plant& first = PutPlant(board, SUNFLOWER, 2, 1);
    Plant& second = PutPlant(board, SUNFLOWER, 7, 3);
    Zombie& aimer = AddZombie(board, BUNGEE_ZOMBIE);
    ASSERT_TRUE(Aims(aimer, first) || Aims(aimer, second));
    const Plant& spared = Aims(aimer, first) ? second : first;
    for (int i = 0; i < 40; ++i)
    {
        Zombie& bungee = AddZombie(board, BUNGEE_ZOMBIE);
        EXPECT_FALSE(Aims(bungee, spared));
        bungee.DieNoLoot();
    }
}

// A bungee choosing again (as the boss sends its bungees to new columns) is not another bungee: its
// own aim neither spares a sun producer nor closes its cell.
TEST_F(ZombieBungeeTest, ABungeeChoosingAgainDoesNotCountItself)
{
    Board& board = PlayingBoard();
    PutPlant(board, SUNFLOWER, 2, 1);
    PutPlant(board, SUNFLOWER, 2, 3);
    PutPlant(board, PEASHOOTER, 5, 4);
    for (int i = 0; i < 20; ++i)
    {
        Zombie& sunAimer = DivingBungee(board, 2, 1, 3000.0f);
        sunAimer.PickBungeeTarget(2);
        EXPECT_TRUE(sunAimer.mRow == 1 || sunAimer.mRow == 3) << sunAimer.mRow;
        sunAimer.DieNoLoot();

        Zombie& cellAimer = DivingBungee(board, 5, 4, 3000.0f);
        cellAimer.PickBungeeTarget(5);
        EXPECT_EQ(cellAimer.mRow, 4);
        cellAimer.DieNoLoot();
    }
}

// Where no cell can be aimed at the bungee is gone at once: the adder gives null.
TEST_F(ZombieBungeeTest, NoCellLeavesNoBungee)
{
    Board& board = PlayingBoard();
    for (int32_t col = 0; col < 9; ++col)
    {
        for (int32_t row = 0; row < 6; ++row)
        {
            GridItem* stone = board.mGridItems.Alloc();
            ASSERT_NE(stone, nullptr);
            stone->mType = GRIDITEM_GRAVESTONE;
            stone->mColumn = col;
            stone->mRow = row;
        }
    }
    EXPECT_EQ(board.AddZombieInRow(BUNGEE_ZOMBIE, 2, 0), nullptr);
    for (const Zombie& zombie : board.mZombies)
        EXPECT_TRUE(zombie.mDead);
}

// Under an umbrella leaf's cover the bungee bounces off, rises and leaves without the plant.
TEST_F(ZombieBungeeTest, AnUmbrellaLeafSendsTheBungeeUpEmpty)
{
    Board& board = PlayingBoard();
    Plant& plant = PutPlant(board, PEASHOOTER, 4, 2);
    Plant& umbrella = PutPlant(board, UMBRELLA_LEAF, 5, 3);
    Zombie& bungee = DivingBungee(board, 4, 2);
    app.samples.clear();
    ASSERT_TRUE(RunUntil(bungee, 100, [&] { return bungee.mPhase == PHASE_BUNGEE_RISING; }));
    EXPECT_TRUE(bungee.mBlockedByUmbrella);
    EXPECT_EQ(bungee.mGrabbedPlantId, 0u);
    EXPECT_EQ(umbrella.mState, PLANT_STATE_UMBRELLA_BLOCKING);
    EXPECT_EQ(app.samples, (std::vector<int>{kBoing}));
    ASSERT_TRUE(RunUntil(bungee, 200, [&] { return bungee.mDead; }));
    EXPECT_FALSE(plant.mDead);
    EXPECT_EQ(plant.mBungeeState, 0);
}

// The grabbed plant goes up with the bungee and dies with it at the top.
TEST_F(ZombieBungeeTest, TheBungeeCarriesThePlantOffAndItDiesAtTheTop)
{
    Board& board = PlayingBoard();
    Plant& plant = PutPlant(board, PEASHOOTER, 4, 2);
    Zombie& bungee = DivingBungee(board, 4, 2);
    ASSERT_TRUE(RunUntil(bungee, 100, [&] { return bungee.mPhase == PHASE_BUNGEE_HANGING; }));
    EXPECT_EQ(bungee.mAltitude, 0.0f);
    ASSERT_TRUE(RunUntil(bungee, 400, [&] { return bungee.mPhase == PHASE_BUNGEE_GRABBING; }));
    EXPECT_EQ(plant.mBungeeState, 1);
    ASSERT_TRUE(RunUntil(bungee, 400, [&] { return bungee.mPhase == PHASE_BUNGEE_RISING; }));
    EXPECT_EQ(plant.mBungeeState, 2);
    const int32_t lost = board.mPlantsLost;
    ASSERT_TRUE(RunUntil(bungee, 200, [&] { return bungee.mDead; }));
    EXPECT_GE(bungee.mAltitude, 600.0f);
    EXPECT_TRUE(plant.mDead);
    EXPECT_EQ(board.mPlantsLost, lost + 1);
}

// A cattail lifted from its cell leaves a lily pad only where the cell keeps a pumpkin.
TEST_F(ZombieBungeeTest, ALiftedCattailLeavesALilyPadOnlyInAPumpkin)
{
    for (bool pumpkin : {true, false})
    {
        SCOPED_TRACE(pumpkin);
        Board& board = PlayingBoard(25);
        Plant& cattail = PutPlant(board, CATTAIL, 3, 2);
        if (pumpkin)
            PutPlant(board, PUMPKIN, 3, 2);
        Zombie& bungee = GrabbingBungee(board, 3, 2);
        ASSERT_EQ(bungee.mGrabbedPlantId, board.mPlants.IdOf(&cattail));
        ASSERT_TRUE(RunUntil(bungee, 400, [&] { return bungee.mPhase == PHASE_BUNGEE_RISING; }));
        EXPECT_EQ(CountLive(board, LILY_PAD, 3, 2), pumpkin ? 1 : 0);
        app.KillBoard();
    }
}

// A bungee killed on its way down takes the zombie it carries; killed rising, the plant it holds.
TEST_F(ZombieBungeeTest, AKilledBungeeTakesWhatItCarries)
{
    Board& board = PlayingBoard();
    Zombie& bungee = AddZombie(board, BUNGEE_ZOMBIE);
    Zombie& carried = AddZombie(board, ZOMBIE);
    bungee.BungeeDropZombie(&carried, 5, 1);
    EXPECT_EQ(carried.mHeightState, HEIGHT_HELD_BY_BUNGEE);
    bungee.Update();
    bungee.DieNoLoot();
    EXPECT_TRUE(carried.mDead);

    Plant& plant = PutPlant(board, PEASHOOTER, 2, 2);
    Zombie& lifter = GrabbingBungee(board, 2, 2);
    ASSERT_TRUE(RunUntil(lifter, 400, [&] { return lifter.mPhase == PHASE_BUNGEE_RISING; }));
    lifter.Update();
    lifter.DieNoLoot();
    EXPECT_TRUE(plant.mDead);
}

// The bungee lowers the zombie onto the cell, lets it walk at the bottom and rises without it.
TEST_F(ZombieBungeeTest, ADroppedZombieWalksFromTheCell)
{
    Board& board = PlayingBoard();
    Zombie& bungee = AddZombie(board, BUNGEE_ZOMBIE);
    Zombie& carried = AddZombie(board, ZOMBIE);
    bungee.BungeeDropZombie(&carried, 6, 3);
    EXPECT_EQ(bungee.mRow, 3);
    EXPECT_EQ(carried.mRow, 3);
    EXPECT_EQ(carried.mPosX, bungee.mPosX - 15.0f);
    EXPECT_EQ(carried.mRenderOrder, bungee.mRenderOrder + 1);
    ASSERT_TRUE(RunUntil(bungee, 1000, [&] { return bungee.mPhase == PHASE_BUNGEE_RISING; }));
    EXPECT_EQ(carried.mHeightState, HEIGHT_NORMAL);
    EXPECT_EQ(bungee.mPartnerId, 0u);
    const float x = carried.mPosX;
    for (int i = 0; i < 100; ++i)
        carried.Update();
    EXPECT_LT(carried.mPosX, x);
    ASSERT_TRUE(RunUntil(bungee, 200, [&] { return bungee.mDead; }));
    EXPECT_FALSE(carried.mDead);
}

// A street bungee of the level intro bobs on its cord and never comes down.
TEST_F(ZombieBungeeTest, ADisplayBungeeBobsOnItsCord)
{
    PlayingBoard();
    Zombie& bungee = AddZombie(*app.mBoard, BUNGEE_ZOMBIE, 0, kZombieFromWaveStreet);
    ASSERT_EQ(bungee.mPhase, PHASE_BUNGEE_DISPLAY);
    float low = 1000.0f;
    float high = -1000.0f;
    for (int i = 0; i < 600; ++i)
    {
        bungee.Update();
        low = std::min(low, bungee.mAltitude);
        high = std::max(high, bungee.mAltitude);
    }
    EXPECT_EQ(bungee.mPhase, PHASE_BUNGEE_DISPLAY);
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 80.0f);
    EXPECT_GT(high - low, 70.0f);
}

// On the roof a flag wave's extra zombies come down on bungees, one to each of three cells of the
// right half; each lands walking.
TEST_F(ZombieBungeeTest, RoofFlagWavesArriveOnBungees)
{
    Board& board = PlayingBoard(43);
    board.SpawnZombiesFromGround();
    int carriers = 0;
    for (Zombie& bungee : board.mZombies)
    {
        if (bungee.mDead || bungee.mZombieType != BUNGEE_ZOMBIE)
            continue;
        ++carriers;
        Zombie* carried = board.ZombieFromId(bungee.mPartnerId);
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(carried->mHeightState, HEIGHT_HELD_BY_BUNGEE);
        EXPECT_EQ(carried->mRow, bungee.mRow);
        EXPECT_GE(bungee.mTargetColumn, 4);
        EXPECT_LE(bungee.mTargetColumn, 8);
        Zombie& dropped = *carried;
        ASSERT_TRUE(RunUntil(bungee, 1000, [&] { return bungee.mPhase == PHASE_BUNGEE_RISING; }));
        EXPECT_EQ(dropped.mHeightState, HEIGHT_NORMAL);
    }
    EXPECT_EQ(carriers, 3);
}

} // namespace
