#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

class ZombiePoleVaulterTest : public ZombieKindsFixture
{
protected:
    // A day level in play with a vaulter running at x in the middle row.
    Zombie& Runner(Board& board, float x)
    {
        Zombie& vaulter = Standing(board, POLE_VAULTING_ZOMBIE, x);
        EXPECT_EQ(vaulter.mPhase, PHASE_POLE_RUNNING);
        return vaulter;
    }
};

// Over an ordinary plant the vaulter clears it in one jump and walks on past it without the pole.
TEST_F(ZombiePoleVaulterTest, AVaulterJumpsOverAPlantAndWalksOn)
{
    Board& board = PlayingBoard(10);
    Plant& plant = PutPlant(board, PEASHOOTER, 4, 2);
    Zombie& vaulter = Runner(board, 520.0f);
    ASSERT_GE(RunUntil(vaulter, 400, [](const Zombie& z) { return z.mPhase == PHASE_POLE_VAULTING; }), 0);
    EXPECT_FALSE(vaulter.mHasObject);
    ASSERT_GE(RunUntil(vaulter, 400, [](const Zombie& z) { return z.mPhase == PHASE_POLE_WALKING; }), 0);
    EXPECT_LT(vaulter.mPosX, float(plant.mX - 60));
    EXPECT_EQ(vaulter.mAttackRect, (Tavo::Rect{50, 0, 20, 115}));
    EXPECT_TRUE(Played(SFX_POLEVAULT));
    EXPECT_FALSE(plant.mDead);
}

// A tall-nut stops the jump: the vaulter drops at its front from 30 pixels up.
TEST_F(ZombiePoleVaulterTest, ATallNutDropsTheVaulterFromThirtyPixels)
{
    Board& board = PlayingBoard(10);
    Plant& nut = PutPlant(board, TALL_NUT, 4, 2, 4000);
    Zombie& vaulter = Runner(board, 520.0f);
    const float ground = vaulter.mPosY;
    ASSERT_GE(RunUntil(vaulter, 800, [](const Zombie& z) { return z.mPhase == PHASE_POLE_WALKING; }), 0);
    EXPECT_NEAR(vaulter.mPosX, float(nut.mX), 1.0f);
    EXPECT_EQ(vaulter.mPosY, ground - 30.0f);
    EXPECT_EQ(vaulter.mHeightState, HEIGHT_FALLING);
    EXPECT_TRUE(Played(SFX_BONK));
    EXPECT_EQ(CountParticles(PARTICLE_TALL_NUT_BLOCK), 1);
}

// A ladder against the plant is climbed once; the vaulter neither vaults over that column nor
// climbs it a second time.
TEST_F(ZombiePoleVaulterTest, ALadderIsClimbedOnceAndNeverVaulted)
{
    Board& board = PlayingBoard(10);
    Plant& nut = PutPlant(board, WALL_NUT, 4, 2, 4000);
    AddLadder(board, 4, 2);
    Zombie& vaulter = Runner(board, 520.0f);
    int32_t climbs = 0;
    int32_t previous = vaulter.mHeightState;
    for (int i = 0; i < 3000 && vaulter.mPosX > float(nut.mX - 150); ++i)
    {
        vaulter.Update();
        climbs += vaulter.mHeightState == HEIGHT_CLIMBING_LADDER && previous != HEIGHT_CLIMBING_LADDER ? 1 : 0;
        previous = vaulter.mHeightState;
        ASSERT_NE(vaulter.mPhase, PHASE_POLE_VAULTING);
    }
    EXPECT_EQ(climbs, 1);
    EXPECT_EQ(vaulter.mLastLadderColumn, 4);
    EXPECT_LE(vaulter.mPosX, float(nut.mX - 150));
}

// A body whose animation has no tracks at all cannot time the vault: it ends at once as if it had
// finished, instead of sending the vaulter off at an endless speed.
TEST_F(ZombiePoleVaulterTest, WithAnEmptyBodyTheVaultEndsAtOnce)
{
    WriteReanim(ReanimType(gZombieDefs[POLE_VAULTING_ZOMBIE].mReanimType), {});
    Board& board = PlayingBoard(10);
    PutPlant(board, PEASHOOTER, 4, 2);
    Zombie& vaulter = Runner(board, 520.0f);
    ASSERT_NE(vaulter.BodyReanim(), nullptr);
    float before = vaulter.mPosX;
    ASSERT_GE(RunUntil(vaulter, 400,
                       [&before](const Zombie& z)
                       {
                           if (z.mPhase == PHASE_POLE_RUNNING)
                               before = z.mPosX;
                           return z.mPhase != PHASE_POLE_RUNNING;
                       }),
              0);
    EXPECT_EQ(vaulter.mPhase, PHASE_POLE_WALKING);
    EXPECT_NEAR(vaulter.mPosX, before - 150.0f, 2.0f);
    EXPECT_TRUE(std::isfinite(vaulter.mSpeed));
}

} // namespace
