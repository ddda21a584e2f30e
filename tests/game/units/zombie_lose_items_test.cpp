#include <gtest/gtest.h>

#include <cstdint>

#include "effects/core/attachment.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

class ZombieLoseItemsTest : public ZombieKindsFixture
{
protected:
    int32_t Group(const Zombie& zombie, const char* track) const { return ZombieFixture::Group(zombie, track); }

    int32_t BalloonPops() const
    {
        int32_t count = 0;
        for (int sample : app.samples)
            count += sample == SOUND_BALLOON_POP ? 1 : 0;
        return count;
    }
};

// Losing the stick, loud or silent, leaves a walker on the ground with the walker's rectangles;
// only the loud loss throws the stick off.
TEST_F(ZombieLoseItemsTest, APogoZombieWithoutItsStickWalks)
{
    Board& board = PlayingBoard();
    for (uint32_t flags : {0u, uint32_t(DAMAGE_SILENT_DROP)})
    {
        SCOPED_TRACE(flags);
        Zombie& pogo = Standing(board, POGO_ZOMBIE);
        ASSERT_TRUE(pogo.mHasObject);
        pogo.mAltitude = 40.0f;
        const int32_t sticksBefore = CountParticles(PARTICLE_ZOMBIE_POGO);
        pogo.LosePogoStick(flags);
        EXPECT_EQ(CountParticles(PARTICLE_ZOMBIE_POGO) - sticksBefore, flags == 0 ? 1 : 0);
        EXPECT_FALSE(pogo.mHasObject);
        EXPECT_EQ(pogo.mPhase, PHASE_NORMAL);
        EXPECT_EQ(pogo.mHeightState, HEIGHT_FALLING);
        EXPECT_EQ(pogo.mHitRect, (Tavo::Rect{36, 17, 42, 115}));
        EXPECT_EQ(pogo.mAttackRect, (Tavo::Rect{20, 17, 50, 115}));
        EXPECT_EQ(pogo.mShieldType, SHIELDTYPE_NONE);
    }
}

// A stick already gone is not lost twice: no second burst, and the state it walks in stays.
TEST_F(ZombieLoseItemsTest, APogoStickIsLostOnce)
{
    Board& board = PlayingBoard();
    Zombie& pogo = Standing(board, POGO_ZOMBIE);
    pogo.LosePogoStick(0);
    pogo.mHeightState = HEIGHT_NORMAL;
    pogo.mPhase = PHASE_NORMAL;
    const int32_t sticks = CountParticles(PARTICLE_ZOMBIE_POGO);
    pogo.LosePogoStick(0);
    EXPECT_EQ(CountParticles(PARTICLE_ZOMBIE_POGO), sticks);
    EXPECT_EQ(pogo.mHeightState, HEIGHT_NORMAL);
}

// A pogo zombie that loses its head on the stick loses the stick with it and falls.
TEST_F(ZombieLoseItemsTest, AHeadlessPogoZombieFallsOffItsStick)
{
    Board& board = PlayingBoard();
    Zombie& pogo = Standing(board, POGO_ZOMBIE);
    pogo.mAltitude = 50.0f;
    pogo.DropHead(0);
    EXPECT_FALSE(pogo.mHasHead);
    EXPECT_FALSE(pogo.mHasObject);
    EXPECT_EQ(pogo.mHeightState, HEIGHT_FALLING);
    EXPECT_EQ(CountParticles(PARTICLE_ZOMBIE_POGO), 1);
    EXPECT_EQ(CountParticles(PARTICLE_ZOMBIE_POGO_HEAD), 1);
}

// Taken underground the pickaxe stops the digger where it is, quiet and without its tunnel; taken
// above ground it only goes from the picture.
TEST_F(ZombieLoseItemsTest, APickaxeTakenUndergroundStopsTheDigger)
{
    Board& board = PlayingBoard(37);
    Zombie& digger = Standing(board, DIGGER_ZOMBIE);
    ASSERT_EQ(digger.mPhase, PHASE_DIGGER_TUNNELING);
    ASSERT_TRUE(digger.mLoopSoundPlaying);
    ASSERT_EQ(CountParticles(PARTICLE_DIGGER_TUNNEL), 1);
    digger.LosePickaxe();
    EXPECT_EQ(digger.mPhase, PHASE_DIGGER_STOPPED);
    EXPECT_EQ(digger.mPhaseCountdown, 200);
    EXPECT_EQ(digger.BodyReanim()->mAnimRate, 0.0f);
    EXPECT_EQ(CountParticles(PARTICLE_DIGGER_TUNNEL), 0);
    EXPECT_TRUE(Stopped(SFX_DIGGER_ZOMBIE));
    EXPECT_FALSE(digger.mHasObject);
    EXPECT_EQ(Group(digger, "Zombie_digger_pickaxe"), kRenderGroupHidden);
    EXPECT_EQ(Group(digger, "Zombie_digger_dirt"), kRenderGroupHidden);

    Zombie& walker = Standing(board, DIGGER_ZOMBIE);
    walker.mPhase = PHASE_DIGGER_WALKING_RIGHT;
    walker.LosePickaxe();
    EXPECT_EQ(walker.mPhase, PHASE_DIGGER_WALKING_RIGHT);
    EXPECT_FALSE(walker.mHasObject);
    EXPECT_EQ(Group(walker, "Zombie_digger_pickaxe"), kRenderGroupHidden);
}

// The pop: a flying balloon bursts with its sound and falls; silent, it falls without a sound and
// keeps its phase; over the pool it is gone at once with its loot.
TEST_F(ZombieLoseItemsTest, APoppedBalloonFallsOrSinks)
{
    struct Case
    {
        const char* mName;
        int32_t mLevel;
        int32_t mRow;
        uint32_t mFlags;
        int32_t mPops;
        int32_t mPhase;
        bool mGone;
    };
    const Case cases[] = {
        {"land", 12, 2, 0, 1, PHASE_BALLOON_POPPING, false},
        {"silent", 12, 2, DAMAGE_SILENT_DROP, 0, PHASE_BALLOON_FLYING, false},
        {"pool row", 23, 2, 0, 1, PHASE_BALLOON_POPPING, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Board& board = PlayingBoard(c.mLevel);
        Zombie& balloon = AddZombie(board, BALLOON_ZOMBIE, c.mRow);
        Place(balloon, 500.0f);
        ASSERT_EQ(balloon.mPhase, PHASE_BALLOON_FLYING);
        const int32_t popsBefore = BalloonPops();
        balloon.PopBalloon(c.mFlags);
        EXPECT_EQ(BalloonPops() - popsBefore, c.mPops);
        EXPECT_EQ(balloon.mPhase, c.mPhase);
        EXPECT_EQ(balloon.mDead, c.mGone);
        EXPECT_EQ(balloon.mDroppedLoot, c.mGone);
        if (!c.mGone)
        {
            EXPECT_EQ(balloon.mHeightState, HEIGHT_FALLING);
        }
        app.KillBoard();
    }
}

// A balloon that already burst makes no second sound when popped again.
TEST_F(ZombieLoseItemsTest, ABurstBalloonPopsQuietly)
{
    Board& board = PlayingBoard();
    Zombie& balloon = Standing(board, BALLOON_ZOMBIE);
    balloon.PopBalloon(0);
    balloon.mPhase = PHASE_BALLOON_WALKING;
    balloon.mHeightState = HEIGHT_NORMAL;
    const int32_t pops = BalloonPops();
    balloon.PopBalloon(0);
    EXPECT_EQ(BalloonPops(), pops);
    EXPECT_EQ(balloon.mPhase, PHASE_BALLOON_WALKING);
}

} // namespace
