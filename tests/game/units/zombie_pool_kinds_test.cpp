#include <gtest/gtest.h>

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

class ZombiePoolKindsTest : public ZombieKindsFixture
{
protected:
    static constexpr int32_t kPoolLevel = 23;
    static constexpr int32_t kPoolRow = 2;

    Board& PoolBoard()
    {
        Board& board = PlayingBoard(kPoolLevel);
        EXPECT_EQ(board.mRowTypes[kPoolRow], ROW_POOL);
        return board;
    }
};

// The riders jump into the pool only from the short stretch of land in front of it, and only
// walking toward the house.
TEST_F(ZombiePoolKindsTest, ThePoolKindsJumpInOnlyFromTheStretchBeforeIt)
{
    struct Case
    {
        int32_t mType;
        float mX;
        bool mHypnotised;
        int32_t mPhaseAfter;
    };
    const Case cases[] = {
        {DOLPHIN_RIDER_ZOMBIE, 721.0f, false, PHASE_DOLPHIN_WALKING},
        {DOLPHIN_RIDER_ZOMBIE, 720.0f, false, PHASE_DOLPHIN_INTO_POOL},
        {DOLPHIN_RIDER_ZOMBIE, 701.0f, false, PHASE_DOLPHIN_INTO_POOL},
        {DOLPHIN_RIDER_ZOMBIE, 700.0f, false, PHASE_DOLPHIN_WALKING},
        {DOLPHIN_RIDER_ZOMBIE, 710.0f, true, PHASE_DOLPHIN_WALKING},
        {SNORKEL_ZOMBIE, 721.0f, false, PHASE_SNORKEL_WALKING},
        {SNORKEL_ZOMBIE, 701.0f, false, PHASE_SNORKEL_INTO_POOL},
        {SNORKEL_ZOMBIE, 700.0f, false, PHASE_SNORKEL_WALKING},
        {SNORKEL_ZOMBIE, 710.0f, true, PHASE_SNORKEL_WALKING},
    };
    Board& board = PoolBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.mType << " x " << c.mX << " hypnotised " << c.mHypnotised);
        Zombie& zombie = Standing(board, c.mType, c.mX, kPoolRow);
        zombie.mHypnotized = c.mHypnotised;
        if (c.mType == DOLPHIN_RIDER_ZOMBIE)
            zombie.UpdateDolphinRider();
        else
            zombie.UpdateSnorkel();
        EXPECT_EQ(zombie.mPhase, c.mPhaseAfter);
    }
}

// A dolphin rider dives in, rides the pool and gets back on land at its far end.
TEST_F(ZombiePoolKindsTest, ADolphinRiderRidesThePool)
{
    Board& board = PoolBoard();
    Zombie& rider = Standing(board, DOLPHIN_RIDER_ZOMBIE, 715.0f, kPoolRow);
    ASSERT_GE(RunUntil(rider, 50, [](const Zombie& z) { return z.mPhase == PHASE_DOLPHIN_INTO_POOL; }), 0);
    ASSERT_GE(RunUntil(rider, 400, [](const Zombie& z) { return z.mPhase == PHASE_DOLPHIN_RIDING; }), 0);
    EXPECT_TRUE(rider.mInPool);
    EXPECT_LT(rider.mPosX, 650.0f);
    EXPECT_EQ(rider.mAttackRect, (Tavo::Rect{-29, 0, 70, 115}));
    EXPECT_TRUE(Played(SFX_ZOMBIE_ENTERING_WATER));
    EXPECT_EQ(CountReanims(32), 1);
    Place(rider, 12.0f);
    ASSERT_GE(RunUntil(rider, 100, [](const Zombie& z) { return z.mPhase == PHASE_DOLPHIN_WALKING; }), 0);
    EXPECT_EQ(rider.mHeightState, HEIGHT_OUT_OF_POOL);
}

// A rider hypnotised after its jump wades back out at the pool's far end, past x 680.
TEST_F(ZombiePoolKindsTest, AHypnotisedRiderLeavesThePoolPast680)
{
    Board& board = PoolBoard();
    for (float x : {680.0f, 681.0f})
    {
        SCOPED_TRACE(x);
        Zombie& rider = Standing(board, DOLPHIN_RIDER_ZOMBIE, x, kPoolRow);
        rider.mPhase = PHASE_DOLPHIN_WALKING_IN_POOL;
        rider.mInPool = true;
        rider.mHypnotized = true;
        rider.UpdateDolphinRider();
        EXPECT_EQ(rider.mPhase, x > 680.0f ? PHASE_DOLPHIN_WALKING_WITHOUT_DOLPHIN : PHASE_DOLPHIN_WALKING_IN_POOL);
    }
}

