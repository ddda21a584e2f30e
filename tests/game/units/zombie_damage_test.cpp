#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/board/board_hash.h"
#include "game/board/render_list.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::ZombieFixture;

class ZombieDamageTest : public ZombieFixture
{
protected:
    // A board in play on an adventure level the player has finished (loot drops on every level).
    Board& PlayingBoard(int32_t level = 12, int32_t finished = 1)
    {
        Board& board = NewAdventureBoard(level, finished);
        BeginPlay();
        return board;
    }

    // A zombie standing well inside the ziro.
    Zombie& Standing(Board& board, int32_t type, int32_t row = 2, float x = 500.0f)
    {
        Zombie& zombie = AddZombie(board, type, row);
        zombie.mPosX = x;
        zombie.mX = int32_t(x);
        return zombie;
    }
};

// The shield takes a straight shot alone; a lobbed shot passes over it to the body; a splash hits
// the shield and, whole, the body too.
TEST_F(ZombieDamageTest, ShotsReachTheScreenDoorByTheirFlags)
{
    struct Shot
    {
        const char* mName;
        int32_t mDamage;
        uint32_t mFlags;
        int32_t mShieldLoss;
        int32_t mBodyLoss;
    };
    const Shot shots[] = {
        {"pea", 20, 0, 20, 0},
        {"cabbage", 40, DAMAGE_SKIP_SHIELD, 0, 40},
        {"melon", 80, DAMAGE_SPLASH, 80, 80},
    };
    Board& board = PlayingBoard();
    for (const Shot& shot : shots)
    {
        SCOPED_TRACE(shot.mName);
        Zombie& zombie = Standing(board, SCREEN_DOOR_ZOMBIE);
        ASSERT_EQ(zombie.mShieldType, SHIELDTYPE_DOOR);
        const int32_t shield = zombie.mShieldHealth;
        const int32_t body = zombie.mBodyHealth;
        zombie.TakeDamage(shot.mDamage, shot.mFlags);
        EXPECT_EQ(shield - zombie.mShieldHealth, shot.mShieldLoss);
        EXPECT_EQ(body - zombie.mBodyHealth, shot.mBodyLoss);
        EXPECT_EQ(zombie.mShieldShakeCountdown, shot.mShieldLoss > 0 && shot.mFlags == 0 ? 12 : 0);
    }
}

// A door emptied by a hit falls: the rest of the hit goes on, the door's tracks go, the bare arms
// come back.
TEST_F(ZombieDamageTest, AnEmptiedDoorFallsAndPassesTheRest)
{
    Board& board = PlayingBoard();
    Zombie& zombie = Standing(board, SCREEN_DOOR_ZOMBIE);
    zombie.mShieldHealth = 10;
    const int32_t body = zombie.mBodyHealth;
    zombie.TakeDamage(30, 0);
    EXPECT_EQ(zombie.mShieldType, SHIELDTYPE_NONE);
    EXPECT_EQ(zombie.mShieldHealth, 0);
    EXPECT_EQ(body - zombie.mBodyHealth, 20);
    EXPECT_EQ(Group(zombie, "anim_screendoor"), kRenderGroupHidden);
    EXPECT_EQ(Group(zombie, "Zombie_outerarm_upper"), kRenderGroupNormal);
}

TEST_F(ZombieDamageTest, AConeEmptiedByALargeHitPassesTheRestToTheBody)
{
    Board& board = PlayingBoard();
    Zombie& zombie = Standing(board, CONEHEAD_ZOMBIE);
    ASSERT_EQ(zombie.mHelmHealth, 370);
    const int32_t body = zombie.mBodyHealth;
    zombie.TakeDamage(400, 0);
    EXPECT_EQ(zombie.mHelmType, HELMTYPE_NONE);
    EXPECT_EQ(body - zombie.mBodyHealth, 30);
    EXPECT_EQ(Group(zombie, "anim_cone"), kRenderGroupHidden);
    EXPECT_EQ(Group(zombie, "anim_hair"), kRenderGroupNormal);
    EXPECT_EQ(zombie.mHitFlashCountdown, 25);
}

