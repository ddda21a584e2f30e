#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/ziro_mower.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_boss_fixture.h"

namespace
{
using TestSupport::BossFixture;

int CountParticles(int32_t type)
{
    int count = 0;
    for (const ParticleSystem& system : g_effectSystem->mParticleHolder->mParticleSystemPool)
    {
        if (!system.mDead && system.mParticleType == type)
            ++count;
    }
    return count;
}

int CountReanims(int32_t type)
{
    int count = 0;
    for (const Reanimation& reanim : *g_effectSystem->mReanimationHolder)
    {
        if (!reanim.mDead && reanim.mReanimationType == type)
            ++count;
    }
    return count;
}

int CountSound(const std::vector<int32_t>& sounds, int32_t kind)
{
    return int(std::count(sounds.begin(), sounds.end(), kind));
}

// The live zombies of the board other than the boss.
std::vector<Zombie*> Others(Board& board, const Zombie& boss)
{
    std::vector<Zombie*> result;
    for (Zombie& zombie : board.mZombies)
    {
        if (&zombie != &boss && !zombie.mDead)
            result.push_back(&zombie);
    }
    return result;
}

class ZombieBossTest : public BossFixture
{
protected:
    // The ball the boss spits, the head down, fire or ice, just launched in the row.
    Reanimation& LaunchBall(Zombie& boss, int32_t row, bool fire)
    {
        boss.mPhase = PHASE_BOSS_HEAD_BALL;
        boss.mBossBallRow = row;
        boss.mBossBallIsFire = fire;
        boss.BossLaunchBall();
        Reanimation* ball = FindReanimationById(boss.mBossBallReanimId);
        EXPECT_NE(ball, nullptr);
        return *ball;
    }

    // The ball, formed and rolling.
    Reanimation& RollingBall(Zombie& boss, int32_t row, bool fire)
    {
        Reanimation& ball = LaunchBall(boss, row, fire);
        boss.mPhase = PHASE_BOSS_HEAD_AFTER_BALL;
        boss.mPhaseCountdown = 100000;
        EXPECT_TRUE(UpdateUntil(boss, [&] { return ball.CountVisibleFrames("anim_role"); }));
        return ball;
    }
};

TEST_F(ZombieBossTest, SetUp_PartsGoToTheirGroupsAndTheDriverRidesTheHead)
{
    Zombie& boss = StartBossLevel();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_ARRIVING);
    EXPECT_EQ(boss.mBodyHealth, 40000);
    EXPECT_EQ(boss.mSpecialCounter, 500);
    EXPECT_EQ(boss.mBossHeadCountdown, 5000);
    EXPECT_EQ(boss.mBossStompCountdown, -1);
    EXPECT_EQ(boss.mBossBungeeCountdown, -1);
    EXPECT_EQ(BodyClip(boss), "anim_enter");
    const std::map<std::string, int32_t> groups = {
        {"Boss_innerleg_foot", 4}, {"Boss_innerleg_foot2", 4}, {"Boss_outerleg_foot", 5}, {"Boss_body2", 5},
        {"Boss_innerarm", 6},      {"Boss_RV", 6},             {"Boss_head", 0},          {"Boss_jaw", 0}};
    for (const auto& [track, group] : groups)
    {
        SCOPED_TRACE(track);
        EXPECT_EQ(Group(boss, track.c_str()), group);
    }
    const Reanimation* driver = boss.BossDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(DriverClip(boss), "anim_idle");
    EXPECT_EQ(driver->mAnimRate, 18.0f);
    const Reanimation* body = boss.BodyReanim();
    const int32_t head = body->TrackIndexByName("Boss_head2");
    const Attachment* attachment = FindAttachmentById(body->mTrackInstances[head].mAttachmentId);
    ASSERT_NE(attachment, nullptr);
    const AttachedEffect& entry = attachment->mEffectArray[0];
    EXPECT_EQ(entry.mEffectId, boss.mSpecialReanimId);
    EXPECT_TRUE(entry.mDontDrawIfParentHidden);
    EXPECT_EQ(entry.mOffset.m[0][0], 1.2f);
    EXPECT_EQ(entry.mOffset.m[0][2], 28.0f);
    EXPECT_EQ(entry.mOffset.m[1][2], -84.0f);
    EXPECT_EQ(body->mFrameBasePose, 0);
}

