/*
 * Follows the squash from finding a victim through looking, jumping and falling to resting and
 * vanishing. The search is tested on its own by calling FindSquashVictim, the rest by updating the
 * plant until it enters the next state. The target is kept as a zombie id, which has to hold up
 * when that zombie dies or its slot is reused.
 */
#include <gtest/gtest.h>

#include "game/services/sound_effects.h"
#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantSquashTest : public PlantAbilityFixture
{
};

// Gaps count from the right edge of the attack rectangle and the limit is inclusive: 70 is found
// and 71 is not, while an eating zombie is found 40 pixels farther out.
TEST_F(PlantSquashTest, ASquashReachesSeventyPixelsAndAHundredTenToAnEatingZombie)
{
    struct Case
    {
        int32_t mGap;
        bool mEating;
        bool mFound;
    };
    const Case cases[] = {{0, false, true}, {70, false, true}, {71, false, false}, {110, true, true}, {111, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gap " << c.mGap << " eating " << c.mEating);
        Board& board = PlayingBoard();
        Plant& squash = AddPlant(board, 3, 2, SQUASH);
        Zombie& zombie = ZombieAt(board, ZOMBIE, 2, squash.GetPlantAttackRect(0).Right() + c.mGap);
        zombie.mIsEating = c.mEating;
        EXPECT_EQ(squash.FindSquashVictim(), c.mFound ? &zombie : nullptr);
        app.KillBoard();
    }
}

TEST_F(PlantSquashTest, TheNearestZombieWinsUnlessOneIsAlreadyTheTarget)
{
    Board& board = PlayingBoard();
    Plant& squash = AddPlant(board, 3, 2, SQUASH);
    const int32_t right = squash.GetPlantAttackRect(0).Right();
    Zombie& far = ZombieAt(board, ZOMBIE, 2, right + 50);
    Zombie& near = ZombieAt(board, ZOMBIE, 2, right + 10);
    EXPECT_EQ(squash.FindSquashVictim(), &near);
    // The chosen target stands 40 pixels beyond the nearer zombie, so only the stored id can make
    // it win.
    squash.mTargetZombieId = board.mZombies.IdOf(&far);
    EXPECT_EQ(squash.FindSquashVictim(), &far);
    // A target that died is no victim: the search decides afresh.
    far.DieNoLoot();
    EXPECT_EQ(squash.FindSquashVictim(), &near);
}

TEST_F(PlantSquashTest, ASquashJumpsCrushesAtCountdownFiveAndRestsBeforeItGoes)
{
    Board& board = PlayingBoard();
    Plant& squash = AddPlant(board, 3, 2, SQUASH);
    Zombie& zombie = ZombieAt(board, BUCKETHEAD_ZOMBIE, 2, squash.GetPlantAttackRect(0).Right() + 20);
    // Held still so that it remains where the squash aimed when the blow lands.
    zombie.mSpeed = 0.0f;
    Zombie& otherRow = ZombieAt(board, ZOMBIE, 3, squash.mX);
    squash.Update();
    ASSERT_EQ(squash.mState, PLANT_STATE_SQUASH_LOOK);
    EXPECT_EQ(squash.mTargetZombieId, board.mZombies.IdOf(&zombie));
    EXPECT_EQ(CountSound(SFX_SQUASH_HMM), 1);
    ASSERT_TRUE(UpdateUntil(squash, [&] { return squash.mState == PLANT_STATE_SQUASH_FALL; }, 200));
    EXPECT_EQ(squash.mRenderOrder, 2 * 10000 + 307000);
    // Stops one update before the blow. The zombie must be unhurt at 6, and the next update, which
    // brings the countdown to 5, has to kill it.
    ASSERT_TRUE(UpdateUntil(squash, [&] { return squash.mStateCountdown == 6; }, 10));
    EXPECT_FALSE(zombie.mDead);
    squash.Update();
    EXPECT_TRUE(zombie.mDead || zombie.mBodyHealth <= 0);
    EXPECT_EQ(otherRow.mBodyHealth, otherRow.mBodyMaxHealth);
    ASSERT_TRUE(UpdateUntil(squash, [&] { return squash.mState == PLANT_STATE_SQUASH_DONE; }, 6));
    // It rests 8 pixels below the top of the square in the column it landed on. The column is
    // clamped to 0 for a landing left of the lawn.
    EXPECT_EQ(squash.mY, board.GridToPixelY(std::max(0, board.PixelToGridX(squash.mTargetX, squash.mY)), 2) + 8);
    EXPECT_EQ(board.mShakeCountdown, 12);
    EXPECT_EQ(CountSound(SFX_GARGANTUAR_THUMP), 1);
    EXPECT_FALSE(squash.mDead);
    EXPECT_TRUE(UpdateUntil(squash, [&] { return squash.mDead; }, 101));
}

// Starts in the last moment of the fall, with the countdown at 1, so a single update brings the
// landing. Over water the plant dies with a splash instead of thumping and resting.
TEST_F(PlantSquashTest, ASquashLandingInWaterSinksAtOnce)
{
    Board& board = PlayingBoard(true);
    Plant& squash = AddPlant(board, 3, 2, SQUASH);
    // Grid squares are indexed by column, then row; the target at column 4 must be water for the
    // test to mean anything.
    ASSERT_EQ(board.mGridSquares[4][2], GRIDSQUARE_POOL);
    squash.mState = PLANT_STATE_SQUASH_FALL;
    squash.mStateCountdown = 1;
    squash.mTargetX = board.GridToPixelX(4, 2);
    squash.Update();
    EXPECT_TRUE(squash.mDead);
    EXPECT_EQ(app.samples, std::vector<int>{int(SOUND_ZOMBIESPLASH)});
    EXPECT_EQ(CountSound(SFX_GARGANTUAR_THUMP), 0);
}

TEST_F(PlantSquashTest, ATargetRemovedInMidJumpLeavesNothingDangling)
{
    Board& board = PlayingBoard();
    Plant& squash = AddPlant(board, 3, 2, SQUASH);
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, squash.GetPlantAttackRect(0).Right() + 20);
    squash.Update();
    ASSERT_EQ(squash.mState, PLANT_STATE_SQUASH_LOOK);
    // The squash is already leaving the ground, so it has to finish the jump without its target.
    ASSERT_TRUE(UpdateUntil(squash, [&] { return squash.mState == PLANT_STATE_SQUASH_JUMP_UP; }, 100));
    zombie.DieNoLoot();
    board.RemoveDeadObjects();
    // A new zombie takes the freed slot; the squash must not take it for its old target.
    Zombie& newcomer = ZombieAt(board, ZOMBIE, 4, 700);
    EXPECT_TRUE(UpdateUntil(squash, [&] { return squash.mDead; }, 300));
    // Full health shows that the old id was not resolved to the newcomer.
    EXPECT_EQ(newcomer.mBodyHealth, newcomer.mBodyMaxHealth);
}
} // namespace
