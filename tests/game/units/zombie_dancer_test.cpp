#include <gtest/gtest.h>

#include <cstdint>

#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

class ZombieDancerTest : public ZombieKindsFixture
{
protected:
    // A dancer that has summoned once and waits for the beat to summon again.
    Zombie& Waiting(Board& board, float x, int32_t row = 2)
    {
        Zombie& dancer = Standing(board, DANCING_ZOMBIE, x, row);
        dancer.mPhase = PHASE_DANCE_WALK;
        dancer.mSpecialCounter = 1;
        return dancer;
    }

    // The point is over: the dancer calls its backup now.
    static void EndPoint(Zombie& dancer)
    {
        dancer.mPhase = PHASE_DANCER_POINTING;
        dancer.BodyReanim()->mLoopCount = 1;
    }
};

// The summoning waits for step 12 of the beat and for the dancer to be left of x 700; until then
// it stays ready and the dancer dances the beat's step.
TEST_F(ZombieDancerTest, ADancerSummonsOnlyOnBeatTwelveLeftOf700)
{
    struct Case
    {
        int32_t mTicks;
        float mX;
        int32_t mPhase;
    };
    const Case cases[] = {
        {239, 500.0f, PHASE_DANCE_WALK},       {240, 500.0f, PHASE_DANCER_POINTING_AGAIN},
        {259, 699.0f, PHASE_DANCER_POINTING_AGAIN}, {240, 700.0f, PHASE_DANCE_ARMS_UP_1},
        {260, 500.0f, PHASE_DANCE_ARMS_UP_2},  {700, 500.0f, PHASE_DANCER_POINTING_AGAIN},
    };
    Board& board = PlayingBoard(18);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ticks " << c.mTicks << " x " << c.mX);
        board.mRunningTicks = c.mTicks;
        Zombie& dancer = Waiting(board, c.mX);
        dancer.UpdateDancer();
        EXPECT_EQ(dancer.mPhase, c.mPhase);
        // Summoning with every place empty, it waits for the next summoning at once.
        EXPECT_EQ(dancer.mSpecialCounter, c.mPhase == PHASE_DANCER_POINTING_AGAIN ? 100 : 1);
    }
}

// The steps of the dance follow the board's counter, which a saved game keeps: 20 updates a step,
// 23 steps a bar.
TEST_F(ZombieDancerTest, TheDanceFollowsTheBoardsCounter)
{
    struct Case
    {
        int32_t mTicks;
        int32_t mPhase;
    };
    const Case cases[] = {{0, PHASE_DANCE_WALK},        {239, PHASE_DANCE_WALK},     {240, PHASE_DANCE_ARMS_UP_1},
                          {260, PHASE_DANCE_ARMS_UP_2}, {379, PHASE_DANCE_ARMS_UP_2}, {380, PHASE_DANCE_ARMS_UP_3},
                          {459, PHASE_DANCE_ARMS_UP_3}, {460, PHASE_DANCE_WALK},     {700, PHASE_DANCE_ARMS_UP_1}};
    Board& board = PlayingBoard(18);
    Zombie& backup = Standing(board, BACKUP_DANCER, 500.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTicks);
        board.mRunningTicks = c.mTicks;
        backup.UpdateBackupDancer();
        EXPECT_EQ(backup.mPhase, c.mPhase);
        if (c.mPhase == PHASE_DANCE_ARMS_UP_1)
        {
            EXPECT_FLOAT_EQ(backup.BodyReanim()->mAnimTime, 0.6f);
        }
    }
    // A display dancer reads no beat: it only walks.
    Zombie& shown = Standing(board, BACKUP_DANCER, 300.0f);
    shown.mFromWave = kZombieFromWaveDisplay;
    board.mRunningTicks = 300;
    shown.UpdateDanceStep();
    EXPECT_EQ(shown.mPhase, PHASE_DANCE_WALK);
}

