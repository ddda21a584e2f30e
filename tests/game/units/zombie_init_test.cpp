/*
 * Sets up zombies of many kinds on test boards and checks the state that ZombieInitialize leaves:
 * place, health, armour, phase, draw order, sounds and body layers. Most tests walk a table: each
 * row gives a kind and a wave, a zombie is taken from the board's pool and set up, and its fields
 * are compared with the row. The fixture has to write its animation files first, because the layer
 * checks read tracks of the body. Set-up draws random numbers, so tests check a range, seed the
 * generator or copy it to foresee the draw. The later tests remove zombies and check what that
 * releases: sounds, team mates, a held plant.
 */
#include <gtest/gtest.h>

#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/board/board_hash.h"
#include "game/data/resource_globals.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::ZombieFixture;

class ZombieInitTest : public ZombieFixture
{
};

TEST_F(ZombieInitTest, KindsStartAtTheirOwnX)
{
    struct Case
    {
        int32_t type;
        int32_t fromWave;
        // Both ends are allowed values. A kind with a fixed start has low equal to high, as the
        // flag zombie has with 800 and 800.
        float low;
        float high;
    };
    // A ten-wave level: wave 9 is a flag wave, whose zombies start 40 further right unless their
    // kind sets its own x afterwards.
    const Case cases[] = {
        {ZOMBIE, 0, 780, 819},
        {ZOMBIE, 9, 820, 859},
        {ZOMBIE, 19, 820, 859},
        {FLAG_ZOMBIE, 0, 800, 800},
        {FLAG_ZOMBIE, 9, 800, 800},
        {POLE_VAULTING_ZOMBIE, 0, 870, 879},
        {POLE_VAULTING_ZOMBIE, 9, 870, 879},
        {ZOMBONI, 9, 800, 809},
        {CATAPULT_ZOMBIE, 0, 825, 834},
        {GARGANTUAR, 9, 845, 854},
        {TALL_NUT_ZOMBIE, 0, 810, 849},
        {TALL_NUT_ZOMBIE, 9, 850, 889},
        {ZOMBIE, kZombieFromWaveStreet, 780, 819},
    };
    // With the adventure finished once, every tenth wave is a flag wave, so waves 9 and 19 both
    // shift the start. The plain zombie's 780 to 819 becomes 820 to 859, and the tall-nut kind's
    // 810 to 849 becomes 850 to 889.
    Board& board = NewAdventureBoard(20, 1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type << " wave " << test.fromWave);
        // The start x has a random part, so one zombie could land inside the range by luck. Twenty
        // for each row make a wrong base or a wrong spread likely to show.
        for (int i = 0; i < 20; ++i)
        {
            Zombie& zombie = AddZombie(board, test.type, 1, test.fromWave);
            EXPECT_GE(zombie.mPosX, test.low);
            EXPECT_LE(zombie.mPosX, test.high);
            // The whole-number x must follow the exact one, with the fraction cut off.
            EXPECT_EQ(zombie.mX, int32_t(zombie.mPosX));
        }
    }
}

// The flag wave is the last wave of each group, and the group size depends on progress. In a first
// play it is the level's wave count, capped at ten: with 6 waves, 5 % 6 is 5 and the zombie
// shifts, while 9 % 6 is 3 and it does not. With 20 waves the cap gives 10, so wave 9 shifts.
TEST_F(ZombieInitTest, FlagWaveSpacingFollowsTheFirstPlayThrough)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        int32_t numWaves;
        int32_t fromWave;
        bool shifted;
    };
    const Case cases[] = {
        // Level 1 before the adventure was first finished: never.
        {1, 0, 4, 3, false},
        // Other first-play levels: the level's waves, at most ten, make one flag.
        {3, 0, 6, 5, true},
        {3, 0, 6, 9, false},
        {3, 0, 20, 9, true},
        // Once finished, every tenth wave.
        {1, 1, 4, 3, false},
        {1, 1, 4, 9, true},
        // A level without waves has no flag wave, instead of a remainder by zero.
        {3, 0, 0, 5, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << test.level << " wave " << test.fromWave);
        Board& board = NewAdventureBoard(test.level, test.finished);
        // The wave count is overwritten after the board is made and before a zombie is added,
        // because the set-up reads it from the board.
        board.mNumWaves = test.numWaves;
        for (int i = 0; i < 10; ++i)
        {
            const float x = AddZombie(board, ZOMBIE, 1, test.fromWave).mPosX;
            // A plain zombie starts at 819 at most without the shift and at 820 at least with it,
            // so this one limit tells the two apart whatever the random part was.
            EXPECT_EQ(x >= 820.0f, test.shifted) << x;
        }
    }
}