// During the intro the machine walks in with thumps and does nothing else; in play it goes idle.
TEST_F(ZombieBossTest, TheEntryThumpsAndPlayGoesIdle)
{
    Zombie& boss = StartBossLevel();
    app.mGameScene = SCENE_LEVEL_INTRO;
    for (int i = 0; i < 150; ++i)
        boss.Update();
    EXPECT_EQ(CountSound(app.sounds, SFX_GARGANTUAR_THUMP), 2);
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_ARRIVING);
    EXPECT_EQ(boss.mSpecialCounter, 500);
    app.mGameScene = SCENE_PLAYING;
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_IDLE);
    EXPECT_EQ(BodyClip(boss), "anim_idle");
    EXPECT_GE(boss.mPhaseCountdown, 100);
    EXPECT_LE(boss.mPhaseCountdown, 200);
}

struct SummonCase
{
    int32_t mAge;
    int32_t mType;
};

class BossSummonTest : public ZombieBossTest, public testing::WithParamInterface<SummonCase>
{
};

// The summon comes at 0.6 of the clip of its row, at x 600, and is tougher the older the boss is.
TEST_P(BossSummonTest, TheSummonedKindFollowsTheBossesAge)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    ReadyToChoose(boss);
    boss.mSpecialCounter = 0;
    boss.Update();
    ASSERT_EQ(boss.mPhase, PHASE_BOSS_SUMMONING);
    EXPECT_EQ(CountSound(app.sounds, SFX_HYDRAULIC_SHORT), 1);
    EXPECT_GE(boss.mSpecialCounter, 450);
    EXPECT_LE(boss.mSpecialCounter, 550);
    EXPECT_EQ(BodyClip(boss), "anim_spawn_" + std::to_string(std::min(boss.mBossVariant + 1, 5)));
    // The age the boss has in the update of the summon.
    ASSERT_TRUE(UpdateUntil(boss, [&] {
        boss.mAge = GetParam().mAge - 1;
        return !Others(board, boss).empty();
    }));
    EXPECT_GT(boss.BodyReanim()->mAnimTime, 0.6f);
    const std::vector<Zombie*> others = Others(board, boss);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0]->mZombieType, GetParam().mType);
    EXPECT_EQ(others[0]->mRow, boss.mBossVariant);
    EXPECT_EQ(others[0]->mFromWave, 0);
    EXPECT_EQ(others[0]->mPosX, 600.0f);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_IDLE; }));
}

INSTANTIATE_TEST_SUITE_P(ByAge, BossSummonTest,
                         testing::Values(SummonCase{100, ZOMBIE}, SummonCase{3499, ZOMBIE},
                                         SummonCase{3500, CONEHEAD_ZOMBIE}, SummonCase{7999, CONEHEAD_ZOMBIE},
                                         SummonCase{8000, BUCKETHEAD_ZOMBIE}, SummonCase{12499, BUCKETHEAD_ZOMBIE}));

// Late summons come from the list; row 0 never gets a gargantuar, another row does.
TEST_F(ZombieBossTest, LateSummonsDrawFromTheListAndSpareRowZeroTheGiant)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    boss.mAge = 20000;
    for (int32_t row : {0, 1})
    {
        SCOPED_TRACE(row);
        std::set<int32_t> kinds;
        boss.mBossVariant = row;
        for (int i = 0; i < 1000; ++i)
        {
            boss.BossAddSummon();
            for (Zombie* summoned : Others(board, boss))
            {
                kinds.insert(summoned->mZombieType);
                summoned->DieNoLoot();
            }
            board.RemoveDeadObjects();
        }
        EXPECT_EQ(kinds.count(GARGANTUAR), row == 0 ? 0u : 1u);
        EXPECT_EQ(kinds.size(), row == 0 ? 11u : 12u);
        EXPECT_EQ(kinds.count(ZOMBIE), 0u);
    }
}

