/*
 * Fires single shots on a board that is in play and checks what they do to zombies, plants, sounds
 * and themselves. A test gets its board from Play, places targets with ZombieAt or PutPlant, and
 * takes a shot from Shoot, whose motion, height or age it may then overwrite. The shot is driven
 * through Update, often by FlyUntilDead, or straight into DoImpact, while the board itself is not
 * ticked, so the targets stand still. Tests that loop over boards kill each one before Play makes
 * the next. The drawing test renders the board into a memory image and reads pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{

// An id that is compared with nothing but itself: SetUp stores it in SOUND_DOOMSHROOM, and the cob
// test counts how often it turns up in app.samples.
constexpr int kDoomSample = 4321;

class ProjectileTest : public TestSupport::ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        // The flames of a fire pea and of its splat.
        WriteReanim(ReanimType(34), {{"anim_idle"}});
        WriteReanim(ReanimType(92), {{"anim_idle"}});
        SOUND_DOOMSHROOM = kDoomSample;
    }

    // Returns a board already in play with an empty sound list, so that Played reports just what
    // the test caused. It leaves app.samples alone, so a test that counts samples over several
    // boards clears them itself. The reference is good until app.KillBoard.
    Board& Play()
    {
        // A day level of plain rows (the fifth is the bowling level, where no plant counts on a cell).
        Board& board = NewAdventureBoard(3, 1);
        BeginPlay();
        app.sounds.clear();
        return board;
    }

    // A shot as a plant fires it: at the cell's top in the row, flying by the motion.
    Projectile& Shoot(Board& board, int32_t type, float x, int32_t row, int32_t motion = PROJECTILE_MOTION_STRAIGHT)
    {
        // AddProjectile takes a whole x, which would turn 796.67 into 796, so the exact start is
        // written to mPosX afterwards. The damage flags cover ground targets; tests of lobbed
        // shots replace them after the call.
        Projectile* shot = board.AddProjectile(int32_t(x), board.GridToPixelY(0, row), 0, row, type);
        EXPECT_NE(shot, nullptr);
        shot->mPosX = x;
        shot->mMotion = motion;
        shot->mDamageFlags = TARGETFLAG_GROUND;
        return *shot;
    }

    // A zombie whose hit box begins at the board x given.
    Zombie& ZombieAt(Board& board, int32_t type, int32_t row, int32_t hitLeft)
    {
        // The hit box lies at an offset from the zombie's own x, so the offset is taken off first:
        // for a box at 400 and an offset of 30, mX would be 370. The float position is set to
        // match, so that the two do not disagree.
        Zombie& zombie = AddZombie(board, type, row);
        zombie.mX = hitLeft - zombie.mHitRect.x;
        zombie.mPosX = float(zombie.mX);
        return zombie;
    }

    // Updates until the shot dies; the updates it took, or -1 when it still flies after the limit.
    static int FlyUntilDead(Projectile& shot, int limit = 400)
    {
        // Only the shot is updated here, which makes the place of a hit depend on its flight
        // alone. The limit keeps a shot that never dies from hanging the test, and the -1 then
        // fails the callers' ASSERT_GT against 0.
        for (int i = 1; i <= limit; ++i)
        {
            shot.Update();
            if (shot.mDead)
                return i;
        }
        return -1;
    }

    // Tells whether the sound was played at least once since the list was last cleared. Where a
    // second playing would be wrong, the tests use std::count instead.
    bool Played(int32_t kind) const
    {
        return std::find(app.sounds.begin(), app.sounds.end(), kind) != app.sounds.end();
    }
};

TEST_F(ProjectileTest, APeaLivesUpToTheRightEdgeAndDiesBeyondItWithoutASplat)
{
    Board& board = Play();
    // The start is one step short of the edge: the first update brings the pea to 800, where it
    // still lives, and the second to 803.33, where it dies.
    Projectile& pea = Shoot(board, PROJECTILE_PEA, 800.0f - 3.33f, 2);
    pea.Update();
    EXPECT_LE(pea.mPosX, 800.0f);
    EXPECT_FALSE(pea.mDead);
    pea.Update();
    EXPECT_TRUE(pea.mDead);
    EXPECT_FALSE(Played(SFX_SPLAT));
}

// FlyUntilDead is given a limit of exactly 75, so the short-range puff must die in the last
// permitted update (75), while the straight one is still flying when the limit ends (-1). Both
// have aged by one per update.
TEST_F(ProjectileTest, APuffOfShortRangeDiesAtAgeSeventyFiveAfterSeventyFiveMoves)
{
    Board& board = Play();
    struct Case
    {
        int32_t motion;
        int expectedUpdates;
    };
    // The scaredy-shroom's puff flies straight and has no range.
    for (const Case& c : {Case{PROJECTILE_MOTION_SHORT_RANGE, 75}, Case{PROJECTILE_MOTION_STRAIGHT, -1}})
    {
        SCOPED_TRACE(c.motion);
        Projectile& puff = Shoot(board, PROJECTILE_PUFF, 100.0f, 1, c.motion);
        const int updates = FlyUntilDead(puff, 75);
        EXPECT_EQ(updates, c.expectedUpdates);
        EXPECT_EQ(puff.mAge, 75);
        // The expected x is built by 75 separate float additions, as the flight does it, because a
        // single 75 × 3.33 could round differently. It comes to about 349.75 and shows that the
        // puff still moves in the update in which it dies.
        float x = 100.0f;
        for (int i = 0; i < 75; ++i)
            x += 3.33f;
        EXPECT_FLOAT_EQ(puff.mPosX, x);
    }
}

TEST_F(ProjectileTest, SidewaysAndFreeShotsFollowTheirVelocity)
{
    Board& board = Play();
    // The threepeater's outer pea: its climb slows by 0.97 an update, and its shadow follows.
    Projectile& side = Shoot(board, PROJECTILE_PEA, 100.0f, 2, PROJECTILE_MOTION_SIDEWAYS);
    // The expected values fix the order within one update: the height moves by the old speed of
    // -3, the speed then shrinks to -2.91, and the shadow moves by that new speed. Swapping the
    // steps would break one of the checks below.
    side.mVelY = -3.0f;
    const float startY = side.mPosY;
    const float startShadow = side.mShadowY;
    side.Update();
    EXPECT_FLOAT_EQ(side.mPosX, 103.33f);
    EXPECT_FLOAT_EQ(side.mPosY, startY - 3.0f);
    EXPECT_FLOAT_EQ(side.mVelY, -3.0f * 0.97f);
    EXPECT_FLOAT_EQ(side.mShadowY, startShadow - 3.0f * 0.97f);

    // A star flying up changes rows as it goes and dies, unsplatted, above y 40.
    Projectile& star = Shoot(board, PROJECTILE_STAR, 300.0f, 3, PROJECTILE_MOTION_FREE);
    star.mVelY = -3.33f;
    int updates = 0;
    // The cap of 200 updates ends the loop if the star never leaves; the check on mDead after the
    // loop then fails.
    while (!star.mDead && updates < 200)
    {
        star.Update();
        ++updates;
        if (!star.mDead)
        {
            // Above the lawn PixelToGridY can give a negative row, and a star there is expected to
            // stay in row 0. The row is checked only while the star lives.
            EXPECT_EQ(star.mRow, std::max(board.PixelToGridY(300, int32_t(star.mPosY)), 0));
        }
    }
    EXPECT_TRUE(star.mDead);
    // Together these two bounds prove that it died in the very update that crossed y 40: it is
    // above the line now, and one step of 3.33 earlier it was not.
    EXPECT_LT(star.mPosY, 40.0f);
    EXPECT_GE(star.mPosY + 3.33f, 40.0f);
    EXPECT_FALSE(Played(SFX_SPLAT));
}

TEST_F(ProjectileTest, APeaHitsTheNearestZombieOfItsRowAndSplatsOnIt)
{
    Board& board = Play();
    // The farther zombie shows that the pea is spent on the first one, and the one in row 3,
    // although nearer in x, that a straight shot looks in its own row.
    Zombie& near = ZombieAt(board, ZOMBIE, 2, 400);
    Zombie& far = ZombieAt(board, ZOMBIE, 2, 500);
    Zombie& otherRow = ZombieAt(board, ZOMBIE, 3, 300);
    Projectile& pea = Shoot(board, PROJECTILE_PEA, 200.0f, 2);
    ASSERT_GT(FlyUntilDead(pea), 0);
    // A plain pea takes 20 from a body of 270.
    EXPECT_EQ(near.mBodyHealth, 250);
    EXPECT_EQ(far.mBodyHealth, 270);
    EXPECT_EQ(otherRow.mBodyHealth, 270);
    // The box reached the zombie's: 15 px behind the pea, 40 px in front, from the header's x of the
    // update before.
    EXPECT_GE(int32_t(pea.mPosX - 3.33f) + 40, 400);
    // From x 200 the 48th step reaches 359.84, whose front at 359 + 40 = 399 is one short. The
    // 49th reaches 363.17, with the front at 403. As that x is not tested until the following
    // update, the pea dies in its 50th, at 366.5.
    EXPECT_LT(int32_t(pea.mPosX - 2 * 3.33f) + 40, 400);
    EXPECT_TRUE(Played(SFX_SPLAT));
    // The splat is attached to the zombie that was hit, so the zombie must now own an attachment
    // with at least one entry.
    const Attachment* attachment = FindAttachmentById(near.mAttachmentId);
    ASSERT_NE(attachment, nullptr);
    EXPECT_GE(attachment->EntryCount(), 1);
}

// A shot that has hit is dead: the ground below it in the same update makes no second splat.
TEST_F(ProjectileTest, AShotThatHitsLowAboveTheGroundSplatsOnce)
{
    Board& board = Play();
    Projectile& pea = Shoot(board, PROJECTILE_PEA, 300.0f, 2);
    // Puts the ground 20 px below the pea, so that the zombie and the ground are both within reach
    // in the single update that follows.
    pea.mShadowY = pea.mPosY + 20.0f;
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, pea.mX + 10);
    pea.Update();
    EXPECT_TRUE(pea.mDead);
    EXPECT_EQ(zombie.mBodyHealth, 250);
    EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), SFX_SPLAT), 1);
}

// The zombie that is hit takes the full 80 and is not counted in the crowd. For 30 others, 80 ×
// 560 / 2340 is 19.1, cut to 19; had the hit one been counted as well, the share would have been
// 18. For two others 2 × 26 = 52 stays under the cap, and each takes the full 26.
TEST_F(ProjectileTest, AMelonSplashIsSharedWithinItsCapByACrowd)
{
    struct Case
    {
        int others;
        int32_t splash;
    };
    // 30 × 26 exceeds the cap of 560: 80 × 560 / (30 × 26 × 3) each. Two share no cap.
    for (const Case& c : {Case{30, 19}, Case{2, 26}})
    {
        SCOPED_TRACE(c.others);
        Board& board = Play();
        Projectile& melon = Shoot(board, PROJECTILE_MELON, 300.0f, 2, PROJECTILE_MOTION_LOBBED);
        melon.mDamageFlags = 13;
        Zombie& hit = ZombieAt(board, ZOMBIE, 2, melon.mX + 30);
        std::vector<Zombie*> others;
        // Spreads the crowd over the melon's row and the rows on either side (1 to 3), with hit
        // boxes from 10 to 39 px right of the melon, all of them within the splash.
        for (int i = 0; i < c.others; ++i)
            others.push_back(&ZombieAt(board, ZOMBIE, 1 + i % 3, melon.mX + 10 + i % 40));
        // The two zombies that must stay unhurt each fail one condition: this one is two rows off,
        // and the next is in the melon's row but its box begins just past the splash.
        Zombie& twoRowsAway = ZombieAt(board, ZOMBIE, 4, melon.mX + 30);
        Zombie& beyond = ZombieAt(board, ZOMBIE, 2, melon.mX + 20 + 60 + 1);
        // The impact is called directly, so the result does not depend on how the melon would have
        // flown.
        melon.DoImpact(&hit);
        EXPECT_EQ(hit.mBodyHealth, 270 - 80);
        for (const Zombie* other : others)
            EXPECT_EQ(other->mBodyHealth, 270 - c.splash);
        EXPECT_EQ(twoRowsAway.mBodyHealth, 270);
        EXPECT_EQ(beyond.mBodyHealth, 270);
        EXPECT_TRUE(melon.mDead);
        EXPECT_TRUE(Played(SFX_MELONIMPACT));
        EXPECT_FALSE(Played(SFX_SPLAT));
        // The shot and the zombies belong to this board and must not be used after this; the next
        // case begins with a new one.
        app.KillBoard();
    }
}

TEST_F(ProjectileTest, AFirePeaBurnsOrdinaryZombiesAroundItButHitsADoorPlainly)
{
    Board& board = Play();
    Projectile& fire = Shoot(board, PROJECTILE_FIREPEA, 300.0f, 2);
    Zombie& hit = ZombieAt(board, ZOMBIE, 2, fire.mX + 5);
    // Gives the zombie a chill to lose, since a fire pea's hit must also end it.
    hit.mChillCountdown = 500;
    std::vector<Zombie*> others;
    // Five neighbours in the same row, 0 to 40 px from the pea. Their share is 1600 / 195 = 8.2,
    // cut to 8; the zombie hit takes the full 40 and is again left out of the count.
    for (int i = 0; i < 5; ++i)
        others.push_back(&ZombieAt(board, ZOMBIE, 2, fire.mX + 10 * i));
    Zombie& outOfReach = ZombieAt(board, ZOMBIE, 2, fire.mX + 101 + 50);
    // It stands right at the pea's x but one row up: unlike the melon's, this splash keeps to its
    // own row.
    Zombie& otherRow = ZombieAt(board, ZOMBIE, 1, fire.mX);
    fire.DoImpact(&hit);
    // 5 × 13 exceeds the cap of 40: 40 × 40 / (5 × 13 × 3) each.
    EXPECT_EQ(hit.mBodyHealth, 270 - 40);
    EXPECT_EQ(hit.mChillCountdown, 0);
    for (const Zombie* other : others)
        EXPECT_EQ(other->mBodyHealth, 270 - 8);
    EXPECT_EQ(outOfReach.mBodyHealth, 270);
    EXPECT_EQ(otherRow.mBodyHealth, 270);
    EXPECT_TRUE(Played(SFX_IGNITE));
    EXPECT_FALSE(Played(SFX_SPLAT));

    // Without this the ignition of the first pea would still be in the list and the check that the
    // second one does not ignite would fail.
    app.sounds.clear();
    Projectile& second = Shoot(board, PROJECTILE_FIREPEA, 300.0f, 3);
    Zombie& door = ZombieAt(board, SCREEN_DOOR_ZOMBIE, 3, second.mX + 5);
    Zombie& behind = ZombieAt(board, ZOMBIE, 3, second.mX + 20);
    const int32_t shield = door.mShieldHealth;
    second.DoImpact(&door);
    // The door's shield takes all 40, the body behind it nothing, and there is no splash: the
    // zombie 15 px further on keeps its full health.
    EXPECT_EQ(door.mShieldHealth, shield - 40);
    EXPECT_EQ(door.mBodyHealth, 270);
    EXPECT_EQ(behind.mBodyHealth, 270);
    EXPECT_FALSE(Played(SFX_IGNITE));
    EXPECT_TRUE(Played(SFX_SPLAT));
}

TEST_F(ProjectileTest, HighGroundStopsPeasFromBelowAndNotFromAbove)
{
    struct Case
    {
        bool firedFromHighGround;
        int32_t health;
    };
    for (const Case& c : {Case{false, 270}, Case{true, 250}})
    {
        SCOPED_TRACE(c.firedFromHighGround);
        Board& board = Play();
        board.mGridSquares[5][2] = GRIDSQUARE_HIGH_GROUND;
        const int32_t cellX = board.GridToPixelX(5, 2);
        // Placed by its own x and not through ZombieAt, because here its standing on the raised
        // cell matters. The assertion below guards that premise; without it the first case could
        // pass or fail for the wrong reason.
        Zombie& zombie = AddZombie(board, ZOMBIE, 2);
        zombie.mX = cellX - 60;
        zombie.mPosX = float(zombie.mX);
        ASSERT_TRUE(zombie.IsOnHighGround());
        Projectile& pea = Shoot(board, PROJECTILE_PEA, 100.0f, 2);
        // The flag stands for the height the pea was fired from. With it the pea flies on over the
        // slope and takes 20 from the zombie; without it the slope stops the pea first.
        pea.mOnHighGround = c.firedFromHighGround;
        ASSERT_GT(FlyUntilDead(pea), 0);
        EXPECT_EQ(zombie.mBodyHealth, c.health);
        if (!c.firedFromHighGround)
        {
            // It splats on the slope as its front enters the first high cell.
            EXPECT_GE(int32_t(pea.mPosX + 30.0f), cellX);
            // One step earlier the front, 30 px ahead of the pea's x, was still outside the cell,
            // so it stopped at the first chance.
            EXPECT_LT(int32_t(pea.mPosX + 30.0f - 3.33f), cellX);
        }
        EXPECT_TRUE(Played(SFX_SPLAT));
        app.KillBoard();
    }
}

TEST_F(ProjectileTest, ButterHoldsOnlyZombiesThatCanBeHeld)
{
    struct Case
    {
        int32_t type;
        bool hasHead;
        int32_t phase;
        int32_t countdown;
    };
    // The first row is the one that can be held, for 400 updates' worth of countdown. Each later
    // row changes one thing: no head, a rising phase, or a Zomboni. The butter still makes its
    // sound and dies in all four.
    const Case cases[] = {
        {ZOMBIE, true, PHASE_NORMAL, 400},
        {ZOMBIE, false, PHASE_NORMAL, 0},
        {ZOMBIE, true, PHASE_RISING, 0},
        {ZOMBONI, true, PHASE_NORMAL, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.hasHead << " " << c.phase);
        Board& board = Play();
        Projectile& butter = Shoot(board, PROJECTILE_BUTTER, 300.0f, 2, PROJECTILE_MOTION_LOBBED);
        Zombie& zombie = ZombieAt(board, c.type, 2, butter.mX);
        // Set after the zombie is made and before the impact, since DoImpact reads the state as it
        // is at that moment.
        zombie.mHasHead = c.hasHead;
        zombie.mPhase = c.phase;
        butter.DoImpact(&zombie);
        EXPECT_EQ(zombie.mButterCountdown, c.countdown);
        EXPECT_TRUE(Played(SFX_BUTTER));
        EXPECT_TRUE(butter.mDead);
        app.KillBoard();
    }
}

TEST_F(ProjectileTest, ACobExplodesLowerOverNothingThanOverAZombie)
{
    struct Case
    {
        bool zombieBelow;
        float heightAtBlast;
    };
    // Heights are negative above the ground, so -36 is lower than -52. From -100, at 8 a step,
    // those are eight steps and six.
    for (const Case& c : {Case{true, -52.0f}, Case{false, -36.0f}})
    {
        SCOPED_TRACE(c.zombieBelow);
        Board& board = Play();
        MakeImage(IMAGE_REANIM_COBCANNON_COB, 40, 100, 0xFFFFFF00);
        Projectile& cob = Shoot(board, PROJECTILE_COB, 400.0f, 2, PROJECTILE_MOTION_LOBBED);
        cob.mDamageFlags = 127;
        // Starts the cob in its fall: a positive mVelZ brings it down, and a cob does not hit
        // while rising.
        cob.mPosZ = -100.0f;
        cob.mVelZ = 8.0f;
        cob.mAge = 30;
        cob.mCobTargetRow = 2;
        cob.mCobTargetX = 400.0f;
        Zombie* zombie = c.zombieBelow ? &ZombieAt(board, ZOMBIE, 2, 420) : nullptr;
        ASSERT_GT(FlyUntilDead(cob), 0);
        EXPECT_FLOAT_EQ(cob.mPosZ, c.heightAtBlast);
        // The blast chars it: its body is left behind as a charred one.
        if (zombie != nullptr)
        {
            EXPECT_TRUE(zombie->mDead);
        }
        EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), kDoomSample), 1);
        EXPECT_EQ(board.mShakeCountdown, 12);
        // Play empties app.sounds but not app.samples, so the blast of this case would be counted
        // again in the next one.
        app.samples.clear();
        app.KillBoard();
    }
}

TEST_F(ProjectileTest, TwoGargantuarsKilledByCobsGrantPopcornParty)
{
    Board& board = Play();
    // The row doubles as the running count: after the cob in row 1 one gargantuar has been killed,
    // after row 2 two. The board is kept between the passes because the count lives on it, and the
    // achievement must still be unset after the first.
    for (int32_t row : {1, 2})
    {
        SCOPED_TRACE(row);
        Projectile& cob = Shoot(board, PROJECTILE_COB, 400.0f, row, PROJECTILE_MOTION_LOBBED);
        cob.mDamageFlags = 127;
        cob.mPosZ = -100.0f;
        cob.mVelZ = 8.0f;
        cob.mAge = 30;
        cob.mCobTargetRow = row;
        // A gargantuar already weakened below a blast's reach is charred by it.
        Zombie& giant = ZombieAt(board, GARGANTUAR, row, 420);
        giant.mBodyHealth = 100;
        ASSERT_GT(FlyUntilDead(cob), 0);
        EXPECT_EQ(board.mGargantuarsByCob, row);
        EXPECT_EQ(profile->mAchievements[13], row == 2);
    }
}

TEST_F(ProjectileTest, ABasketballOpensAnUmbrellaLeafAndTheOpenLeafThrowsItBack)
{
    struct Case
    {
        bool leaf;
        int32_t leafState;
        bool ballDies;
        int32_t health;
        int32_t sound;
    };
    // With no leaf the ball costs the plant 75. A leaf at rest opens with a sound, and one already
    // blocking stays silent; in both cases the ball flies on and the plant is unhurt. While the
    // leaf is lowering the ball dies with a splat, but the plant still loses nothing.
    const Case cases[] = {
        {false, 0, true, 300 - 75, SFX_SPLAT},
        {true, 0, false, 300, SFX_THROW2},
        {true, PLANT_STATE_UMBRELLA_BLOCKING, false, 300, SFX_NONE},
        {true, PLANT_STATE_UMBRELLA_LOWERING, true, 300, SFX_SPLAT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.leaf << " " << c.leafState);
        Board& board = Play();
        Plant& target = PutPlant(board, PEASHOOTER, 3, 2);
        if (c.leaf)
            PutPlant(board, UMBRELLA_LEAF, 4, 1).mState = c.leafState;
        Projectile& ball =
            Shoot(board, PROJECTILE_BASKETBALL, float(target.mX), 2, PROJECTILE_MOTION_LOBBED);
        // Height, fall speed and age are set so that this one update decides the outcome, with no
        // flight to simulate.
        ball.mPosZ = 70.0f;
        ball.mVelZ = 1.0f;
        ball.mAge = 30;
        ball.Update();
        EXPECT_EQ(ball.mDead, c.ballDies);
        EXPECT_EQ(target.mHealth, c.health);
        // For SFX_NONE no sound at all may have been played, which is stricter than the absence of
        // one kind.
        if (c.sound == SFX_NONE)
            EXPECT_TRUE(app.sounds.empty());
        else
            EXPECT_TRUE(Played(c.sound));
        app.KillBoard();
    }
}

TEST_F(ProjectileTest, ACobNeverHitsWhileRising)
{
    Board& board = Play();
    Projectile& cob = Shoot(board, PROJECTILE_COB, 400.0f, 2, PROJECTILE_MOTION_LOBBED);
    cob.mDamageFlags = 127;
    // A negative mVelZ means climbing. Ten updates take the age from 1 to 11, still inside the
    // twenty in which a cabbage may hit on its way up, so the early age does not help a cob.
    cob.mVelZ = -8.0f;
    cob.mAge = 1;
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, 410);
    for (int i = 0; i < 10; ++i)
        cob.Update();
    EXPECT_FALSE(cob.mDead);
    EXPECT_EQ(zombie.mBodyHealth, 270);
}

TEST_F(ProjectileTest, ALobCanHitWhileRisingInItsFirstTwentyUpdates)
{
    Board& board = Play();
    Projectile& cabbage = Shoot(board, PROJECTILE_CABBAGE, 300.0f, 2, PROJECTILE_MOTION_LOBBED);
    cabbage.mDamageFlags = 13;
    // Also climbing, but at age 0 and with the zombie's box already at the cabbage's x, so the
    // very first update must hit, for 40.
    cabbage.mVelZ = -5.0f;
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, cabbage.mX);
    cabbage.Update();
    EXPECT_TRUE(cabbage.mDead);
    EXPECT_EQ(zombie.mBodyHealth, 270 - 40);
}

TEST_F(ProjectileTest, ATorchwoodLightsPeasAndThawsSnowPeasOnce)
{
    struct Case
    {
        int32_t type;
        int32_t becomes;
        int32_t sound;
    };
    for (const Case& c : {Case{PROJECTILE_PEA, PROJECTILE_FIREPEA, SFX_FIREPEA},
                          Case{PROJECTILE_SNOWPEA, PROJECTILE_PEA, SFX_THROW}})
    {
        SCOPED_TRACE(c.type);
        Board& board = Play();
        Plant& torchwood = PutPlant(board, TORCHWOOD, 3, 2);
        Projectile& pea = Shoot(board, c.type, 100.0f, 2);
        int changes = 0;
        // From x 100, 150 steps of 3.33 end near 599.5: well past the torchwood in column 3 and
        // short of the right edge, so the pea cannot die of leaving the board.
        for (int i = 0; i < 150 && !pea.mDead; ++i)
        {
            const int32_t before = pea.mProjectileType;
            pea.Update();
            // No board update runs here, so the test calls the torchwood itself, after the pea has
            // moved. The pea overlaps it for many updates, and mLastTorchwoodColumn marks it as
            // done there; otherwise a thawed snow pea would be lit in the next update and count
            // two changes.
            torchwood.UpdateTorchwood();
            changes += pea.mProjectileType != before ? 1 : 0;
        }
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(pea.mProjectileType, c.becomes);
        EXPECT_EQ(pea.mLastTorchwoodColumn, 3);
        EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), c.sound), 1);
        app.KillBoard();
    }
}

TEST_F(ProjectileTest, AFirePeaCarriesItsFlameUntilItDies)
{
    Board& board = Play();
    Plant& torchwood = PutPlant(board, TORCHWOOD, 3, 2);
    Projectile& pea = Shoot(board, PROJECTILE_PEA, 100.0f, 2);
    // Ends when the pea is lit or dead, so the assertion that follows tells the two apart.
    while (pea.mProjectileType == PROJECTILE_PEA && !pea.mDead)
    {
        pea.Update();
        torchwood.UpdateTorchwood();
    }
    ASSERT_EQ(pea.mProjectileType, PROJECTILE_FIREPEA);
    EXPECT_NE(FindAttachedReanimation(pea.mAttachmentId), nullptr);
    // Added after the lighting and 60 px ahead, so that the pea reaches it as a fire pea, for 40
    // damage and not 20.
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, pea.mX + 60);
    ASSERT_GT(FlyUntilDead(pea), 0);
    EXPECT_EQ(zombie.mBodyHealth, 270 - 40);
    // The death of the shot must also give up the flame: an id of 0 means nothing is attached.
    EXPECT_EQ(pea.mAttachmentId, 0u);
}

TEST_F(ProjectileTest, AZombiePeaHurtsTheFirstPlantItReachesButPassesLowPlants)
{
    Board& board = Play();
    Plant& shooter = PutPlant(board, PEASHOOTER, 1, 2);
    // The mine stands between the shot and the peashooter. Flying left from 500, the pea crosses
    // the mine's cell first and must leave its 300 health untouched.
    Plant& mine = PutPlant(board, POTATO_MINE, 3, 2);
    Projectile& pea = Shoot(board, PROJECTILE_ZOMBIE_PEA, 500.0f, 2, PROJECTILE_MOTION_BACKWARDS);
    ASSERT_GT(FlyUntilDead(pea), 0);
    EXPECT_EQ(shooter.mHealth, 300 - 20);
    EXPECT_EQ(shooter.mEatenCountdown, 25);
    EXPECT_EQ(mine.mHealth, 300);
    EXPECT_TRUE(Played(SFX_SPLAT));
}

TEST_F(ProjectileTest, AHomingSpikeTurnsTowardsItsZombieAndAStaleTargetLeavesItStraight)
{
    Board& board = Play();
    Zombie& zombie = ZombieAt(board, ZOMBIE, 4, 500);
    Projectile& spike = Shoot(board, PROJECTILE_SPIKE, 200.0f, 1, PROJECTILE_MOTION_HOMING);
    spike.mVelX = 2.0f;
    // The spike holds an id from the zombie pool, not a pointer, which is what lets it notice
    // later that its target is gone. Going from row 1 to a zombie in row 4, its mRow has to change
    // on the way.
    spike.mTargetZombieId = board.mZombies.IdOf(&zombie);
    ASSERT_GT(FlyUntilDead(spike, 1000), 0);
    EXPECT_EQ(zombie.mBodyHealth, 250);
    EXPECT_NE(spike.mRow, 1);

    Projectile& lost = Shoot(board, PROJECTILE_SPIKE, 200.0f, 1, PROJECTILE_MOTION_HOMING);
    lost.mVelX = 2.0f;
    lost.mTargetZombieId = board.mZombies.IdOf(&zombie);
    // The id is taken before the zombie is freed, which makes it stale. The spike then keeps its
    // own velocity: two updates at 2 bring it from 200 to 204, with no turn up or down.
    board.mZombies.Free(&zombie);
    lost.Update();
    lost.Update();
    EXPECT_FLOAT_EQ(lost.mPosX, 204.0f);
    EXPECT_FLOAT_EQ(lost.mVelY, 0.0f);
}

class ProjectileDrawTest : public ProjectileTest
{
protected:
    // The 800 is the width the test gives to screen.Create, which must have run first. Coordinates
    // are not checked.
    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }

    // The software blend and the filtered scaling may round a channel by a few steps.
    static bool Near(uint32_t a, uint32_t b)
    {
        // Compares the four channels one by one, alpha included, and allows a difference of up to
        // 4 in each: 0xFF04FB00 is near 0xFF00FF00, 0xFF05FF00 is not.
        for (int shift : {0, 8, 16, 24})
        {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4)
                return false;
        }
        return true;
    }

    Tavo::MemoryImage screen;
};

TEST_F(ProjectileDrawTest, APeaAndItsShadowAreDrawnWhereTheyFly)
{
    struct Case
    {
        int32_t type;
        int32_t age;
        int size;
    };
    // A young puff is drawn at 0.3 of its size about its centre, through the matrix.
    for (const Case& c : {Case{PROJECTILE_PEA, 0, 20}, Case{PROJECTILE_PUFF, 0, 6}})
    {
        SCOPED_TRACE(c.type);
        Board& board = Play();
        // With the board at the origin, board positions and screen pixels are the same, which the
        // pixel checks rely on.
        board.Move(0, 0);
        MakeImage(IMAGE_PROJECTILEPEA, 20, 20, 0xFF00FF00);
        MakeImage(IMAGE_PUFFSHROOM_PUFF1, 20, 20, 0xFF00FF00);
        MakeImage(IMAGE_PEA_SHADOWS, 42, 28, 0xFF0000FF, 1)->celRows = 2;
        screen.Create(800, 600);
        std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, 0xFF000000u);
        // The pixels were written directly, so the image has to be told before it is drawn on.
        screen.BitsChanged();
        Projectile& shot = Shoot(board, c.type, 300.0f, 2);
        shot.mPosY = 200.0f;
        shot.mShadowY = 280.0f;
        shot.mAge = c.age;
        // No update runs before the drawing, so the whole-number position is set by hand to agree
        // with the float one.
        shot.mX = 300;
        shot.mY = 200;
        Tavo::Graphics g(&screen);
        board.DrawGameObjects(&g);
        const int centre = 10;
        EXPECT_TRUE(Near(Pixel(300 + centre, 200 + centre), 0xFF00FF00u));
        // For the puff, 20 × 0.3 = 6 px about the centre leaves the probe at 10 - 3 - 2 = 5, two
        // pixels outside it, which must not be green. For the pea the result is -2, so its corner
        // pixel is checked to be green instead.
        const int edge = centre - c.size / 2 - 2;
        if (edge > 0)
            EXPECT_FALSE(Near(Pixel(300 + edge, 200 + edge), 0xFF00FF00u));
        else
            EXPECT_TRUE(Near(Pixel(300, 200), 0xFF00FF00u));
        // The pea's shadow lies on its row's ground, 3 px to the right; the puff has none.
        const uint32_t ground = Pixel(300 + 3 + 10, 280 + 5);
        if (c.type == PROJECTILE_PEA)
            EXPECT_TRUE(Near(ground, 0xFF0000FFu));
        else
            EXPECT_FALSE(Near(ground, 0xFF0000FFu));
        app.KillBoard();
    }
}

// The projectile pass indexes the zombies by row; a shot's search through the index picks the
// zombie the search of the whole pool picks, whatever stands where.
TEST_F(ProjectileTest, TheRowIndexPicksTheZombieTheWholePoolSearchPicks)
{
    struct Placed
    {
        int32_t row;
        int32_t hitLeft;
        bool hypnotised;
    };
    struct Case
    {
        const char* name;
        std::vector<Placed> zombies;
        int32_t shotRow;
        uint32_t flags;
        int32_t expected; // index into zombies, -1 for none
        // A shot's box ends 40 px in front of it, so from 280 it reaches 320: boxes at 300 to 310
        // are within reach, one at 600 is not. The edge case needs 790, so that the box at 805 is
        // in reach and only its place beyond the edge rules it out.
        int32_t shotX = 280;
    };
    const Case cases[] = {
        {"the nearest of the shot's row", {{2, 500, false}, {2, 300, false}, {1, 250, false}}, 2, TARGETFLAG_GROUND, 1},
        {"none in the shot's row", {{1, 300, false}, {3, 300, false}}, 2, TARGETFLAG_GROUND, -1},
        {"an equal x keeps the pool's order", {{2, 300, false}, {2, 300, false}}, 2, TARGETFLAG_GROUND, 0},
        {"a hypnotised zombie is no target", {{2, 300, true}, {2, 305, false}}, 2, TARGETFLAG_GROUND, 1},
        {"a hypnotised shot strikes the hypnotised", {{2, 300, false}, {2, 305, true}}, 2,
         TARGETFLAG_GROUND | TARGETFLAG_HYPNOTISED, 1},
        {"out of the shot's reach", {{2, 600, false}}, 2, TARGETFLAG_GROUND, -1},
        {"a hit box beyond the right edge", {{2, 805, false}}, 2, TARGETFLAG_GROUND, -1, 790},
        {"the first row", {{0, 300, false}, {1, 300, false}}, 0, TARGETFLAG_GROUND, 0},
        {"the last row", {{4, 310, false}, {3, 300, false}}, 4, TARGETFLAG_GROUND, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Play();
        std::vector<Zombie*> zombies;
        // The zombies are added in the order of the list, which the case with two equal x values
        // depends on.
        for (const Placed& placed : c.zombies)
        {
            Zombie& zombie = ZombieAt(board, ZOMBIE, placed.row, placed.hitLeft);
            zombie.mHypnotized = placed.hypnotised;
            zombies.push_back(&zombie);
        }
        Projectile& shot = Shoot(board, PROJECTILE_PEA, float(c.shotX), c.shotRow);
        shot.mX = c.shotX;
        shot.mDamageFlags = int32_t(c.flags);
        // The reference answer is taken before the index exists. The assertion after the indexing
        // proves that the second search has a row to use; without it both searches might go
        // through the whole pool and agree for no reason.
        const Zombie* wholePool = shot.FindZombieTarget();
        board.IndexZombiesByRow();
        ASSERT_NE(board.ZombiesInRowForPass(c.shotRow), nullptr);
        const Zombie* indexed = shot.FindZombieTarget();
        board.DropZombieRowIndex();
        EXPECT_EQ(indexed, wholePool);
        // Agreement alone would let both searches be wrong in the same way, so the result is also
        // held against the table.
        EXPECT_EQ(indexed, c.expected < 0 ? nullptr : zombies[size_t(c.expected)]);
        app.KillBoard();
    }
}

// A zombie added while the shots fly is not in the index: the search falls back to the whole pool.
TEST_F(ProjectileTest, AZombieAddedDuringThePassIsFoundByTheWholePoolSearch)
{
    Board& board = Play();
    Projectile& shot = Shoot(board, PROJECTILE_PEA, 280.0f, 2);
    shot.mX = 280;
    // The order matters: the index is built first and the zombie added after it. From then on
    // ZombiesInRowForPass gives null even for the shot's own row, so a search cannot miss the
    // newcomer.
    board.IndexZombiesByRow();
    Zombie& late = ZombieAt(board, ZOMBIE, 2, 300);
    EXPECT_EQ(board.ZombiesInRowForPass(2), nullptr);
    EXPECT_EQ(shot.FindZombieTarget(), &late);
    board.DropZombieRowIndex();
}

} // namespace