TEST_F(ZombieInitTest, KindsGetTheirHealthAndArmour)
{
    // One figure for each of body, helm and shield serves for both the current and the maximum
    // health, since a new zombie starts undamaged. A type of NONE goes with a health of 0.
    struct Case
    {
        int32_t type;
        int32_t body;
        int32_t helmType;
        int32_t helm;
        int32_t shieldType;
        int32_t shield;
        int32_t flying;
    };
    const Case cases[] = {
        {ZOMBIE, 270, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {CONEHEAD_ZOMBIE, 270, HELMTYPE_TRAFFIC_CONE, 370, SHIELDTYPE_NONE, 0, 0},
        {BUCKETHEAD_ZOMBIE, 270, HELMTYPE_PAIL, 1100, SHIELDTYPE_NONE, 0, 0},
        {POLE_VAULTING_ZOMBIE, 500, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {NEWSPAPER_ZOMBIE, 270, HELMTYPE_NONE, 0, SHIELDTYPE_NEWSPAPER, 150, 0},
        {SCREEN_DOOR_ZOMBIE, 270, HELMTYPE_NONE, 0, SHIELDTYPE_DOOR, 1100, 0},
        {FOOTBALL_ZOMBIE, 270, HELMTYPE_FOOTBALL, 1400, SHIELDTYPE_NONE, 0, 0},
        {DANCING_ZOMBIE, 500, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {ZOMBONI, 1350, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {JACK_IN_THE_BOX_ZOMBIE, 500, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {BALLOON_ZOMBIE, 270, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 20},
        {DIGGER_ZOMBIE, 270, HELMTYPE_DIGGER, 100, SHIELDTYPE_NONE, 0, 0},
        {POGO_ZOMBIE, 500, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {ZOMBIE_YETI, 1350, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {LADDER_ZOMBIE, 500, HELMTYPE_NONE, 0, SHIELDTYPE_LADDER, 500, 0},
        {CATAPULT_ZOMBIE, 850, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {GARGANTUAR, 3000, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {REDEYED_GARGANTUAR, 6000, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {WALL_NUT_ZOMBIE, 270, HELMTYPE_WALLNUT, 1100, SHIELDTYPE_NONE, 0, 0},
        {JALAPENO_ZOMBIE, 500, HELMTYPE_NONE, 0, SHIELDTYPE_NONE, 0, 0},
        {TALL_NUT_ZOMBIE, 270, HELMTYPE_TALLNUT, 2200, SHIELDTYPE_NONE, 0, 0},
        {ZOMBIE_BOBSLED_TEAM, 270, HELMTYPE_BOBSLED, 300, SHIELDTYPE_NONE, 0, 0},
    };
    Board& board = NewAdventureBoard(20, 1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type);
        // The defaults of AddZombie apply here: row 2, wave 0 and no leader. The bobsled row is
        // therefore set up as a leader, not as a rider.
        const Zombie& zombie = AddZombie(board, test.type);
        EXPECT_FALSE(zombie.mDead);
        EXPECT_EQ(zombie.mBodyHealth, test.body);
        EXPECT_EQ(zombie.mBodyMaxHealth, test.body);
        EXPECT_EQ(zombie.mHelmType, test.helmType);
        EXPECT_EQ(zombie.mHelmHealth, test.helm);
        EXPECT_EQ(zombie.mHelmMaxHealth, test.helm);
        EXPECT_EQ(zombie.mShieldType, test.shieldType);
        EXPECT_EQ(zombie.mShieldHealth, test.shield);
        EXPECT_EQ(zombie.mShieldMaxHealth, test.shield);
        EXPECT_EQ(zombie.mFlyingHealth, test.flying);
        EXPECT_TRUE(zombie.mHasHead);
        EXPECT_TRUE(zombie.mHasArm);
    }
}

TEST_F(ZombieInitTest, KindsGetTheirFrameAndPhase)
{
    struct Case
    {
        int32_t type;
        // 0: the speed draw chooses.
        int32_t ticks;
        int32_t frames;
        int32_t phase;
        bool hasObject;
        bool tongue;
        float scale;
        // Width and height are checked against this same number, so a kind that is not square
        // would need a second field.
        int32_t size;
        Tavo::Rect hit;
        Tavo::Rect attack;
        int32_t specialCounter;
        // -1: drawn at random.
        int32_t phaseCountdown;
    };
    // These are the rectangles that several kinds share. A row that spells out its own rectangle
    // is a kind whose set-up replaces the shared one.
    constexpr Tavo::Rect kHit{36, 0, 42, 115};
    constexpr Tavo::Rect kAttack{50, 0, 20, 115};
    constexpr Tavo::Rect kLookAttack{20, 0, 50, 115};
    // Every zombie starts with the tongue asked for; most kinds turn it off.
    const Case cases[] = {
        {ZOMBIE, 0, 12, PHASE_NORMAL, false, true, 1.0f, 120, kHit, kLookAttack, 0, 0},
        {FLAG_ZOMBIE, 0, 12, PHASE_NORMAL, true, true, 1.0f, 120, kHit, kLookAttack, 0, 0},
        {CONEHEAD_ZOMBIE, 0, 12, PHASE_NORMAL, false, true, 1.0f, 120, kHit, kLookAttack, 0, 0},
        {POLE_VAULTING_ZOMBIE, 6, 12, PHASE_POLE_RUNNING, true, false, 1.0f, 120, kHit, {-29, 0, 70, 115}, 0, 0},
        {NEWSPAPER_ZOMBIE, 0, 12, PHASE_NEWSPAPER_READING, false, false, 1.0f, 120, kHit, kLookAttack, 0, 0},
        {FOOTBALL_ZOMBIE, 6, 12, PHASE_NORMAL, false, false, 1.0f, 120, {50, 0, 57, 115}, kAttack, 0, 0},
        {DANCING_ZOMBIE, 0, 12, PHASE_DANCER_MOONWALK, false, false, 0.8f, 120, kHit, kAttack, 0, -1},
        {BACKUP_DANCER, 0, 12, PHASE_DANCE_WALK, false, false, 0.8f, 120, kHit, kAttack, 0, 0},
        {SNORKEL_ZOMBIE, 0, 12, PHASE_SNORKEL_WALKING, false, false, 1.0f, 120, {12, 0, 62, 115}, {-5, 0, 55, 115}, 0, 0},
        {ZOMBONI, 8, 2, PHASE_NORMAL, false, false, 1.0f, 120, {0, -13, 153, 140}, {10, -13, 133, 140}, 0, 0},
        {DOLPHIN_RIDER_ZOMBIE, 6, 12, PHASE_DOLPHIN_WALKING, false, false, 1.0f, 120, kHit, kAttack, 0, 0},
        {JACK_IN_THE_BOX_ZOMBIE, 6, 12, PHASE_JACK_RUNNING, false, true, 1.0f, 120, kHit, kLookAttack, 0, -1},
        {BALLOON_ZOMBIE, 0, 12, PHASE_BALLOON_FLYING, false, false, 1.0f, 120, {36, 30, 42, 115}, {20, 30, 50, 115}, 0, 0},
        {DIGGER_ZOMBIE, 0, 12, PHASE_DIGGER_TUNNELING, true, false, 1.0f, 120, {50, 0, 28, 115}, kAttack, 0, 0},
        {POGO_ZOMBIE, 0, 12, PHASE_POGO_BOUNCING, true, false, 1.0f, 120, kHit, {10, 0, 30, 115}, 0, -1},
        {ZOMBIE_YETI, 0, 12, PHASE_NORMAL, true, true, 1.0f, 120, kHit, kLookAttack, 0, -1},
        {BUNGEE_ZOMBIE, 0, 4, PHASE_BUNGEE_DIVING, false, false, 1.0f, 120, {-20, 22, 110, 94}, {0, 0, 0, 0}, 0, 0},
        {LADDER_ZOMBIE, 0, 12, PHASE_LADDER_CARRYING, false, true, 1.0f, 120, kHit, {10, 0, 50, 115}, 0, 0},
        {CATAPULT_ZOMBIE, 0, 12, PHASE_NORMAL, false, false, 1.0f, 120, {0, -13, 153, 140}, {10, -13, 133, 140}, 20, 0},
        {GARGANTUAR, 8, 24, PHASE_NORMAL, true, false, 1.0f, 180, {-17, -38, 125, 154}, {-30, -38, 89, 154}, 0, 0},
        {IMP, 0, 12, PHASE_NORMAL, false, true, 1.0f, 120, kHit, kAttack, 0, 0},
        {BOSS, 0, 12, PHASE_BOSS_ARRIVING, false, true, 1.0f, 120, {700, 80, 90, 430}, {0, 0, 0, 0}, 500, 0},
        {PEASHOOTER_ZOMBIE, 0, 12, PHASE_NORMAL, false, false, 1.0f, 120, kHit, kLookAttack, 0, 150},
        {SQUASH_ZOMBIE, 0, 12, PHASE_SQUASH_WALKING, false, false, 1.0f, 120, kHit, kLookAttack, 0, 150},
        {TALL_NUT_ZOMBIE, 0, 12, PHASE_NORMAL, false, false, 1.0f, 120, kHit, kLookAttack, 0, 0},
    };
    Board& board = NewAdventureBoard(20, 1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type);
        Zombie* zombie = board.mZombies.Alloc();
        ASSERT_NE(zombie, nullptr);
        // The pool and ZombieInitialize are used directly because AddZombie passes false for the
        // third argument. Passing true lets the table show which kinds keep the tongue and which
        // turn it off.
        zombie->ZombieInitialize(2, test.type, true, nullptr, 0);
        ASSERT_FALSE(zombie->mDead);
        // A 0 in the row skips the check, because the value then comes from a random draw and has
        // no single right answer.
        if (test.ticks != 0)
        {
            EXPECT_EQ(zombie->mAnimTicksPerFrame, test.ticks);
        }
        EXPECT_EQ(zombie->mAnimFrameCount, test.frames);
        EXPECT_EQ(zombie->mPhase, test.phase);
        EXPECT_EQ(zombie->mHasObject, test.hasObject);
        EXPECT_EQ(zombie->mTongueVariant, test.tongue);
        EXPECT_FLOAT_EQ(zombie->mScale, test.scale);
        EXPECT_EQ(zombie->mWidth, test.size);
        EXPECT_EQ(zombie->mHeight, test.size);
        EXPECT_EQ(zombie->mHitRect, test.hit);
        EXPECT_EQ(zombie->mAttackRect, test.attack);
        EXPECT_EQ(zombie->mSpecialCounter, test.specialCounter);
        // A row with -1 is not checked at all. Rows with 0 are, so a kind that should start
        // without a countdown must really have none.
        if (test.phaseCountdown >= 0)
        {
            EXPECT_EQ(zombie->mPhaseCountdown, test.phaseCountdown);
        }
    }
}

// Shrinking quarters the health in whole numbers and halves the scale: 270 / 4 gives 67, with the
// rest dropped, and 1100 / 4 gives 275. Adventure level 25 does the same as the mode of its own,
// while level 24 does not. Street zombies shrink too, and only the display row keeps full size.
TEST_F(ZombieInitTest, LittleTroubleShrinksPlayingZombiesOnly)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        int32_t fromWave;
        int32_t body;
        int32_t helm;
        float scale;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, 25, 0, 67, 275, 0.5f},
        {GAMEMODE_LITTLE_TROUBLE, 1, 0, 67, 275, 0.5f},
        {GAMEMODE_ADVENTURE, 25, kZombieFromWaveStreet, 67, 275, 0.5f},
        {GAMEMODE_ADVENTURE, 25, kZombieFromWaveDisplay, 270, 1100, 1.0f},
        {GAMEMODE_ADVENTURE, 24, 0, 270, 1100, 1.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << test.mode << " wave " << test.fromWave);
        // Progress is set before the board is made, so that the new board belongs to the row's
        // level.
        SetProgress(test.level, 1);
        Board& board = NewBoard(test.mode);
        const Zombie& zombie = AddZombie(board, BUCKETHEAD_ZOMBIE, 1, test.fromWave);
        EXPECT_EQ(zombie.mBodyHealth, test.body);
        EXPECT_EQ(zombie.mBodyMaxHealth, test.body);
        EXPECT_EQ(zombie.mHelmHealth, test.helm);
        EXPECT_EQ(zombie.mScale, test.scale);
    }
}

// Each block makes a board for one mode and checks only what that mode changes against the usual
// set-up of the kind.
TEST_F(ZombieInitTest, SpecialLevelsChangeTheSetUp)
{
    SetProgress(1, 1);
    Board& aquarium = NewBoard(GAMEMODE_FISHCRYPT);
    const Zombie& swimmer = AddZombie(aquarium, ZOMBIE);
    // The swimmer is the exception to starting at full health: it has 200 out of a maximum of 300,
    // so the two fields need separate checks.
    EXPECT_EQ(swimmer.mBodyHealth, 200);
    EXPECT_EQ(swimmer.mBodyMaxHealth, 300);
    EXPECT_EQ(swimmer.mHeightState, HEIGHT_AQUARIUM);
    EXPECT_EQ(swimmer.mPhase, PHASE_AQUARIUM_SWIMMING);
    // This counter is drawn at random, so only its limits can be checked, with both 200 and 400
    // allowed.
    EXPECT_GE(swimmer.mSpecialCounter, 200);
    EXPECT_LE(swimmer.mSpecialCounter, 400);

    Board& vases = NewBoard(GAMEMODE_SPOOKY_POTS_1);
    // On other boards this kind's countdown is drawn at random. Here it is a fixed 10, so it can
    // be compared exactly.
    EXPECT_EQ(AddZombie(vases, JACK_IN_THE_BOX_ZOMBIE).mPhaseCountdown, 10);

    Board& iZombie = NewBoard(GAMEMODE_I_ZOMBIE_1);
    const Zombie& imp = AddZombie(iZombie, IMP);
    EXPECT_EQ(imp.mBodyHealth, 70);
    EXPECT_FLOAT_EQ(imp.mSpeed, 0.9f);

    Board& bowling = NewBoard(GAMEMODE_WALL_NUT_BOWLING);
    // The usual attack rectangle of this kind is {-29, 0, 70, 115}. Here its left edge moves 200
    // further left and its width grows by 200, so the right edge stays put: -29 + 70 and -229 +
    // 270 are both 41.
    EXPECT_EQ(AddZombie(bowling, POLE_VAULTING_ZOMBIE).mAttackRect, (Tavo::Rect{-229, 0, 270, 115}));
}

// The draw order is the row times 10000 plus a base for the layer plus a small offset for the
// kind. In row 3 a plain zombie gets 30000 + 303004 = 333004. The bungee and the boss use other
// bases, and the digger loses its higher offset when it is only on display.
TEST_F(ZombieInitTest, RenderOrderIsRowLayerAndBase)
{
    struct Case
    {
        int32_t type;
        int32_t fromWave;
        int32_t order;
    };
    const Case cases[] = {
        {ZOMBIE, 0, 3 * 10000 + 303004},
        {ZOMBONI, 0, 3 * 10000 + 303008},
        {DANCING_ZOMBIE, 0, 3 * 10000 + 303008},
        {GARGANTUAR, 0, 3 * 10000 + 303008},
        {DIGGER_ZOMBIE, 0, 3 * 10000 + 303007},
        {DIGGER_ZOMBIE, kZombieFromWaveDisplay, 3 * 10000 + 303004},
        {ZOMBIE_BOBSLED_TEAM, 0, 3 * 10000 + 303003},
        {BUNGEE_ZOMBIE, 0, 3 * 10000 + 301007},
        {BOSS, 0, 3 * 10000 + 400004},
    };
    Board& board = NewAdventureBoard(30, 1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type);
        EXPECT_EQ(AddZombie(board, test.type, 3, test.fromWave).mRenderOrder, test.order);
    }
}

TEST_F(ZombieInitTest, BobsledRidersJoinTheirLeader)
{
    Board& board = NewAdventureBoard(30, 1);
    // The leader has to exist first, since each rider is handed it as parent. Its reference is
    // kept while three more zombies are taken from the pool, so the pool must not move its entries
    // when it grows in use.
    Zombie& leader = AddZombie(board, ZOMBIE_BOBSLED_TEAM, 1);
    Zombie* riders[3];
    // The loop variable is a reference to the pointer, so the assignment fills the array itself
    // and not a copy.
    for (Zombie*& rider : riders)
        rider = &AddZombie(board, ZOMBIE_BOBSLED_TEAM, 1, 0, &leader);

    EXPECT_EQ(leader.mPosX, 880.0f);
    // The team pushes at the clip's own rate, not at a walking pace.
    EXPECT_FLOAT_EQ(leader.BodyReanim()->mAnimRate, 30.0f);
    EXPECT_FLOAT_EQ(riders[2]->BodyReanim()->mAnimRate, 30.0f);
    EXPECT_EQ(leader.mAltitude, -10.0f);
    EXPECT_EQ(leader.GetBobsledPosition(), 0);
    const float altitudes[] = {9.0f, -7.0f, 9.0f};
    const int32_t layers[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // The team is linked both ways: the leader keeps its riders' ids in the order they joined,
        // and each rider keeps the leader's id as its partner. Removal relies on these links.
        EXPECT_EQ(leader.mFollowerIds[i], board.mZombies.IdOf(riders[i]));
        EXPECT_EQ(riders[i]->mPartnerId, board.mZombies.IdOf(&leader));
        // Riders line up behind the leader at steps of 50. With the leader at 880 they stand at
        // 930, 980 and 1030.
        EXPECT_EQ(riders[i]->mPosX, 880.0f + 50.0f + 50.0f * float(i));
        EXPECT_EQ(riders[i]->mAltitude, altitudes[i]);
        // Riders take offsets 1, 2 and 0 in row 1, giving 313001, 313002 and 313000. All of them
        // lie below the leader's offset of 3, so the order within the team is fixed.
        EXPECT_EQ(riders[i]->mRenderOrder, 10000 + 303000 + layers[i]);
        EXPECT_EQ(riders[i]->GetBobsledPosition(), i + 1);
        EXPECT_EQ(riders[i]->mPhase, PHASE_BOBSLED_SLIDING);
        EXPECT_FLOAT_EQ(riders[i]->mSpeed, 0.6f);
    }

    // One member's removal takes the whole team.
    riders[1]->DieNoLoot();
    // The call was made on the middle rider, so the removal had to reach the leader through the
    // partner id and then the other riders through the leader's list.
    EXPECT_TRUE(leader.mDead);
    for (Zombie* rider : riders)
        EXPECT_TRUE(rider->mDead);
}

TEST_F(ZombieInitTest, StartSoundsPlayForPlayingZombiesOnly)
{
    struct Case
    {
        int32_t type;
        int32_t fromWave;
        // The whole list is compared, so an extra sound fails the test as much as a missing one.
        // An empty list means that the set-up must stay silent.
        std::vector<int32_t> sounds;
        bool loop;
    };
    const Case cases[] = {
        {DOLPHIN_RIDER_ZOMBIE, 0, {51}, false},
        {BALLOON_ZOMBIE, 0, {60}, false},
        {ZOMBONI, 0, {16}, false},
        {JACK_IN_THE_BOX_ZOMBIE, 0, {14}, true},
        {DIGGER_ZOMBIE, 0, {33}, true},
        {ZOMBONI, kZombieFromWaveDisplay, {}, false},
        {JACK_IN_THE_BOX_ZOMBIE, kZombieFromWaveStreet, {}, false},
        {ZOMBIE, 0, {}, false},
    };
    Board& board = NewAdventureBoard(40, 1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type << " wave " << test.fromWave);
        // The record is emptied for each row, so that only sounds started by this set-up are
        // compared.
        app.sounds.clear();
        Zombie& zombie = AddZombie(board, test.type, 1, test.fromWave);
        EXPECT_EQ(app.sounds, test.sounds);
        EXPECT_EQ(zombie.mLoopSoundPlaying, test.loop);
        // Removing the zombie ends a looping sound before the next row starts. The flag must also
        // be off for kinds that never had a loop.
        zombie.DieNoLoot();
        EXPECT_FALSE(zombie.mLoopSoundPlaying);
        EXPECT_TRUE(zombie.mDead);
    }
}

TEST_F(ZombieInitTest, AnUnknownKindComesBackDead)
{
    Board& board = NewAdventureBoard(5, 1);
    // The values lie just below the valid kinds, just past the last one and far beyond it.
    for (int32_t type : {-1, kNumZombieTypes, 1000})
    {
        SCOPED_TRACE(type);
        Zombie* zombie = board.mZombies.Alloc();
        ASSERT_NE(zombie, nullptr);
        zombie->ZombieInitialize(1, type, false, nullptr, 0);
        EXPECT_TRUE(zombie->mDead);
        // An id of 0 stands for no body, so the set-up must give up before it attaches an
        // animation.
        EXPECT_EQ(zombie->mBodyReanimId, 0u);
    }
}

// The Group helper returns -100 when the body or the track is missing, so a missing track cannot
// pass for a hidden one with -1. The hair shows only where no cone or bucket covers it, and the
// door gets a render group of its own.
TEST_F(ZombieInitTest, BodyLayersShowWhatTheKindWears)
{
    struct Case
    {
        int32_t type;
        int32_t cone;
        int32_t bucket;
        int32_t hair;
        int32_t door;
        int32_t flagHand;
        int32_t tube;
    };
    const Case cases[] = {
        {ZOMBIE, -1, -1, 0, -1, -1, -1},
        {CONEHEAD_ZOMBIE, 0, -1, -1, -1, -1, -1},
        {BUCKETHEAD_ZOMBIE, -1, 0, -1, -1, -1, -1},
        {SCREEN_DOOR_ZOMBIE, -1, -1, 0, kRenderGroupShield, -1, -1},
        {FLAG_ZOMBIE, -1, -1, 0, -1, 0, -1},
        {DUCKY_TUBE_ZOMBIE, -1, -1, 0, -1, -1, 0},
    };
    Board& board = NewAdventureBoard(20, 1);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type);
        const Zombie& zombie = AddZombie(board, test.type, 1);
        ASSERT_NE(zombie.BodyReanim(), nullptr);
        EXPECT_EQ(Group(zombie, "anim_cone"), test.cone);
        EXPECT_EQ(Group(zombie, "anim_bucket"), test.bucket);
        EXPECT_EQ(Group(zombie, "anim_hair"), test.hair);
        EXPECT_EQ(Group(zombie, "anim_screendoor"), test.door);
        EXPECT_EQ(Group(zombie, "Zombie_flaghand"), test.flagHand);
        EXPECT_EQ(Group(zombie, "Zombie_duckytube"), test.tube);
        // The tongue stays hidden even for kinds that may have one, because AddZombie does not ask
        // for it.
        EXPECT_EQ(Group(zombie, "anim_tongue"), kRenderGroupHidden);
        EXPECT_EQ(Group(zombie, "Zombie_mustache"), kRenderGroupHidden);
    }
}

TEST_F(ZombieInitTest, TongueAndHiddenModesChangeTheLook)
{
    Board& board = NewAdventureBoard(20, 1);
    Zombie* zombie = board.mZombies.Alloc();
    zombie->ZombieInitialize(1, ZOMBIE, true, nullptr, 0);
    EXPECT_EQ(Group(*zombie, "anim_tongue"), kRenderGroupNormal);

    // The mode is switched on before the next zombie is added, because the decoration is applied
    // during the set-up.
    board.mHiddenModes[0] = true;
    EXPECT_EQ(Group(AddZombie(board, ZOMBIE, 1), "Zombie_mustache"), kRenderGroupNormal);
    // Display zombies keep the plain face.
    EXPECT_EQ(Group(AddZombie(board, ZOMBIE, 1, kZombieFromWaveDisplay), "Zombie_mustache"), kRenderGroupHidden);
}

TEST_F(ZombieInitTest, PlayingZombiesWalkAndDisplayZombiesIdle)
{
    Board& board = NewAdventureBoard(20, 1);
    const Zombie& walker = AddZombie(board, ZOMBIE, 1);
    int32_t start = 0;
    int32_t count = 0;
    // FindAnimRange fills in both the start and the count. Only the count is compared with the
    // body's frame count.
    walker.BodyReanim()->FindAnimRange("anim_walk", start, count);
    EXPECT_EQ(walker.BodyReanim()->mFrameCount, count);
    EXPECT_TRUE(walker.BodyReanim()->mManualUpdate);
    EXPECT_EQ(walker.BodyReanim()->mLoopType, LOOP_REPEAT);

    const Zombie& shown = AddZombie(board, ZOMBIE, 0, kZombieFromWaveDisplay);
    // The display rate is drawn from 12 to 18. The body must then carry exactly the number stored
    // in the zombie, not a second draw.
    EXPECT_GE(shown.mAnimRate, 12.0f);
    EXPECT_LE(shown.mAnimRate, 18.0f);
    EXPECT_EQ(shown.BodyReanim()->mAnimRate, shown.mAnimRate);
    EXPECT_EQ(shown.mPosY, 0.0f);
}

// The zombies' own state: what the set-up and the body's placement wrote, by value and bits.
uint64_t ZombiesHash(const Board& board)
{
    // The recorded value in the test below depends on exactly these fields, so adding or dropping
    // one here means recording it again.
    StateHash hash;
    for (const Zombie& zombie : board.mZombies)
    {
        hash.Add(zombie.mZombieType);
        hash.Add(zombie.mPhase);
        hash.Add(zombie.mPosX);
        hash.Add(zombie.mPosY);
        hash.Add(zombie.mSpeed);
        hash.Add(zombie.mAltitude);
        hash.Add(zombie.mBodyHealth);
        hash.Add(zombie.mHelmHealth);
        hash.Add(zombie.mShieldHealth);
        hash.Add(zombie.mPhaseCountdown);
        hash.Add(zombie.mGroanCountdown);
        hash.Add(zombie.mRenderOrder);
        hash.Add(zombie.mAnimRate);
        hash.Add(zombie.mScale);
        // A zombie without a body adds only its own fields. With a body, the clip's time and rate
        // and each number of its placement matrix count as well.
        if (const Reanimation* body = zombie.BodyReanim())
        {
            hash.Add(body->mAnimTime);
            hash.Add(body->mAnimRate);
            for (const auto& row : body->mOverlayMatrix.m)
                for (float value : row)
                    hash.Add(value);
        }
    }
    return hash.Value();
}

// Every kind set up on one board and animated for a while gives the recorded state in every build.
TEST_F(ZombieInitTest, SetUpIsTheSameForTheSameSeedInEveryBuild)
{
    constexpr uint64_t kRecorded = 0xfa7fd37a173c834eull;
    auto run = [this]
    {
        Board& board = NewAdventureBoard(35, 1);
        // This level's intro stands its street zombies at once; only the kinds set up here count.
        board.mZombies.FreeAll();
        // The seed is set after the board is made, so draws spent on building the level cannot
        // shift those of the set-up. Both runs thus begin at the same point of the sequence.
        SeedRandom(kSeed);
        for (const ZombieDefinition& kind : gZombieDefs)
        {
            // Rows and waves are spread by the kind's number, with rows 0 to 4 and waves 0 to 11.
            // Kind 21, for example, goes to row 1 in wave 9, which takes in the flag wave shift.
            Zombie& zombie = AddZombie(board, kind.mZombieType, kind.mZombieType % 5, kind.mZombieType % 12);
            for (int i = 0; i < 30; ++i)
                zombie.UpdateReanim();
        }
        return ZombiesHash(board);
    };
    const uint64_t first = run();
    // A failure here means that something carries over from one run to the next. If only the
    // comparison with the recorded value fails, the result repeats but the set-up or the animation
    // has changed.
    EXPECT_EQ(run(), first);
    EXPECT_EQ(first, kRecorded) << std::hex << first;
}
} // namespace

