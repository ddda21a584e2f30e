/*
 * Takes a mine through its rise and arming, then checks that its light blinks, goes when the plant
 * dies, and quickens as a zombie in the mine's row gets closer. Both tests start from ArmedMine,
 * which hands back an armed plant on the given board.
 */
#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "game/services/sound_effects.h"
#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantPotatoMineTest : public PlantAbilityFixture
{
protected:
    Plant& ArmedMine(Board& board)
    {
        Plant& mine = AddPlant(board, 2, 2, POTATO_MINE);
        // With 1 left on the countdown, the next update starts the rise without the full wait.
        mine.mStateCountdown = 1;
        mine.Update();
        EXPECT_EQ(mine.mState, PLANT_STATE_POTATO_RISING);
        EXPECT_TRUE(UpdateUntil(mine, [&] { return mine.mState == PLANT_STATE_POTATO_ARMED; }));
        return mine;
    }
};

TEST_F(PlantPotatoMineTest, AMineRisesAndArmsWithAGlowingLight)
{
    Board& board = PlayingBoard();
    Plant& mine = ArmedMine(board);
    EXPECT_EQ(CountSound(SFX_DIRT_RISE), 1);
    const Reanimation* light = FindReanimationById(mine.mLightReanimId);
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->mDead);
    EXPECT_EQ(light->mFrameCount, 10);
    EXPECT_EQ(light->mRenderOrder, mine.mRenderOrder + 2);
    EXPECT_GE(mine.mBlinkCountdown, 400);
    EXPECT_LT(mine.mBlinkCountdown, 4400);
    mine.Die();
    light = FindReanimationById(mine.mLightReanimId);
    // The id may still find a light marked dead or find nothing; either outcome passes.
    EXPECT_TRUE(light == nullptr || light->mDead);
}

TEST_F(PlantPotatoMineTest, TheLightBlinksFasterAsAZombieComes)
{
    struct Case
    {
        int32_t mGap;
        int32_t mFrames;
    };
    // The frame count holds at 10 for gaps of 200 and 400 and at 3 for 50 and 10; 125, midway
    // between 50 and 200, gives 7, next to the midpoint 6.5.
    const Case cases[] = {{400, 10}, {200, 10}, {125, 7}, {50, 3}, {10, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mGap);
        Board& board = PlayingBoard();
        Plant& mine = ArmedMine(board);
        ZombieAt(board, ZOMBIE, 2, mine.GetPlantAttackRect(0).Right() + c.mGap);
        // A zombie in the next row does not count.
        ZombieAt(board, ZOMBIE, 3, mine.GetPlantAttackRect(0).Right());
        mine.UpdatePotatoMine();
        ASSERT_FALSE(mine.mDead);
        EXPECT_EQ(FindReanimationById(mine.mLightReanimId)->mFrameCount, c.mFrames);
        app.KillBoard();
    }
}
} // namespace