// The first summoning calls four backup dancers: above, below, behind and in front, each rising
// from the ground on its leader's side.
TEST_F(ZombieDancerTest, TheSummoningCallsFourBackupDancers)
{
    Board& board = PlayingBoard(18);
    Zombie& dancer = Standing(board, DANCING_ZOMBIE, 500.0f, 2);
    ASSERT_EQ(dancer.mPhase, PHASE_DANCER_MOONWALK);
    dancer.mPhaseCountdown = 0;
    dancer.UpdateDancer();
    ASSERT_EQ(dancer.mPhase, PHASE_DANCER_POINTING);
    dancer.BodyReanim()->mLoopCount = 1;
    dancer.UpdateDancer();
    EXPECT_EQ(dancer.mPhase, PHASE_DANCER_SUMMONED);
    EXPECT_EQ(dancer.mPhaseCountdown, 200);
    EXPECT_TRUE(Played(SFX_DANCER));
    EXPECT_TRUE(Played(SFX_GRAVESTONE_RUMBLE));
    EXPECT_EQ(CountParticles(PARTICLE_DANCER_RISE), 4);
    const int32_t rows[] = {1, 3, 2, 2};
    const float xs[] = {500.0f, 500.0f, 400.0f, 600.0f};
    const uint32_t leaderId = board.mZombies.IdOf(&dancer);
    for (int slot = 0; slot < 4; ++slot)
    {
        SCOPED_TRACE(slot);
        Zombie* backup = board.ZombieFromId(dancer.mFollowerIds[slot]);
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(backup->mZombieType, BACKUP_DANCER);
        EXPECT_EQ(backup->mRow, rows[slot]);
        EXPECT_EQ(backup->mPosX, xs[slot]);
        EXPECT_EQ(backup->mPhase, PHASE_BACKUP_RISING);
        EXPECT_EQ(backup->mAltitude, -200.0f);
        EXPECT_EQ(backup->mPartnerId, leaderId);
        EXPECT_EQ(backup->mFromWave, dancer.mFromWave);
    }
    Zombie& first = *board.ZombieFromId(dancer.mFollowerIds[0]);
    board.mRunningTicks = 0;
    EXPECT_EQ(RunUntil(first, 300, [](const Zombie& z) { return z.mPhase == PHASE_DANCE_WALK; }), 150);
    EXPECT_EQ(first.mAltitude, 0.0f);
}

// No backup dancer rises in the pool or off the ziro, nor when the board holds all the zombies it
// can; the dancer then waits for no summoning it cannot make.
TEST_F(ZombieDancerTest, NoBackupWhereNoneCanRise)
{
    Board& pool = PlayingBoard(23);
    Zombie& dancer = Standing(pool, DANCING_ZOMBIE, 500.0f, 1);
    EndPoint(dancer);
    dancer.UpdateDancer();
    EXPECT_NE(dancer.mFollowerIds[0], 0u);
    EXPECT_EQ(dancer.mFollowerIds[1], 0u);
    EXPECT_NE(dancer.mFollowerIds[2], 0u);
    EXPECT_NE(dancer.mFollowerIds[3], 0u);
    EXPECT_EQ(dancer.mSpecialCounter, 0);
    app.KillBoard();

    Board& full = PlayingBoard(18);
    Zombie& crowded = Standing(full, DANCING_ZOMBIE, 500.0f, 2);
    while (full.mZombies.LiveCount() < Board::kZombieCapacity - 1)
        ASSERT_NE(full.mZombies.Alloc(), nullptr);
    EndPoint(crowded);
    crowded.UpdateDancer();
    EXPECT_EQ(crowded.mPhase, PHASE_DANCER_SUMMONED);
    for (uint32_t id : crowded.mFollowerIds)
        EXPECT_EQ(id, 0u);
    EXPECT_EQ(crowded.mSpecialCounter, 100);
}

// A backup dancer that is gone leaves its place to be filled at the next summoning.
TEST_F(ZombieDancerTest, AGoneBackupIsReplaced)
{
    Board& board = PlayingBoard(18);
    Zombie& dancer = Standing(board, DANCING_ZOMBIE, 500.0f, 2);
    EndPoint(dancer);
    dancer.UpdateDancer();
    const uint32_t first = dancer.mFollowerIds[2];
    board.ZombieFromId(first)->DieNoLoot();
    dancer.mPhase = PHASE_DANCE_WALK;
    dancer.UpdateDancer();
    EXPECT_EQ(dancer.mSpecialCounter, 100);
    EndPoint(dancer);
    dancer.UpdateDancer();
    EXPECT_NE(dancer.mFollowerIds[2], 0u);
    EXPECT_NE(dancer.mFollowerIds[2], first);
    EXPECT_NE(board.ZombieFromId(dancer.mFollowerIds[2]), nullptr);
}

} // namespace