namespace
{
TEST_F(ZombieInitTest, AFreedZombieStopsItsTune)
{
    Board& board = NewAdventureBoard(40, 1);
    Zombie& jack = AddZombie(board, JACK_IN_THE_BOX_ZOMBIE, 1);
    // Without a running loop there would be nothing to stop, so the test ends here if it never
    // started.
    ASSERT_TRUE(jack.mLoopSoundPlaying);
    app.stoppedSounds.clear();
    // The slot is freed directly, without DieNoLoot, so freeing by itself has to stop the loop.
    board.mZombies.Free(&jack);
    EXPECT_EQ(app.stoppedSounds, std::vector<int32_t>{14});
}

TEST_F(ZombieInitTest, RemovalStopsTheKindsSounds)
{
    Board& board = NewAdventureBoard(40, 1);
    Zombie& digger = AddZombie(board, DIGGER_ZOMBIE, 1);
    app.stoppedSounds.clear();
    digger.DieNoLoot();
    EXPECT_EQ(app.stoppedSounds, std::vector<int32_t>{33});
    // Stopped once: a second removal stops nothing more.
    digger.StopZombieSound();
    EXPECT_EQ(app.stoppedSounds, std::vector<int32_t>{33});

    // The dance music stops with the last dancer that still has its head.
    Zombie& first = AddZombie(board, DANCING_ZOMBIE, 1);
    Zombie& second = AddZombie(board, BACKUP_DANCER, 2);
    app.stoppedSounds.clear();
    first.DieNoLoot();
    // The backup dancer still has its head, so the first removal must leave the music on.
    EXPECT_TRUE(app.stoppedSounds.empty());
    second.DieNoLoot();
    EXPECT_EQ(app.stoppedSounds, std::vector<int32_t>{100});
}
} // namespace

