#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

using ZombiePogoTest = ZombieKindsFixture;

// Free of plants it bounces on at its walking pace, its height following each bounce.
TEST_F(ZombiePogoTest, APogoZombieBouncesAlongAtItsPace)
{
    Board& board = PlayingBoard(10);
    Zombie& pogo = Standing(board, POGO_ZOMBIE, 600.0f);
    pogo.mPhaseCountdown = 80;
    float highest = 0.0f;
    for (int i = 0; i < 80; ++i)
    {
        pogo.Update();
        highest = std::max(highest, pogo.mAltitude);
        ASSERT_GE(pogo.mAltitude, 9.0f);
    }
    EXPECT_EQ(pogo.mPhase, PHASE_POGO_BOUNCING);
    EXPECT_EQ(pogo.mPhaseCountdown, 80);
    EXPECT_NEAR(highest, 49.0f, 0.5f);
    EXPECT_FLOAT_EQ(pogo.mSpeed, 0.45f);
    EXPECT_TRUE(Played(SFX_POGO_ZOMBIE));
}

// In front of a plant it bounces once in place, then one high bounce carries it over to land 60
// pixels past the plant's x.
TEST_F(ZombiePogoTest, APogoZombieLandsSixtyPixelsPastThePlant)
{
    Board& board = PlayingBoard(10);
    Plant& plant = PutPlant(board, PEASHOOTER, 4, 2);
    Zombie& pogo = Standing(board, POGO_ZOMBIE, 460.0f);
    ASSERT_GE(RunUntil(pogo, 600, [](const Zombie& z) { return z.mPhase == PHASE_POGO_HIGH_BOUNCE; }), 0);
    const float stoppedAt = pogo.mPosX;
    ASSERT_GE(RunUntil(pogo, 100, [](const Zombie& z) { return z.mPhase == PHASE_POGO_JUMP_OVER; }), 0);
    EXPECT_FLOAT_EQ(pogo.mPosX, stoppedAt);
    ASSERT_GE(RunUntil(pogo, 100, [](const Zombie& z) { return z.mPhase == PHASE_POGO_BOUNCING; }), 0);
    EXPECT_NEAR(pogo.mPosX, float(plant.mX - 60), 1.0f);
    EXPECT_TRUE(pogo.mHasObject);
    EXPECT_FALSE(plant.mDead);
}

// A tall-nut is too tall to clear: it takes the stick at the top of the jump and the zombie walks
// on from there.
TEST_F(ZombiePogoTest, ATallNutTakesThePogoStick)
{
    Board& board = PlayingBoard(10);
    PutPlant(board, TALL_NUT, 4, 2, 4000);
    Zombie& pogo = Standing(board, POGO_ZOMBIE, 460.0f);
    ASSERT_GE(RunUntil(pogo, 800, [](const Zombie& z) { return !z.mHasObject; }), 0);
    EXPECT_EQ(pogo.mPhase, PHASE_NORMAL);
    EXPECT_TRUE(Played(SFX_BONK));
    EXPECT_EQ(CountParticles(PARTICLE_TALL_NUT_BLOCK), 1);
    EXPECT_EQ(CountParticles(PARTICLE_ZOMBIE_POGO), 1);
    ASSERT_GE(RunUntil(pogo, 200, [](const Zombie& z) { return z.mHeightState == HEIGHT_NORMAL; }), 0);
    EXPECT_EQ(pogo.mAltitude, 0.0f);
}

} // namespace