// Hits of 10 on a 270 body: the arm goes on the first hit below 180, the head on the first below
// 90, and the loot is dropped with the head, long before the body dies.
TEST_F(ZombieDamageTest, ArmThenHeadFallAsTheBodyWeakens)
{
    Board& board = PlayingBoard();
    Zombie& zombie = Standing(board, ZOMBIE);
    ASSERT_EQ(zombie.mBodyHealth, 270);
    gZombieTypesKilled[ZOMBIE] = false;
    int32_t armAt = -1;
    int32_t headAt = -1;
    while (zombie.mBodyHealth > 0 && !zombie.mDead)
    {
        zombie.TakeDamage(10, DAMAGE_NO_FLASH);
        if (armAt < 0 && !zombie.mHasArm)
            armAt = zombie.mBodyHealth;
        if (headAt < 0 && !zombie.mHasHead)
        {
            headAt = zombie.mBodyHealth;
            EXPECT_TRUE(zombie.mDroppedLoot);
            EXPECT_TRUE(gZombieTypesKilled[ZOMBIE]);
            EXPECT_EQ(zombie.mPhase, PHASE_NORMAL);
        }
    }
    EXPECT_EQ(armAt, 170);
    EXPECT_EQ(headAt, 80);
    EXPECT_EQ(Group(zombie, "Zombie_outerarm_lower"), kRenderGroupHidden);
    EXPECT_EQ(Group(zombie, "anim_head1"), kRenderGroupHidden);
    EXPECT_EQ(zombie.mPhase, PHASE_DYING);
    EXPECT_FALSE(zombie.mDead);
}

// With the silent flag the head and arm go without any sound; the state still changes.
TEST_F(ZombieDamageTest, SilentLossesMakeNoSound)
{
    for (uint32_t flags : {0u, uint32_t(DAMAGE_SILENT_DROP)})
    {
        SCOPED_TRACE(flags);
        Board& board = PlayingBoard();
        Zombie& zombie = Standing(board, ZOMBIE);
        app.sounds.clear();
        zombie.TakeDamage(200, flags);
        EXPECT_FALSE(zombie.mHasArm);
        EXPECT_FALSE(zombie.mHasHead);
        const int pops = int(std::count(app.sounds.begin(), app.sounds.end(), SFX_LIMBS_POP));
        EXPECT_EQ(pops, flags == 0 ? 2 : 0);
    }
}

// An explosion burns what it does not out-damage: below 1800 the zombie is charred at once; at
// 1800 it takes the damage (and, silently hit, leaves no body); larger ones just lose 1800.
TEST_F(ZombieDamageTest, BurnCharsBelowEighteenHundredAndHurtsFromThere)
{
    struct Case
    {
        int32_t mType;
        int32_t mHealth;
        bool mDead;
        int32_t mHealthAfter;
    };
    const Case cases[] = {
        {ZOMBIE, 1799, true, 1799},
        {ZOMBIE, 1800, true, 0},
        {GARGANTUAR, 3000, false, 1200},
    };
    Board& board = PlayingBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mHealth);
        Zombie& zombie = Standing(board, c.mType);
        zombie.mBodyHealth = c.mHealth;
        zombie.mBodyMaxHealth = std::max(c.mHealth, zombie.mBodyMaxHealth);
        zombie.ApplyBurn();
        EXPECT_EQ(zombie.mDead, c.mDead);
        EXPECT_EQ(zombie.mBodyHealth, c.mHealthAfter);
    }
}