// A riding dolphin jumps the first plant it meets; a tall-nut stops it at its front, 30 pixels up.
TEST_F(ZombiePoolKindsTest, ADolphinJumpsAPlantButNotATallNut)
{
    struct Case
    {
        int32_t mSeed;
        bool mBlocked;
    };
    for (const Case& c : {Case{PEASHOOTER, false}, Case{TALL_NUT, true}})
    {
        SCOPED_TRACE(c.mSeed);
        Board& board = PoolBoard();
        PutPlant(board, LILY_PAD, 4, kPoolRow);
        Plant& plant = PutPlant(board, c.mSeed, 4, kPoolRow, 4000);
        Zombie& rider = Standing(board, DOLPHIN_RIDER_ZOMBIE, 480.0f, kPoolRow);
        rider.mPhase = PHASE_DOLPHIN_RIDING;
        rider.mInPool = true;
        ASSERT_GE(RunUntil(rider, 600, [](const Zombie& z) { return z.mPhase == PHASE_DOLPHIN_JUMPING; }), 0);
        EXPECT_TRUE(Played(SFX_DOLPHIN_BEFORE_JUMPING));
        // The leap rises smoothly, not from the water straight to its top.
        bool midway = false;
        ASSERT_GE(RunUntil(rider, 600,
                           [&midway](const Zombie& z)
                           {
                               midway = midway || (z.mPhase == PHASE_DOLPHIN_JUMPING && z.mAltitude > 0.5f &&
                                                   z.mAltitude < 9.5f);
                               return z.mPhase == PHASE_DOLPHIN_WALKING_IN_POOL;
                           }),
                  0);
        EXPECT_TRUE(midway);
        EXPECT_EQ(rider.mHitRect, (Tavo::Rect{20, 0, 42, 115}));
        if (c.mBlocked)
        {
            EXPECT_NEAR(rider.mPosX, float(plant.mX + 25), 1.0f);
            EXPECT_EQ(rider.mHeightState, HEIGHT_FALLING);
            EXPECT_EQ(CountParticles(PARTICLE_TALL_NUT_BLOCK), 1);
        }
        else
        {
            EXPECT_LT(rider.mPosX, float(plant.mX - 20));
        }
        app.KillBoard();
    }
}

// Under water the snorkel zombie is reached only by what hits submerged targets; up to eat, by
// everything that hits the ground.
TEST_F(ZombiePoolKindsTest, ASwimmingSnorkelIsHitOnlyFromBelow)
{
    Board& board = PoolBoard();
    Zombie& snorkel = Standing(board, SNORKEL_ZOMBIE, 710.0f, kPoolRow);
    // The jump in plays at the pace of the snorkel's walk into the water.
    ASSERT_GE(RunUntil(snorkel, 1000, [](const Zombie& z) { return z.mPhase == PHASE_SNORKEL_SWIMMING; }), 0);
    EXPECT_TRUE(snorkel.mInPool);
    EXPECT_FALSE(snorkel.IsHittableBy(TARGETFLAG_GROUND));
    EXPECT_FALSE(snorkel.IsHittableBy(TARGETFLAG_FLYING));
    EXPECT_TRUE(snorkel.IsHittableBy(TARGETFLAG_SUBMERGED));
    snorkel.mIsEating = true;
    snorkel.UpdateSnorkel();
    EXPECT_EQ(snorkel.mPhase, PHASE_SNORKEL_UP_TO_EAT);
    EXPECT_TRUE(snorkel.IsHittableBy(TARGETFLAG_GROUND));
}

// Going back under after a meal it swims on forward at its own pace.
TEST_F(ZombiePoolKindsTest, ASnorkelGoesBackUnderAndSwimsOn)
{
    Board& board = PoolBoard();
    Zombie& snorkel = Standing(board, SNORKEL_ZOMBIE, 500.0f, kPoolRow);
    snorkel.mPhase = PHASE_SNORKEL_EATING;
    snorkel.mInPool = true;
    snorkel.mIsEating = false;
    snorkel.UpdateSnorkel();
    ASSERT_EQ(snorkel.mPhase, PHASE_SNORKEL_DOWN_FROM_EAT);
    ASSERT_GE(RunUntil(snorkel, 400, [](const Zombie& z) { return z.mPhase == PHASE_SNORKEL_SWIMMING; }), 0);
    EXPECT_FLOAT_EQ(snorkel.mSpeed, 0.3f);
    EXPECT_GT(snorkel.BodyReanim()->mAnimRate, 0.0f);
    const float x = snorkel.mPosX;
    Run(snorkel, 20);
    EXPECT_LT(snorkel.mPosX, x);
}

} // namespace
