#include <gtest/gtest.h>

#include <cstdint>

#include "effects/core/attachment.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

class ZombieBalloonTest : public ZombieKindsFixture
{
protected:
    Board& GravityBoard()
    {
        Board& board = NewBoard(GAMEMODE_HIGH_GRAVITY);
        BeginPlay();
        return board;
    }
};

// In the heavy air a balloon left of x 720 sinks a tenth of a pixel an update and bursts once
// below -35; right of it, it keeps its height.
TEST_F(ZombieBalloonTest, HeavyAirPopsTheBalloonBelowMinus35)
{
    Board& board = GravityBoard();
    Zombie& sinking = Standing(board, BALLOON_ZOMBIE, 700.0f);
    Zombie& waiting = Standing(board, BALLOON_ZOMBIE, 720.0f);
    ASSERT_EQ(sinking.mAltitude, 25.0f);
    for (int i = 0; i < 598; ++i)
    {
        sinking.UpdateBalloon();
        waiting.UpdateBalloon();
    }
    EXPECT_EQ(sinking.mPhase, PHASE_BALLOON_FLYING);
    EXPECT_NEAR(sinking.mAltitude, 25.0f - 59.8f, 0.01f);
    for (int i = 0; i < 4; ++i)
        sinking.UpdateBalloon();
    EXPECT_EQ(sinking.mPhase, PHASE_BALLOON_POPPING);
    EXPECT_EQ(sinking.mHeightState, HEIGHT_FALLING);
    EXPECT_EQ(waiting.mPhase, PHASE_BALLOON_FLYING);
    EXPECT_EQ(waiting.mAltitude, 25.0f);
    // On foot the heavy air does nothing more.
    sinking.mPhase = PHASE_BALLOON_WALKING;
    const float altitude = sinking.mAltitude;
    sinking.UpdateBalloon();
    EXPECT_EQ(sinking.mAltitude, altitude);
}

// Once the pop has played the zombie walks on.
TEST_F(ZombieBalloonTest, APoppedBalloonZombieWalksOn)
{
    Board& board = PlayingBoard(12);
    Zombie& balloon = Standing(board, BALLOON_ZOMBIE, 600.0f);
    balloon.TakeDamage(20, 0);
    ASSERT_EQ(balloon.mPhase, PHASE_BALLOON_POPPING);
    ASSERT_GE(RunUntil(balloon, 400, [](const Zombie& z) { return z.mPhase == PHASE_BALLOON_WALKING; }), 0);
    EXPECT_EQ(balloon.mHeightState, HEIGHT_NORMAL);
    const float x = balloon.mPosX;
    Run(balloon, 50);
    EXPECT_LT(balloon.mPosX, x);
}

// In the zombie-side puzzles a balloon reaching the house end pops over a brain still to eat; an
// eaten brain lets it fly on.
TEST_F(ZombieBalloonTest, ABalloonPopsOverABrainStillToEat)
{
    for (int32_t state : {0, 29})
    {
        SCOPED_TRACE(state);
        Board& board = NewBoard(GAMEMODE_I_ZOMBIE_1);
        BeginPlay();
        // The puzzle lays out its own brains at the house end; row 2's takes the case's state.
        GridItem* brain = board.GetGridItemAt(GRIDITEM_IZOMBIE_BRAIN, 0, 2);
        if (brain == nullptr)
            brain = board.mGridItems.Alloc();
        ASSERT_NE(brain, nullptr);
        brain->mType = GRIDITEM_IZOMBIE_BRAIN;
        brain->mColumn = 0;
        brain->mRow = 2;
        brain->mState = state;
        Zombie& balloon = Standing(board, BALLOON_ZOMBIE, -6.0f);
        balloon.UpdateBalloon();
        EXPECT_EQ(balloon.mPhase, PHASE_BALLOON_FLYING);
        Place(balloon, -25.0f);
        balloon.UpdateBalloon();
        EXPECT_EQ(balloon.mPhase, state == 0 ? PHASE_BALLOON_POPPING : PHASE_BALLOON_FLYING);
        app.KillBoard();
    }
}

// The butter's end sets the propeller turning again at its own pace.
TEST_F(ZombieBalloonTest, ThePropellerTurnsAgainOnceTheButterIsGone)
{
    Board& board = PlayingBoard(12);
    Zombie& balloon = Standing(board, BALLOON_ZOMBIE, 600.0f);
    const Reanimation* body = balloon.BodyReanim();
    ASSERT_NE(body, nullptr);
    const Reanimation* hat =
        FindAttachedReanimation(body->mTrackInstances[body->TrackIndexByName("hat")].mAttachmentId);
    ASSERT_NE(hat, nullptr);
    balloon.mButterCountdown = 2;
    balloon.SetHatEffectPlaying(false);
    ASSERT_EQ(hat->mAnimRate, 0.0f);
    Run(balloon, 1);
    EXPECT_EQ(hat->mAnimRate, 0.0f);
    Run(balloon, 1);
    EXPECT_EQ(hat->mAnimRate, 12.0f);
}

} // namespace