// A headless zombie loses 1 (3 for big ones, 10 for the yeti) on about one update in five.
TEST_F(ZombieDamageTest, HeadlessZombiesBleed)
{
    struct Case
    {
        int32_t mType;
        int32_t mMaxHealth;
        int32_t mDrop;
    };
    const Case cases[] = {{ZOMBIE, 270, 1}, {ZOMBIE, 500, 3}, {ZOMBIE_YETI, 400, 10}, {ZOMBIE_YETI, 1350, 3}};
    Board& board = PlayingBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mMaxHealth);
        Zombie& zombie = Standing(board, c.mType);
        zombie.mBodyMaxHealth = c.mMaxHealth;
        zombie.mBodyHealth = 100000;
        zombie.mHasHead = false;
        int bleeds = 0;
        for (int i = 0; i < 1000; ++i)
        {
            const int32_t before = zombie.mBodyHealth;
            zombie.UpdateDecay();
            if (zombie.mBodyHealth != before)
            {
                EXPECT_EQ(before - zombie.mBodyHealth, c.mDrop);
                ++bleeds;
            }
        }
        EXPECT_GT(bleeds, 150);
        EXPECT_LT(bleeds, 250);
        EXPECT_LE(zombie.mHitFlashCountdown, 0);
    }
    Zombie& whole = Standing(board, ZOMBIE);
    for (int i = 0; i < 100; ++i)
        whole.UpdateDecay();
    EXPECT_EQ(whole.mBodyHealth, 270);
}

TEST_F(ZombieDamageTest, ReachDependsOnPhaseAndTargetFlags)
{
    struct Case
    {
        const char* mName;
        int32_t mType;
        int32_t mPhase;
        bool mHypnotised;
        std::vector<uint32_t> mHits;
    };
    constexpr uint32_t kGround = TARGETFLAG_GROUND;
    constexpr uint32_t kFlying = TARGETFLAG_FLYING;
    constexpr uint32_t kSpecial = TARGETFLAG_SPECIAL_PHASES;
    constexpr uint32_t kDying = TARGETFLAG_DYING;
    constexpr uint32_t kUnder = TARGETFLAG_UNDERGROUND;
    constexpr uint32_t kHypno = TARGETFLAG_HYPNOTISED;
    // For each case, the flag sets (of those tried) that reach the zombie.
    const Case cases[] = {
        {"walking", ZOMBIE, PHASE_NORMAL, false, {kGround, kDying | kGround}},
        {"dying", ZOMBIE, PHASE_DYING, false, {kDying | kGround}},
        {"rising", ZOMBIE, PHASE_RISING, false, {kSpecial}},
        {"vaulting", POLE_VAULTING_ZOMBIE, PHASE_POLE_VAULTING, false, {kSpecial}},
        {"flying", BALLOON_ZOMBIE, PHASE_BALLOON_FLYING, false, {kFlying}},
        {"tunnelling", DIGGER_ZOMBIE, PHASE_DIGGER_TUNNELING, false, {kUnder}},
        {"hypnotised", ZOMBIE, PHASE_NORMAL, true, {kHypno | kGround}},
    };
    const uint32_t tried[] = {kGround, kFlying, kSpecial, kUnder, kDying | kGround, kHypno | kGround};
    Board& board = PlayingBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Zombie& zombie = Standing(board, c.mType);
        zombie.mPhase = c.mPhase;
        zombie.mHypnotized = c.mHypnotised;
        for (uint32_t flags : tried)
        {
            SCOPED_TRACE(flags);
            const bool reached = std::find(c.mHits.begin(), c.mHits.end(), flags) != c.mHits.end();
            EXPECT_EQ(zombie.IsHittableBy(flags), reached);
        }
    }
    Zombie& offScreen = Standing(board, ZOMBIE, 2, 850.0f);
    EXPECT_FALSE(offScreen.IsHittableBy(kGround));
}