// A summon with no row, or with the pool full, is skipped.
TEST_F(ZombieBossTest, ASummonThatCannotBeAddedIsSkipped)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    boss.mBossVariant = -1;
    boss.BossAddSummon();
    EXPECT_TRUE(Others(board, boss).empty());
    while (board.mZombies.LiveCount() < Board::kZombieCapacity - 1)
        board.mZombies.Alloc();
    boss.mBossVariant = 2;
    const uint32_t before = board.mZombies.LiveCount();
    boss.BossAddSummon();
    EXPECT_EQ(board.mZombies.LiveCount(), before);
}

struct StageCase
{
    const char* mName;
    int32_t mHealth;
    int32_t mStage;
    int32_t mPhase;
};

class BossStageTest : public ZombieBossTest, public testing::WithParamInterface<StageCase>
{
};

// A new damage stage is answered first: below 4/5 the bungees, below 1/2 the RV.
TEST_P(BossStageTest, ANewDamageStageChoosesItsAttack)
{
    Zombie& boss = StartBossLevel();
    ReadyToChoose(boss);
    boss.mBodyHealth = GetParam().mHealth;
    boss.Update();
    EXPECT_EQ(boss.mBossStage, GetParam().mStage);
    EXPECT_EQ(boss.mPhase, GetParam().mPhase);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, BossStageTest,
    testing::Values(StageCase{"whole", 32000, 0, PHASE_BOSS_IDLE}, StageCase{"below4of5", 31999, 1, PHASE_BOSS_BUNGEE_ARM_DOWN},
                    StageCase{"half", 20000, 1, PHASE_BOSS_BUNGEE_ARM_DOWN},
                    StageCase{"belowHalf", 19999, 2, PHASE_BOSS_RV_THROW}),
    [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.mName); });

// Without a plant right of column 4 the stomp waits with its countdown run out, and the choice goes
// on to the next action.
TEST_F(ZombieBossTest, NoPlantRightOfColumnFourNoStomp)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    PutPlant(board, PEASHOOTER, 4, 2);
    PutPlant(board, PEASHOOTER, 7, 5).mSquished = true;
    ReadyToChoose(boss);
    boss.mBossStompCountdown = 0;
    boss.mSpecialCounter = 0;
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_SUMMONING);
    EXPECT_EQ(boss.mBossStompCountdown, 0);
}

// A plant at (6, 2) can be stomped by stomp 1 (rows 1 and 2) or 2 (rows 2 and 3); the foot lands at
// 0.5 or 0.55 of the clip.
TEST_F(ZombieBossTest, APlantRightOfTheMiddleIsStompedAtItsMoment)
{
    std::set<int32_t> variants;
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        app.sounds.clear();
        Plant& plant = PutPlant(board, PEASHOOTER, 6, 2);
        Plant& safe = PutPlant(board, PEASHOOTER, 4, 2);
        ReadyToChoose(boss);
        boss.mBossStompCountdown = 0;
        boss.mSpecialCounter = 0;
        boss.Update();
        ASSERT_EQ(boss.mPhase, PHASE_BOSS_STOMPING);
        variants.insert(boss.mBossVariant);
        EXPECT_EQ(BodyClip(boss), "anim_stomp_" + std::to_string(boss.mBossVariant + 1));
        EXPECT_GE(boss.mBossStompCountdown, 5500);
        EXPECT_LE(boss.mBossStompCountdown, 6500);
        const float moment = boss.mBossVariant <= 1 ? 0.5f : 0.55f;
        // The body's last advance as the update that crushes reads it.
        float from = 0.0f;
        float to = 0.0f;
        ASSERT_TRUE(UpdateUntil(boss, [&] {
            if (!plant.mSquished)
            {
                from = boss.BodyReanim()->mLastFrameTime;
                to = boss.BodyReanim()->mAnimTime;
            }
            return plant.mSquished;
        }));
        EXPECT_LE(from, moment);
        EXPECT_GE(to, moment);
        EXPECT_FALSE(safe.mSquished);
        safe.mDead = true;
        EXPECT_EQ(board.mShakeCountdown, 12);
        EXPECT_EQ(CountSound(app.sounds, SFX_GARGANTUAR_THUMP), 1);
        ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_IDLE; }));
    }
    EXPECT_EQ(variants, (std::set<int32_t>{1, 2}));
}