namespace
{
TEST_F(ZombieInitTest, ABungeeRemovedLetsGoOfItsLoad)
{
    struct Case
    {
        const char* name;
        int32_t phase;
        // The plant's state before the removal; plantState2 is the state expected after it. A
        // plant still being grabbed goes from 1 back to 0 and lives, while one in state 2 dies and
        // keeps its state.
        int32_t plantState;
        bool plantDead;
        int32_t plantState2;
        // The rise in the board's count of lost plants. Only the rising phase adds one; a plant in
        // state 2 during the grabbing phase dies without being counted.
        int32_t lost;
    };
    const Case cases[] = {
        {"grabbing a plant", PHASE_BUNGEE_GRABBING, 1, false, 0, 0},
        {"carrying a plant off", PHASE_BUNGEE_GRABBING, 2, true, 2, 0},
        {"rising with its catch", PHASE_BUNGEE_RISING, 2, true, 2, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Board& board = NewAdventureBoard(45, 1);
        Zombie& bungee = AddZombie(board, BUNGEE_ZOMBIE, 2);
        Plant* plant = board.mPlants.Alloc();
        ASSERT_NE(plant, nullptr);
        plant->mBungeeState = test.plantState;
        bungee.mGrabbedPlantId = board.mPlants.IdOf(plant);
        // The phase is overwritten after the set-up, which leaves a bungee diving, so that the
        // removal meets the state the row describes.
        bungee.mPhase = test.phase;
        Zombie& carried = AddZombie(board, ZOMBIE, 2);
        bungee.mPartnerId = board.mZombies.IdOf(&carried);
        const int32_t lostBefore = board.mPlantsLost;

        bungee.DieNoLoot();
        // The plant is read after its death, which works because removal marks it dead and the
        // pointer still reaches its slot.
        EXPECT_EQ(plant->mDead, test.plantDead);
        EXPECT_EQ(plant->mBungeeState, test.plantState2);
        EXPECT_EQ(board.mPlantsLost - lostBefore, test.lost);
        EXPECT_EQ(bungee.mGrabbedPlantId, 0u);
        EXPECT_TRUE(carried.mDead);
    }
}
// Each switch of the face decoration draws its look again: the first look is the track's own
// image, so a variant an earlier switch gave does not stay.
TEST_F(ZombieInitTest, TheFaceDecorationsFirstLookIsTheTracksOwnImage)
{
    Board& board = NewAdventureBoard(20, 1);
    MakeImage(IMAGE_REANIM_ZOMBIE_MUSTACHE2, 4, 4, 0xFF202020);
    MakeImage(IMAGE_REANIM_ZOMBIE_MUSTACHE3, 4, 4, 0xFF303030);
    Zombie& zombie = AddZombie(board, ZOMBIE, 1);
    Reanimation* body = zombie.BodyReanim();
    ASSERT_NE(body, nullptr);
    // The index is the number drawn. Look 0 is a null override, which leaves the track its own
    // image.
    const Tavo::Image* const looks[] = {nullptr, IMAGE_REANIM_ZOMBIE_MUSTACHE2, IMAGE_REANIM_ZOMBIE_MUSTACHE3};
    board.mHiddenModes[0] = true;
    bool seen[3] = {};
    for (int i = 0; i < 60 && !(seen[0] && seen[1] && seen[2]); ++i)
    {
        SCOPED_TRACE(i);
        // Every switch starts from a variant, as when the decoration was switched on before.
        body->SetTrackImage("Zombie_mustache", IMAGE_REANIM_ZOMBIE_MUSTACHE3);
        // A copy of the generator foretells the look without using up the real draw. This holds
        // only while ApplyFaceDecorationMode makes a draw from three its first one.
        Tavo::MersenneTwister draw = gRandom;
        const uint32_t look = draw.NextRange(3);
        zombie.ApplyFaceDecorationMode();
        EXPECT_EQ(body->mTrackInstances[body->TrackIndexByName("Zombie_mustache")].mImageOverride, looks[look]);
        EXPECT_EQ(Group(zombie, "Zombie_mustache"), kRenderGroupNormal);
        seen[look] = true;
    }
    // Only look 0 must have come up, since it is the one where the variant set beforehand has to
    // be cleared.
    EXPECT_TRUE(seen[0]);
}

} // namespace