// The reach of the kinds that hide, hang, ride or wait: each answers only the flags that name its
// situation, and the special phases only the special-phase flag.
TEST_F(ZombieDamageTest, HiddenAndCarriedZombiesAnswerOnlyTheirFlags)
{
    constexpr uint32_t kGround = TARGETFLAG_GROUND;
    constexpr uint32_t kSubmerged = TARGETFLAG_SUBMERGED;
    constexpr uint32_t kSpecial = TARGETFLAG_SPECIAL_PHASES;
    constexpr uint32_t kDying = TARGETFLAG_DYING;
    const uint32_t tried[] = {kGround,  TARGETFLAG_FLYING, kSubmerged, kSpecial, TARGETFLAG_UNDERGROUND,
                              kDying,   kDying | kGround,  TARGETFLAG_HYPNOTISED | kGround};
    struct Case
    {
        std::string mName;
        int32_t mType;
        int32_t mPhase;
        void (*mSetUp)(Zombie&);
        std::vector<uint32_t> mHits;
    };
    const auto none = [](Zombie&) {};
    std::vector<Case> cases = {
        {"snorkel under water", SNORKEL_ZOMBIE, PHASE_SNORKEL_SWIMMING, [](Zombie& z) { z.mInPool = true; },
         {kSubmerged}},
        {"snorkel up to eat", SNORKEL_ZOMBIE, PHASE_SNORKEL_EATING,
         [](Zombie& z) {
             z.mInPool = true;
             z.mIsEating = true;
         },
         {kGround, kDying | kGround}},
        {"bungee diving", BUNGEE_ZOMBIE, PHASE_BUNGEE_DIVING, none, {}},
        {"bungee hanging", BUNGEE_ZOMBIE, PHASE_BUNGEE_HANGING, none, {kGround, kDying | kGround}},
        {"bungee grabbing", BUNGEE_ZOMBIE, PHASE_BUNGEE_GRABBING, none, {kGround, kDying | kGround}},
        {"carried by a bungee", ZOMBIE, PHASE_NORMAL, [](Zombie& z) { z.mHeightState = HEIGHT_HELD_BY_BUNGEE; }, {}},
        {"dying, the dying flag alone", ZOMBIE, PHASE_DYING, none, {kDying | kGround}},
    };
    for (int32_t phase : {PHASE_BOBSLED_CRASHED, PHASE_DIGGER_SURFACING, PHASE_DIGGER_STOPPED,
                          PHASE_DIGGER_SURFACING_EMPTY, PHASE_BACKUP_RISING, PHASE_DOLPHIN_INTO_POOL,
                          PHASE_DOLPHIN_JUMPING, PHASE_SNORKEL_INTO_POOL, PHASE_IMP_FLYING, PHASE_BALLOON_POPPING})
        cases.push_back({"special phase " + std::to_string(phase), ZOMBIE, phase, none, {kSpecial}});
    Board& board = PlayingBoard(30);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Zombie& zombie = Standing(board, c.mType);
        zombie.mPhase = c.mPhase;
        c.mSetUp(zombie);
        for (uint32_t flags : tried)
        {
            SCOPED_TRACE(flags);
            const bool reached = std::find(c.mHits.begin(), c.mHits.end(), flags) != c.mHits.end();
            EXPECT_EQ(zombie.IsHittableBy(flags), reached);
        }
    }
}

// Of a bobsled team only the front is hit, even while the sled is still right of the ziro.
TEST_F(ZombieDamageTest, OnlyTheFrontOfABobsledTeamIsHit)
{
    Board& board = PlayingBoard(30);
    Zombie& leader = Standing(board, ZOMBIE_BOBSLED_TEAM, 1, 850.0f);
    std::vector<Zombie*> riders;
    for (int i = 0; i < 3; ++i)
        riders.push_back(&AddZombie(board, ZOMBIE_BOBSLED_TEAM, 1, 0, &leader));
    ASSERT_EQ(leader.GetBobsledPosition(), 0);
    EXPECT_TRUE(leader.IsHittableBy(TARGETFLAG_GROUND));
    for (const Zombie* rider : riders)
        EXPECT_FALSE(rider->IsHittableBy(TARGETFLAG_GROUND | TARGETFLAG_SPECIAL_PHASES));
}

