#include <gtest/gtest.h>

#include <cstdint>

#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

using ZombieDiggerTest = ZombieKindsFixture;

// Tunnelling to the house end it comes up there, stands dizzy a while and then walks back right,
// out of the ziro.
TEST_F(ZombieDiggerTest, ADiggerSurfacesAtTheHouseEndDizzyThenWalksRight)
{
    Board& board = PlayingBoard(37);
    Zombie& digger = Standing(board, DIGGER_ZOMBIE, 30.0f);
    ASSERT_EQ(digger.mPhase, PHASE_DIGGER_TUNNELING);
    ASSERT_GE(RunUntil(digger, 400, [](const Zombie& z) { return z.mPhase == PHASE_DIGGER_SURFACING; }), 0);
    EXPECT_LT(digger.mPosX, 10.0f);
    EXPECT_EQ(CountParticles(PARTICLE_DIGGER_TUNNEL), 0);
    EXPECT_EQ(CountParticles(PARTICLE_DIGGER_RISE), 1);
    EXPECT_EQ(CountReanims(59), 1);
    EXPECT_TRUE(Played(SFX_DIRT_RISE));
    EXPECT_TRUE(Stopped(SFX_DIGGER_ZOMBIE));
    EXPECT_TRUE(digger.IsWalkingBackwards());
    const int rise = RunUntil(digger, 300, [](const Zombie& z) { return z.mPhase == PHASE_DIGGER_DIZZY; });
    EXPECT_EQ(rise, 130);
    EXPECT_EQ(digger.mAltitude, 0.0f);
    ASSERT_GE(RunUntil(digger, 1000, [](const Zombie& z) { return z.mPhase == PHASE_DIGGER_WALKING_RIGHT; }), 0);
    const float x = digger.mPosX;
    Run(digger, 100);
    EXPECT_GT(digger.mPosX, x);
}

// With its pickaxe taken underground it surfaces where it stands after 200 updates, the surprise
// showing on the way, and walks on toward the house.
TEST_F(ZombieDiggerTest, ADiggerWithoutItsPickaxeSurfacesAfter200AndWalksLeft)
{
    Board& board = PlayingBoard(37);
    Zombie& digger = Standing(board, DIGGER_ZOMBIE, 400.0f);
    digger.LosePickaxe();
    const float stoppedAt = digger.mPosX;
    EXPECT_EQ(RunUntil(digger, 400, [](const Zombie& z) { return z.mPhase == PHASE_DIGGER_SURFACING_EMPTY; }), 200);
    EXPECT_EQ(digger.mPosX, stoppedAt);
    EXPECT_EQ(CountReanims(117), 1);
    EXPECT_EQ(digger.mAltitude, -120.0f);
    EXPECT_EQ(RunUntil(digger, 400, [](const Zombie& z) { return z.mPhase == PHASE_DIGGER_WALKING; }), 130);
    EXPECT_EQ(digger.mAltitude, 0.0f);
    EXPECT_FALSE(digger.IsWalkingBackwards());
    Run(digger, 100);
    EXPECT_LT(digger.mPosX, stoppedAt);
}

// The way up overshoots the surface and settles back onto it.
TEST_F(ZombieDiggerTest, TheRiseOvershootsAndSettles)
{
    Board& board = PlayingBoard(37);
    Zombie& digger = Standing(board, DIGGER_ZOMBIE, 400.0f);
    digger.mPhase = PHASE_DIGGER_SURFACING_EMPTY;
    struct Point
    {
        int32_t mCountdown;
        float mAltitude;
    };
    for (const Point& p : {Point{130, -120.0f}, Point{40, 20.0f}, Point{30, 20.0f}, Point{0, 0.0f}})
    {
        SCOPED_TRACE(p.mCountdown);
        digger.mPhaseCountdown = p.mCountdown;
        digger.UpdateDiggerRise(20);
        EXPECT_EQ(digger.mAltitude, p.mAltitude);
    }
}

// The frame counter stands still while the digger comes up and while it stands dizzy, and runs
// while it tunnels or walks.
TEST_F(ZombieDiggerTest, TheFrameCounterStandsWhileTheDiggerSurfacesAndIsDizzy)
{
    struct Case
    {
        int32_t phase;
        bool advances;
    };
    const Case cases[] = {{PHASE_DIGGER_TUNNELING, true},  {PHASE_DIGGER_SURFACING, false},
                          {PHASE_DIGGER_STOPPED, false},   {PHASE_DIGGER_SURFACING_EMPTY, false},
                          {PHASE_DIGGER_DIZZY, false},     {PHASE_DIGGER_WALKING_RIGHT, true}};
    Board& board = PlayingBoard(37);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.phase);
        Zombie& digger = Standing(board, DIGGER_ZOMBIE, 600.0f);
        digger.mPhase = c.phase;
        digger.mPhaseCountdown = 100;
        digger.mAnimTicksPerFrame = 12;
        digger.mAnimFrameCount = 10;
        digger.mAnimCounter = 3;
        digger.Update();
        ASSERT_EQ(digger.mPhase, c.phase);
        EXPECT_EQ(digger.mAnimCounter, c.advances ? 4 : 3);
        digger.DieNoLoot();
    }
}

} // namespace
