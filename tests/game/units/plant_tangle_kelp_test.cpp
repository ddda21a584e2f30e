/*
 * Follows a tangle kelp from its grab on a swimming zombie to the death of both, and checks when
 * it must take nobody. GrabbingKelp builds the pair and spends the single update that makes the
 * grab; the tests then step the kelp by its state countdown or kill it outright.
 */
#include <gtest/gtest.h>

#include "effects/core/attachment.h"
#include "game/services/sound_effects.h"
#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantTangleKelpTest : public PlantAbilityFixture
{
protected:
    // A kelp in the pool with a zombie swimming at it, already grabbed.
    Plant& GrabbingKelp(Board& board, Zombie*& zombie)
    {
        Plant& kelp = AddPlant(board, 5, 2, TANGLE_KELP);
        zombie = &ZombieAt(board, DUCKY_TUBE_ZOMBIE, 2, kelp.mX + 10);
        // Set by hand before the kelp's update, because the zombie itself is not updated here and
        // so cannot enter the water on its own.
        zombie->mInPool = true;
        kelp.Update();
        EXPECT_EQ(kelp.mState, PLANT_STATE_TANGLE_GRAB);
        return kelp;
    }
};

TEST_F(PlantTangleKelpTest, AKelpDragsItsZombieUnderAndTakesItDown)
{
    Board& board = PlayingBoard(true);
    Zombie* zombie = nullptr;
    Plant& kelp = GrabbingKelp(board, zombie);
    EXPECT_EQ(kelp.mTargetZombieId, board.mZombies.IdOf(zombie));
    EXPECT_EQ(CountSound(SFX_FLOOP), 1);
    EXPECT_NE(FindAttachedReanimation(zombie->mAttachmentId), nullptr);
    EXPECT_TRUE(zombie->IsTangleKelpTarget());
    ASSERT_TRUE(UpdateUntil(kelp, [&] { return kelp.mStateCountdown == 50; }, 60));
    EXPECT_EQ(zombie->mHeightState, HEIGHT_DRAGGED_UNDER);
    EXPECT_FALSE(zombie->mIsEating);
    ASSERT_TRUE(UpdateUntil(kelp, [&] { return kelp.mStateCountdown == 20; }, 40));
    EXPECT_EQ(CountSound(SFX_ZOMBIE_ENTERING_WATER), 1);
    EXPECT_FALSE(zombie->mDead);
    ASSERT_TRUE(UpdateUntil(kelp, [&] { return kelp.mDead; }, 21));
    EXPECT_TRUE(zombie->mDead);
}

TEST_F(PlantTangleKelpTest, AShovelledKelpTakesItsZombieButAStaleIdTakesNobody)
{
    for (bool stale : {false, true})
    {
        SCOPED_TRACE(stale);
        Board& board = PlayingBoard(true);
        Zombie* zombie = nullptr;
        Plant& kelp = GrabbingKelp(board, zombie);
        if (stale)
        {
            // The zombie went another way and its slot went to a newcomer.
            zombie->DieNoLoot();
            // The removal must come before the newcomer is added, since it is what frees the slot.
            // The kelp still holds the old id, which must not match the new zombie.
            board.RemoveDeadObjects();
            zombie = &ZombieAt(board, ZOMBIE, 4, 600);
        }
        kelp.Die();
        // Here zombie is the grabbed one in the first pass and the newcomer in the second.
        EXPECT_EQ(zombie->mDead, !stale);
        app.KillBoard();
    }
}

TEST_F(PlantTangleKelpTest, AKelpLeavesZombiesOnLandAlone)
{
    Board& board = PlayingBoard(true);
    Plant& kelp = AddPlant(board, 5, 2, TANGLE_KELP);
    ZombieAt(board, ZOMBIE, 2, kelp.mX + 10);
    kelp.Update();
    EXPECT_EQ(kelp.mState, PLANT_STATE_IDLE);
    EXPECT_EQ(kelp.mTargetZombieId, 0u);
}
} // namespace