// Cold: an ice trap freezes a walker, only chills a balloon in flight, and leaves a zombie rising
// from a grave untouched.
TEST_F(ZombieDamageTest, IceTrapFreezesOnlyWhatCanBeFrozen)
{
    Board& board = PlayingBoard();
    Zombie& walker = Standing(board, ZOMBIE);
    walker.ApplyIceTrap();
    EXPECT_GE(walker.mIceTrapCountdown, 400);
    EXPECT_EQ(walker.mChillCountdown, 2000);
    EXPECT_EQ(walker.mBodyHealth, 250);

    Zombie& balloon = Standing(board, BALLOON_ZOMBIE);
    ASSERT_EQ(balloon.mPhase, PHASE_BALLOON_FLYING);
    balloon.ApplyIceTrap();
    EXPECT_EQ(balloon.mIceTrapCountdown, 0);
    EXPECT_EQ(balloon.mChillCountdown, 2000);

    Zombie& rising = Standing(board, ZOMBIE);
    rising.mPhase = PHASE_RISING;
    rising.ApplyIceTrap();
    EXPECT_EQ(rising.mIceTrapCountdown, 0);
    EXPECT_EQ(rising.mChillCountdown, 0);

    walker.RemoveColdEffects();
    EXPECT_EQ(walker.mIceTrapCountdown, 0);
    EXPECT_EQ(walker.mChillCountdown, 0);
}

// A popped balloon falls; over water it is gone at once.
TEST_F(ZombieDamageTest, APoppedBalloonFalls)
{
    Board& board = PlayingBoard();
    Zombie& balloon = Standing(board, BALLOON_ZOMBIE);
    const int32_t body = balloon.mBodyHealth;
    balloon.TakeDamage(30, 0);
    EXPECT_EQ(balloon.mFlyingHealth, 0);
    EXPECT_EQ(balloon.mPhase, PHASE_BALLOON_POPPING);
    EXPECT_EQ(balloon.mHeightState, HEIGHT_FALLING);
    EXPECT_EQ(body - balloon.mBodyHealth, 10);
}

// A silent death removes an ordinary zombie at once; a gargantuar still plays its fall.
TEST_F(ZombieDamageTest, SilentDeathsLeaveNoBodyButTheGargantuars)
{
    Board& board = PlayingBoard();
    Zombie& plain = Standing(board, ZOMBIE);
    plain.TakeDamage(1800, DAMAGE_SPLASH | DAMAGE_SILENT_DROP);
    EXPECT_TRUE(plain.mDead);
    Zombie& giant = Standing(board, GARGANTUAR);
    giant.TakeDamage(giant.mBodyHealth, DAMAGE_SPLASH | DAMAGE_SILENT_DROP);
    EXPECT_FALSE(giant.mDead);
    EXPECT_EQ(giant.mPhase, PHASE_DYING);
}

// A dying zombie plays its death through and fades out, then it is removed.
TEST_F(ZombieDamageTest, DyingZombiesFadeAndGo)
{
    Board& board = PlayingBoard();
    Zombie& zombie = Standing(board, ZOMBIE);
    zombie.TakeDamage(1000, 0);
    ASSERT_EQ(zombie.mPhase, PHASE_DYING);
    int updates = 0;
    while (!zombie.mDead && updates < 2000)
    {
        zombie.Update();
        ++updates;
    }
    EXPECT_TRUE(zombie.mDead);
    EXPECT_GT(updates, 100);
}

// A mowed zombie is carried off on its animation; kinds that cannot be vanish in a puff.
TEST_F(ZombieDamageTest, MowingCarriesOffOrPuffs)
{
    Board& board = PlayingBoard();
    Zombie& plain = Standing(board, ZOMBIE);
    plain.MowDown();
    EXPECT_EQ(plain.mPhase, PHASE_MOWED);
    EXPECT_NE(plain.mMoweredReanimId, 0u);
    EXPECT_FALSE(plain.mDead);
    EXPECT_TRUE(plain.mDroppedLoot);

    Zombie& giant = Standing(board, GARGANTUAR);
    giant.MowDown();
    EXPECT_TRUE(giant.mDead);

    Zombie& rising = Standing(board, ZOMBIE);
    rising.mPhase = PHASE_RISING;
    rising.MowDown();
    EXPECT_TRUE(rising.mDead);
}

