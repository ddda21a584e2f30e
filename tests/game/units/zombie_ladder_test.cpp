/*
 * Walks ladder zombies up to plants and checks when the ladder is set down, when it stays in hand
 * and when the plant is eaten instead. The tests put plants in column 4, stand a zombie close by
 * and step it through RunUntil until its phase or state changes, then read the zombie and the
 * board's grid items. That stepping updates the zombie alone, not the board.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

class ZombieLadderTest : public ZombieKindsFixture
{
protected:
    static constexpr int kLadderSound = 301;

    void SetUp() override
    {
        ZombieKindsFixture::SetUp();
        SOUND_LADDER_ZOMBIE = kLadderSound;
    }

    int32_t Ladders(const Board& board) const
    {
        int32_t count = 0;
        for (const GridItem& item : board.mGridItems)
            count += !item.mDead && item.mType == GRIDITEM_LADDER ? 1 : 0;
        return count;
    }
};

// At a wall-nut the ladder zombie sets its ladder against it, climbs over and walks on without it.
TEST_F(ZombieLadderTest, ALadderIsPlacedAgainstANutAndClimbed)
{
    Board& board = PlayingBoard(10);
    PutPlant(board, WALL_NUT, 4, 2, 4000);
    Zombie& climber = Standing(board, LADDER_ZOMBIE, 520.0f);
    ASSERT_EQ(climber.mPhase, PHASE_LADDER_CARRYING);
    // RunUntil gives -1 both when the condition never held and when the zombie died first, so a
    // result of 0 or more rules out either.
    ASSERT_GE(RunUntil(climber, 600, [](const Zombie& z) { return z.mPhase == PHASE_LADDER_PLACING; }), 0);
    EXPECT_FALSE(climber.mIsEating);
    // The carried ladder is the zombie's shield, so losing it marks the update in which the ladder
    // was set.
    ASSERT_GE(RunUntil(climber, 600, [](const Zombie& z) { return z.mShieldType == SHIELDTYPE_NONE; }), 0);
    EXPECT_EQ(Ladders(board), 1);
    const GridItem* ladder = board.GetGridItemAt(GRIDITEM_LADDER, 4, 2);
    ASSERT_NE(ladder, nullptr);
    // Each part counts: row 2 gives 20000, and with the base of 302800 the order is 322800.
    EXPECT_EQ(ladder->mRenderOrder, 2 * 10000 + 302800);
    EXPECT_EQ(climber.mHeightState, HEIGHT_CLIMBING_LADDER);
    EXPECT_EQ(climber.mLastLadderColumn, 4);
    EXPECT_EQ(climber.mPhase, PHASE_NORMAL);
    ASSERT_FALSE(app.samples.empty());
    EXPECT_EQ(app.samples.back(), kLadderSound);
}

// A board with no room for the ladder leaves the zombie carrying it: it tries again.
TEST_F(ZombieLadderTest, ARefusedLadderStaysWithTheZombie)
{
    Board& board = PlayingBoard(10);
    PutPlant(board, WALL_NUT, 4, 2, 4000);
    Zombie& climber = Standing(board, LADDER_ZOMBIE, 520.0f);
    ASSERT_GE(RunUntil(climber, 600, [](const Zombie& z) { return z.mPhase == PHASE_LADDER_PLACING; }), 0);
    // The pool is filled only once placing has begun, so the zombie commits to the ladder and then
    // finds no free grid item.
    while (board.mGridItems.Alloc() != nullptr)
    {
    }
    // Waiting for any other phase lets the next check name a wrong one.
    ASSERT_GE(RunUntil(climber, 600, [](const Zombie& z) { return z.mPhase != PHASE_LADDER_PLACING; }), 0);
    EXPECT_EQ(climber.mPhase, PHASE_LADDER_CARRYING);
    EXPECT_EQ(climber.mShieldType, SHIELDTYPE_LADDER);
    EXPECT_EQ(climber.mHeightState, HEIGHT_NORMAL);
}

// Plants that need no ladder are eaten; a hypnotised ladder zombie places none.
TEST_F(ZombieLadderTest, OnlyNutsGetALadder)
{
    Board& board = PlayingBoard(10);
    PutPlant(board, PEASHOOTER, 4, 2);
    PutPlant(board, WALL_NUT, 4, 3, 4000);
    Zombie& eater = Standing(board, LADDER_ZOMBIE, 520.0f, 2);
    ASSERT_GE(RunUntil(eater, 600, [](const Zombie& z) { return z.mIsEating; }), 0);
    EXPECT_EQ(eater.mPhase, PHASE_LADDER_CARRYING);
    Zombie& friendly = Standing(board, LADDER_ZOMBIE, 330.0f, 3);
    friendly.mHypnotized = true;
    friendly.UpdateLadder();
    EXPECT_EQ(friendly.mPhase, PHASE_LADDER_CARRYING);
    // The count spans all rows, so it covers both zombies.
    EXPECT_EQ(Ladders(board), 0);
}

} // namespace