// The bungees come in row 0, each then aimed at a cell of its column (the bungee's own pick chooses
// the row), and their ids are the boss's followers.
TEST_F(ZombieBossTest, TheBungeeArmLowersThreeBungeesAtAdjacentColumns)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    boss.BossBungeeAttack();
    EXPECT_EQ(BodyClip(boss), "anim_bungee_1_enter");
    EXPECT_GE(CountSound(app.sounds, SFX_BUNGEE_SCREAM), 1);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_BUNGEES_OUT; }));
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const Zombie* bungee = board.ZombieFromId(boss.mFollowerIds[i]);
        ASSERT_NE(bungee, nullptr);
        EXPECT_EQ(bungee->mZombieType, BUNGEE_ZOMBIE);
        EXPECT_TRUE(bungee->mRow >= 0 && bungee->mRow < 5) << bungee->mRow;
        EXPECT_EQ(bungee->mFromWave, 0);
        EXPECT_EQ(bungee->mTargetColumn, boss.mTargetColumn + i);
        EXPECT_EQ(bungee->mAltitude, bungee->mPosY - 30.0f);
    }
    // One rising with its catch ends the wait; a buttered one cannot leave and goes with its loot.
    Zombie* rising = board.ZombieFromId(boss.mFollowerIds[0]);
    Zombie* buttered = board.ZombieFromId(boss.mFollowerIds[1]);
    buttered->mButterCountdown = 100;
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_BUNGEES_OUT);
    rising->mPhase = PHASE_BUNGEE_RISING;
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_BUNGEE_ARM_UP);
    EXPECT_EQ(BodyClip(boss), "anim_bungee_1_leave");
    EXPECT_TRUE(buttered->mDead);
    EXPECT_TRUE(buttered->mDroppedLoot);
    EXPECT_FALSE(rising->mDead);
}

// A run-out bungee countdown throws the RV instead one time in four in the adventure.
TEST_F(ZombieBossTest, ARunOutBungeeCountdownSometimesThrowsTheRV)
{
    Zombie& boss = StartBossLevel();
    int rvs = 0;
    for (int i = 0; i < 400; ++i)
    {
        ReadyToChoose(boss);
        boss.mBossBungeeCountdown = 0;
        boss.BossChooseAction();
        if (boss.mPhase == PHASE_BOSS_RV_THROW)
        {
            ++rvs;
            EXPECT_GE(boss.mBossBungeeCountdown, 4000);
            EXPECT_LE(boss.mBossBungeeCountdown, 5000);
        }
        else
        {
            ASSERT_EQ(boss.mPhase, PHASE_BOSS_BUNGEE_ARM_DOWN);
        }
    }
    EXPECT_GT(rvs, 70);
    EXPECT_LT(rvs, 130);
}

// With 1022 live zombies only one bungee fits; the empty places stay 0 and the arm goes up once
// the one there is gone.
TEST_F(ZombieBossTest, BungeesThatDoNotFitLeaveTheirPlacesEmpty)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    while (board.mZombies.LiveCount() < 1022)
        board.mZombies.Alloc();
    boss.BossBungeeAttack();
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_BUNGEES_OUT; }));
    EXPECT_NE(boss.mFollowerIds[0], 0u);
    EXPECT_EQ(boss.mFollowerIds[1], 0u);
    EXPECT_EQ(boss.mFollowerIds[2], 0u);
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_BUNGEES_OUT);
    board.ZombieFromId(boss.mFollowerIds[0])->DieNoLoot();
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_BUNGEE_ARM_UP);
}