// The animation that carries a mowed zombie off is the zombie's own, as its body is: it advances
// once per update (its 40 frames at 8 a second, so 500 updates) and the board draws it only through
// the zombie, never as a picture of its own.
TEST_F(ZombieDamageTest, AMowedZombieGoesAfterItsWholeCarryAndDrawsItOnlyThroughItself)
{
    Board& board = PlayingBoard();
    Zombie& zombie = Standing(board, ZOMBIE);
    const uint32_t zombieId = board.mZombies.IdOf(&zombie);
    zombie.MowDown();
    ASSERT_EQ(zombie.mPhase, PHASE_MOWED);
    const Reanimation* carry = app.mEffectSystem->mReanimationHolder->Find(zombie.mMoweredReanimId);
    ASSERT_NE(carry, nullptr);

    int reanimItems = 0;
    int zombieItems = 0;
    for (const RenderItem& item : board.BuildRenderList())
    {
        reanimItems += item.mKind == RENDER_ITEM_REANIMATION && item.mObject == carry ? 1 : 0;
        zombieItems += item.mKind == RENDER_ITEM_ZOMBIE && item.mObject == &zombie ? 1 : 0;
    }
    EXPECT_EQ(reanimItems, 0) << "no stray picture of the carry";
    EXPECT_EQ(zombieItems, 1);

    int updates = 0;
    while (updates < 2000)
    {
        const Zombie* live = board.mZombies.Find(zombieId);
        if (live == nullptr || live->mDead)
            break;
        Tick();
        ++updates;
    }
    // The end is seen one update after the carry holds, and the zombie leaves the pool the next.
    EXPECT_EQ(updates, 502);
}
// A bungee zombie that goes lets go of a plant it only grabbed; a plant on its way off the ziro goes
// whole, animation and all, and a plant still held after that counts as eaten.
TEST_F(ZombieDamageTest, AGoneBungeeTakesItsPlantWhole)
{
    struct Case
    {
        const char* mName;
        int32_t mPhase;
        int32_t mBungeeState;
        bool mPlantDies;
        int32_t mPlantsLost;
    };
    const Case cases[] = {
        {"grabbed", PHASE_BUNGEE_GRABBING, 1, false, 0},
        {"carried off while grabbing", PHASE_BUNGEE_GRABBING, 2, true, 0},
        {"held while rising", PHASE_BUNGEE_RISING, 2, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Board& board = PlayingBoard();
        Plant* plant = board.AddPlant(3, 2, WALL_NUT, SEED_NONE);
        ASSERT_NE(plant, nullptr);
        Reanimation* body = plant->BodyReanim();
        ASSERT_NE(body, nullptr);
        plant->mBungeeState = c.mBungeeState;
        Zombie& bungee = Standing(board, BUNGEE_ZOMBIE);
        bungee.mPhase = c.mPhase;
        bungee.mGrabbedPlantId = board.mPlants.IdOf(plant);
        const int32_t lost = board.mPlantsLost;
        bungee.DieNoLoot();
        EXPECT_EQ(bungee.mGrabbedPlantId, 0u);
        EXPECT_EQ(plant->mDead, c.mPlantDies);
        EXPECT_EQ(body->mDead, c.mPlantDies);
        EXPECT_EQ(plant->mBungeeState, c.mPlantDies ? c.mBungeeState : 0);
        EXPECT_EQ(board.mPlantsLost - lost, c.mPlantsLost);
    }
}

// A fire that reaches one member of a bobsled team burns the team once: no member is left walking
// and the burning does not go round the team again.
TEST_F(ZombieDamageTest, ABurntBobsledTeamStops)
{
    for (int burnt = 0; burnt < 4; ++burnt)
    {
        SCOPED_TRACE(burnt);
        Board& board = PlayingBoard(30);
        Zombie& leader = AddZombie(board, ZOMBIE_BOBSLED_TEAM, 1);
        std::vector<Zombie*> team{&leader};
        for (int i = 0; i < 3; ++i)
            team.push_back(&AddZombie(board, ZOMBIE_BOBSLED_TEAM, 1, 0, &leader));
        team[size_t(burnt)]->ApplyBurn();
        for (const Zombie* member : team)
            EXPECT_TRUE(member->mDead || member->mPhase == PHASE_BURNT);
        int walking = 0;
        for (const Zombie& zombie : board.mZombies)
            walking += zombie.mDead || zombie.mPhase == PHASE_BURNT ? 0 : 1;
        EXPECT_EQ(walking, 0);
    }
}
} // namespace