// The RV lands on a block of two rows and three columns.
TEST_F(ZombieBossTest, TheRVCrushesItsBlockAndRestartsTheCountdowns)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    boss.mBossStage = 2;
    boss.BossRVThrow();
    EXPECT_EQ(BodyClip(boss), "anim_RV_1");
    const int32_t row = boss.mBossVariant;
    const int32_t column = boss.mTargetColumn;
    Plant& inside = PutPlant(board, WALL_NUT, column + 2, row + 1);
    Plant& right = PutPlant(board, WALL_NUT, column + 3, row);
    Plant& below = PutPlant(board, WALL_NUT, column, row + 2);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return inside.mSquished; }));
    EXPECT_FALSE(right.mSquished);
    EXPECT_FALSE(below.mSquished);
    EXPECT_EQ(CountSound(app.samples, int(SOUND_RVTHROW)), 1);
    EXPECT_EQ(boss.mSpecialCounter, 500);
    EXPECT_EQ(boss.mBossHeadCountdown, 5000);
    EXPECT_EQ(boss.mBossStompCountdown, 4000);
    EXPECT_EQ(boss.mBossBungeeCountdown, 6500);
}

// Only the lowered head can be hit or chilled.
TEST_F(ZombieBossTest, OnlyTheLoweredHeadIsHittable)
{
    Zombie& boss = StartBossLevel();
    for (int32_t phase = PHASE_BOSS_ARRIVING; phase <= PHASE_BOSS_HEAD_GOING_UP; ++phase)
    {
        SCOPED_TRACE(phase);
        boss.mPhase = phase;
        const bool down = phase >= 87 && phase <= 89;
        EXPECT_EQ(boss.IsHittableBy(TARGETFLAG_GROUND), down);
        EXPECT_EQ(boss.CanBeFrozen(), down);
    }
}

// The head goes down, waits, spits a ball in the glow of its kind, waits again and goes up.
TEST_F(ZombieBossTest, TheHeadComesDownSpitsABallAndGoesUp)
{
    MakeImage(IMAGE_REANIM_ZOMBIE_BOSS_EYEGLOW_BLUE, 4, 4, 0xFF0000FF);
    Zombie& boss = StartBossLevel();
    ReadyToChoose(boss);
    boss.mBossHeadCountdown = 0;
    boss.Update();
    ASSERT_EQ(boss.mPhase, PHASE_BOSS_HEAD_COMING_DOWN);
    EXPECT_EQ(BodyClip(boss), "anim_head_enter");
    EXPECT_GE(boss.mBossHeadCountdown, 4000);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_HEAD_WAITING; }));
    EXPECT_EQ(CountSound(app.sounds, SFX_HYDRAULIC), 1);
    EXPECT_EQ(BodyClip(boss), "anim_head_idle");
    EXPECT_EQ(boss.mPhaseCountdown, 500);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_HEAD_BALL; }));
    EXPECT_EQ(BodyClip(boss), "anim_head_attack_" + std::to_string(std::min(boss.mBossBallRow + 1, 5)));
    EXPECT_EQ(DriverClip(boss), "anim_drive");
    const Reanimation* body = boss.BodyReanim();
    const Tavo::Image* eyes = body->mTrackInstances[body->TrackIndexByName("Boss_eyeglow_red")].mImageOverride;
    EXPECT_EQ(eyes, boss.mBossBallIsFire ? nullptr : IMAGE_REANIM_ZOMBIE_BOSS_EYEGLOW_BLUE);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mBossBallReanimId != 0; }));
    EXPECT_EQ(CountParticles(PARTICLE_ZOMBIE_BOSS_FIREBALL), 1);
    EXPECT_EQ(CountSound(app.sounds, SFX_BOSSBOULDERATTACK), 1);
    EXPECT_EQ(DriverClip(boss), "anim_laugh");
    const Reanimation* ball = FindReanimationById(boss.mBossBallReanimId);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->mReanimationType, boss.mBossBallIsFire ? 84 : 83);
    EXPECT_EQ(ball->mOverlayMatrix.m[0][2], 455.0f);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_HEAD_AFTER_BALL; }));
    EXPECT_EQ(boss.mPhaseCountdown, 300);
    EXPECT_EQ(DriverClip(boss), "anim_idle");
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_HEAD_GOING_UP; }));
    EXPECT_EQ(BodyClip(boss), "anim_head_leave");
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_BOSS_IDLE; }));
}

// While frozen the countdowns and the driver stand; thawed they run again.
TEST_F(ZombieBossTest, FrozenTheCountdownsStop)
{
    Zombie& boss = StartBossLevel();
    boss.mPhase = PHASE_BOSS_HEAD_WAITING;
    boss.mPhaseCountdown = 400;
    boss.ApplyIceTrap();
    ASSERT_GT(boss.mIceTrapCountdown, 0);
    const int32_t summon = boss.mSpecialCounter;
    const int32_t head = boss.mBossHeadCountdown;
    boss.Update();
    EXPECT_EQ(boss.mSpecialCounter, summon);
    EXPECT_EQ(boss.mBossHeadCountdown, head);
    EXPECT_EQ(boss.mPhaseCountdown, 400);
    EXPECT_EQ(boss.BossDriver()->mAnimRate, 0.0f);
    boss.RemoveIceTrap();
    boss.Update();
    EXPECT_EQ(boss.mSpecialCounter, summon - 1);
    EXPECT_EQ(boss.mBossHeadCountdown, head - 1);
    // Still chilled: the driver works slowly.
    EXPECT_EQ(boss.BossDriver()->mAnimRate, 6.0f);
}

// Beaten with the head down, the head leaves with explosions, the others go with their loot, and
// once idle the boss dies.
TEST_F(ZombieBossTest, BeatenWithTheHeadDownItLeavesAtOnce)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    Zombie& other = AddZombie(board, CONEHEAD_ZOMBIE, 3);
    other.mPosX = 500.0f;
    boss.mPhase = PHASE_BOSS_HEAD_WAITING;
    boss.mPhaseCountdown = 400;
    boss.TakeDamage(100000, 0);
    EXPECT_EQ(boss.mBodyHealth, 1);
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_HEAD_GOING_UP);
    EXPECT_EQ(BodyClip(boss), "anim_head_leave");
    EXPECT_EQ(CountParticles(PARTICLE_BOSS_EXPLOSION), 2);
    EXPECT_EQ(CountSound(app.samples, int(SOUND_BOSSEXPLOSION)), 1);
    EXPECT_EQ(CountSound(app.sounds, SFX_GARGANTUDEATH), 1);
    EXPECT_TRUE(other.mDead);
    EXPECT_TRUE(other.mDroppedLoot);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase == PHASE_DYING; }));
    EXPECT_FALSE(boss.mDead);
}

// Beaten while the head is up (the jalapeno's burn reaches it anywhere), it lives to its next idle
// moment.
TEST_F(ZombieBossTest, BeatenWithTheHeadUpItDiesWhenIdle)
{
    Zombie& boss = StartBossLevel();
    boss.BossRVThrow();
    boss.mBodyHealth = 1;
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_RV_THROW);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mPhase != PHASE_BOSS_RV_THROW; }));
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_IDLE);
    boss.Update();
    EXPECT_EQ(boss.mPhase, PHASE_DYING);
}

// The death: thirteen explosions, a last shake, the driver's flag, the award from the right; the
// machine stays.
TEST_F(ZombieBossTest, TheDeathExplodesWavesTheFlagAndThrowsTheAward)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    boss.mPhase = PHASE_BOSS_IDLE;
    boss.mBodyHealth = 1;
    boss.Update();
    ASSERT_EQ(boss.mPhase, PHASE_DYING);
    EXPECT_EQ(BodyClip(boss), "anim_death");
    EXPECT_EQ(DriverClip(boss), "anim_death");
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mDroppedLoot; }));
    EXPECT_EQ(CountSound(app.sounds, SFX_EXPLOSION_B), 14);
    EXPECT_EQ(CountParticles(PARTICLE_BOSS_EXPLOSION), 13);
    EXPECT_EQ(DriverClip(boss), "anim_flag");
    EXPECT_TRUE(board.mStageCleared);
    int awards = 0;
    for (const Coin& coin : board.mCoins)
    {
        if (!coin.mDead && coin.mType == COIN_AWARD_SUNFLOWER_TROPHY)
        {
            ++awards;
            EXPECT_EQ(coin.mMotion, COIN_MOTION_FROM_RIGHT);
        }
    }
    EXPECT_EQ(awards, 1);
    for (int i = 0; i < 300; ++i)
        boss.Update();
    EXPECT_FALSE(boss.mDead);
    EXPECT_EQ(boss.mRemoveCountdown, -1);
    EXPECT_EQ(DriverClip(boss), "anim_flag_loop");
}

// The ice-shroom puts out a fire ball with six flames; an ice ball rolls on.
TEST_F(ZombieBossTest, TheIceShroomEndsFireBallsNotIceBalls)
{
    // The flames of one board outlive it, so the fire ball comes last.
    for (bool fire : {false, true})
    {
        SCOPED_TRACE(fire);
        Zombie& boss = StartBossLevel();
        Board& board = *app.mBoard;
        RollingBall(boss, 2, fire);
        Plant* shroom = board.NewPlant(3, 4, ICE_SHROOM, SEED_NONE);
        ASSERT_NE(shroom, nullptr);
        shroom->DoSpecial();
        EXPECT_EQ(boss.mBossBallReanimId == 0, fire);
        EXPECT_EQ(CountReanims(34), fire ? 6 : 0);
        EXPECT_EQ(CountParticles(PARTICLE_FIREBALL_TRAIL), 0);
    }
}

// The jalapeno's fire melts an ice ball in its row; a fire ball, or another row, is left alone.
TEST_F(ZombieBossTest, TheJalapenoMeltsIceBallsInItsRow)
{
    struct Case
    {
        bool mFire;
        int32_t mRow;
        bool mGone;
    };
    for (const Case& item : {Case{true, 2, false}, Case{false, 3, false}, Case{false, 2, true}})
    {
        SCOPED_TRACE(testing::Message() << item.mFire << " " << item.mRow);
        Zombie& boss = StartBossLevel();
        Board& board = *app.mBoard;
        RollingBall(boss, 2, item.mFire);
        Plant* pepper = board.NewPlant(0, item.mRow, JALAPENO, SEED_NONE);
        ASSERT_NE(pepper, nullptr);
        pepper->DoSpecial();
        EXPECT_EQ(boss.mBossBallReanimId == 0, item.mGone);
        EXPECT_EQ(CountParticles(PARTICLE_ICEBALL_DEATH), item.mGone ? 1 : 0);
    }
}

// The rolling ball flattens the mower of its row instead of setting it off, crushes the cells it
// rolls over (a spikeweed excepted), puffs a trail every tenth update and is gone past -180.
TEST_F(ZombieBossTest, TheRollingBallFlattensMowersAndPlants)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    ZiroMower* mower = board.mZiroMowers.Alloc();
    ZiroMower* otherMower = board.mZiroMowers.Alloc();
    ASSERT_NE(mower, nullptr);
    ASSERT_NE(otherMower, nullptr);
    mower->Init(1);
    otherMower->Init(2);
    Plant& flattened = PutPlant(board, PEASHOOTER, 2, 1);
    Plant& spikes = PutPlant(board, SPIKEWEED, 1, 1);
    Plant& beside = PutPlant(board, PEASHOOTER, 2, 2);
    Reanimation& ball = RollingBall(boss, 1, true);
    EXPECT_EQ(ball.mRenderOrder, 1 * 10000 + 307000);
    const int32_t trailsBefore = CountParticles(PARTICLE_FIREBALL_TRAIL);
    for (int i = 0; i < 100; ++i)
        boss.Update();
    EXPECT_EQ(CountParticles(PARTICLE_FIREBALL_TRAIL) - trailsBefore, 10);
    const float x = ball.mOverlayMatrix.m[0][2];
    const float speed = ball.GetGroundSpeed();
    EXPECT_GT(speed, 0.0f);
    boss.Update();
    EXPECT_FLOAT_EQ(ball.mOverlayMatrix.m[0][2], x - speed);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return flattened.mSquished; }, 1000));
    EXPECT_FALSE(beside.mSquished);
    const int32_t lost = board.mPlantsLost;
    ASSERT_TRUE(UpdateUntil(boss, [&] { return mower->mState == MOWER_SQUISHED; }, 1000));
    EXPECT_FALSE(spikes.mSquished);
    EXPECT_EQ(board.mPlantsLost, lost);
    EXPECT_EQ(mower->mSquishCountdown, 500);
    EXPECT_GE(CountSound(app.sounds, SFX_CHOMP_B), 1);
    const Reanimation* flat = mower->GetReanimation();
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->mOverlayMatrix.m[0][0], 0.85f);
    EXPECT_EQ(flat->mOverlayMatrix.m[1][1], 0.22f);
    EXPECT_NE(otherMower->mState, MOWER_SQUISHED);
    ASSERT_TRUE(UpdateUntil(boss, [&] { return boss.mBossBallReanimId == 0; }, 1000));
    EXPECT_TRUE(ball.mDead);
}

TEST_F(ZombieBossTest, TheBallIsGonePastTheLeftEdge)
{
    Zombie& boss = StartBossLevel();
    Reanimation& ball = RollingBall(boss, 0, false);
    ball.mOverlayMatrix.m[0][2] = -177.5f;
    boss.Update();
    EXPECT_NE(boss.mBossBallReanimId, 0u);
    boss.Update();
    EXPECT_EQ(boss.mBossBallReanimId, 0u);
    EXPECT_TRUE(ball.mDead);
}

// The head smoke: two plumes, a third once nearly beaten, none when off.
TEST_F(ZombieBossTest, TheHeadSmokeHasAThirdPlumeWhenNearlyBeaten)
{
    Zombie& boss = StartBossLevel();
    const Reanimation* body = boss.BodyReanim();
    const auto plumes = [&] {
        const Attachment* attachment =
            FindAttachmentById(body->mTrackInstances[body->TrackIndexByName("Boss_head")].mAttachmentId);
        return attachment == nullptr || attachment->mDead ? 0 : attachment->EntryCount();
    };
    boss.SetBossHeadSmoke(true);
    EXPECT_EQ(plumes(), 2);
    boss.mBodyHealth = boss.mBodyMaxHealth / 10 - 1;
    boss.SetBossHeadSmoke(true);
    EXPECT_EQ(plumes(), 3);
    boss.SetBossHeadSmoke(false);
    EXPECT_EQ(plumes(), 0);
}
// The boss stands in every row: a shot's search through the projectile pass's row index finds its
// lowered head from any row, before a zombie further off, as the search of the whole pool does.
TEST_F(ZombieBossTest, TheRowIndexHoldsTheBossInEveryRow)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    boss.mPhase = PHASE_BOSS_HEAD_WAITING;
    const Tavo::Rect box = boss.GetHitRect();
    for (int32_t row = 0; row < 5; ++row)
    {
        SCOPED_TRACE(row);
        Zombie& other = AddZombie(board, ZOMBIE, row);
        other.mX = box.x + 20;
        other.mPosX = float(other.mX);
        Projectile* shot = board.AddProjectile(box.x + 10, board.GridToPixelY(0, row), 0, row, PROJECTILE_PEA);
        ASSERT_NE(shot, nullptr);
        shot->mDamageFlags = TARGETFLAG_GROUND;
        const Zombie* wholePool = shot->FindZombieTarget();
        board.IndexZombiesByRow();
        const Zombie* indexed = shot->FindZombieTarget();
        board.DropZombieRowIndex();
        EXPECT_EQ(indexed, wholePool);
        EXPECT_EQ(indexed, &boss);
        other.mDead = true;
        shot->mDead = true;
        board.RemoveDeadObjects();
    }
}

} // namespace
