/*
 * Checks when shooters fire, from where, at what and with which projectile, along with fumes and
 * gloom pulses, which do damage without one. A shot has two stages: mLaunchCountdown running out
 * starts it if there is a target, then mShootCountdown runs down and the projectile leaves. Tests
 * set the first to 1 so that the next update starts a shot, and UpdatesWithShots reports the
 * updates on which projectiles appeared, counted from its own first update. Results are therefore
 * shifted by one depending on whether a test made the starting update itself. The last test plays
 * a whole level twice and compares state hashes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/shooter_fixture.h"

namespace
{
using TestSupport::ShooterFixture;

class PlantShootTest : public ShooterFixture
{
};

// Shots started on the first update: when, counted from that update, the projectiles leave.
struct ShotTimingCase
{
    const char* name;
    int32_t seedType;
    // One entry per projectile, in the order they leave, so the gatling pea has four.
    std::vector<int> updatesAfterStart;
};

TEST_F(PlantShootTest, ProjectilesLeaveOnTheirCountsAfterTheShotStarts)
{
    const ShotTimingCase cases[] = {
        {"peashooter", PEASHOOTER, {34}},
        {"snow pea", SNOW_PEA, {34}},
        {"puff-shroom", PUFF_SHROOM, {28}},
        {"scaredy-shroom", SCAREDY_SHROOM, {24}},
        {"cabbage-pult", CABBAGE_PULT, {31}},
        {"melon-pult", MELON_PULT, {35}},
        // Four peas from one started shot, and none when its countdown passes 1.
        {"gatling pea", GATLING_PEA, {32, 49, 65, 82}},
    };
    for (const ShotTimingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = NightBoard();
        // Within the puffs' short range too.
        ZombieAt(board, ZOMBIE, 2, 300.0f);
        Plant& plant = AddPlant(board, 1, 2, c.seedType);
        plant.mLaunchCountdown = 1;
        // The window of 130 runs well past the gatling's last pea at 82, so a late extra shot
        // would show up in the list.
        const std::vector<int> shots = UpdatesWithShots(board, plant, 130);
        std::vector<int> afterStart;
        for (int update : shots)
            afterStart.push_back(update - 1);
        EXPECT_EQ(afterStart, c.updatesAfterStart);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlantShootTest, ARepeaterStartsItsSecondShotWhenItsNewCountdownPasses25)
{
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& repeater = AddPlant(board, 1, 2, REPEATER);
    repeater.mLaunchCountdown = 1;
    repeater.Update();
    // Read straight after the update that restarted the countdown, so it holds the full period,
    // here 136 to 150.
    const int period = repeater.mLaunchCountdown;
    ASSERT_GE(period, 136);
    ASSERT_LE(period, 150);
    // Update 1 started the first shot; its pea leaves 25 updates later.
    std::vector<int> shots = UpdatesWithShots(board, repeater, period + 5);
    for (int& update : shots)
        ++update;
    // The countdown shows the period after update 1 and reaches 25 after period - 25 more. With a
    // period of 150 the second shot starts on update 126, and its pea leaves on 151.
    const int secondStart = 1 + period - 25;
    EXPECT_GE(secondStart - 1, 111);
    EXPECT_LE(secondStart - 1, 125);
    EXPECT_EQ(shots, (std::vector<int>{26, secondStart + 25}));
}

TEST_F(PlantShootTest, NoTargetNoShot)
{
    const int32_t types[] = {PEASHOOTER, REPEATER, GATLING_PEA, SPLIT_PEA, THREEPEATER, PUFF_SHROOM,
                             FUME_SHROOM, GLOOM_SHROOM, CACTUS, STARFRUIT, CABBAGE_PULT};
    for (int32_t type : types)
    {
        SCOPED_TRACE(type);
        Board& board = NightBoard();
        // A zombie three rows away, where none of them reaches.
        ZombieAt(board, ZOMBIE, 0, 500.0f);
        Plant& plant = AddPlant(board, 4, 3, type);
        plant.mLaunchCountdown = 1;
        EXPECT_TRUE(UpdatesWithShots(board, plant, 60).empty());
        // No projectile could also mean a shot still under way; a countdown of 0 shows that none
        // was started.
        EXPECT_EQ(plant.mShootCountdown, 0);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlantShootTest, APeaLeavesTheStemWithTheTargetFlagsOfItsShot)
{
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& plant = AddPlant(board, 1, 2, PEASHOOTER);
    plant.mLaunchCountdown = 1;
    // Forty updates cover the pea's departure on update 35 and leave a few for the head to return
    // to its idle.
    UpdatesWithShots(board, plant, 40);
    const std::vector<const Projectile*> peas = Projectiles(board);
    ASSERT_EQ(peas.size(), 1u);
    const Projectile& pea = *peas[0];
    EXPECT_EQ(pea.mProjectileType, PROJECTILE_PEA);
    EXPECT_EQ(pea.mMotion, PROJECTILE_MOTION_STRAIGHT);
    EXPECT_EQ(pea.mRow, 2);
    EXPECT_EQ(pea.mDamageFlags, int32_t(TARGETFLAG_GROUND));
    EXPECT_EQ(pea.mRenderOrder, plant.mRenderOrder - 1);
    // The stem offset is cut to a whole number before it is added, so the expected position must
    // do the same or a fraction would creep in.
    EXPECT_FLOAT_EQ(pea.mPosX, float(plant.mX + int32_t(kStemX) + 24));
    EXPECT_FLOAT_EQ(pea.mPosY, float(plant.mY + int32_t(kStemY) - 33));
    EXPECT_EQ(CountSounds(SFX_THROW), 1);
    // The head is back in its idle once the shot is over.
    const Reanimation* head = FindReanimationById(plant.mHeadReanimId);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->CountVisibleFrames("anim_head_idle"));
    EXPECT_EQ(head->mLoopType, LOOP_REPEAT);
}

TEST_F(PlantShootTest, AShotStartedAlwaysCompletesWhenItsTargetDies)
{
    Board& board = NightBoard();
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& plant = AddPlant(board, 1, 2, PEASHOOTER);
    plant.mLaunchCountdown = 1;
    plant.Update();
    // The countdown was set to 35 by the starting update, and the pea leaves when it gets down to
    // 1, which is 34 updates later.
    ASSERT_EQ(plant.mShootCountdown, 35);
    // The target is marked dead after the shot has begun; the pea must still leave on its usual
    // count.
    zombie.mDead = true;
    EXPECT_EQ(UpdatesWithShots(board, plant, 40), (std::vector<int>{34}));
}

TEST_F(PlantShootTest, APlantWithoutAShootingClipShootsAtOnce)
{
    // Changes the peashooter's animation data before the board and the plant are made, so the
    // plant is built from the data without a shooting clip.
    WriteShooterReanim(ReanimType(gPlantDefs[PEASHOOTER].mReanimType), false);
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& plant = AddPlant(board, 1, 2, PEASHOOTER);
    plant.mLaunchCountdown = 1;
    // With no clip to wait for, the pea leaves on the same update that starts the shot, and no
    // shoot countdown is left running.
    EXPECT_EQ(UpdatesWithShots(board, plant, 3), (std::vector<int>{1}));
    EXPECT_EQ(plant.mShootCountdown, 0);
}

TEST_F(PlantShootTest, AFullProjectilePoolSkipsTheShot)
{
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    // Uses up the projectile slots, so the pea due on update 35 has nowhere to go.
    while (board.mProjectiles.Alloc() != nullptr)
    {
    }
    const int full = LiveProjectiles(board);
    Plant& plant = AddPlant(board, 1, 2, PEASHOOTER);
    plant.mLaunchCountdown = 1;
    UpdatesWithShots(board, plant, 40);
    EXPECT_EQ(LiveProjectiles(board), full);
    // The shot still runs to its end: its countdown is back at 0 and the plant lives on, with just
    // the projectile missing.
    EXPECT_EQ(plant.mShootCountdown, 0);
    EXPECT_FALSE(plant.mDead);
}

TEST_F(PlantShootTest, TheThreepeaterShootsIntoEveryRowThatCounts)
{
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& plant = AddPlant(board, 1, 2, THREEPEATER);
    plant.mLaunchCountdown = 1;
    // Three equal entries mean three peas on one update.
    EXPECT_EQ(UpdatesWithShots(board, plant, 40), (std::vector<int>{35, 35, 35}));
    const std::vector<const Projectile*> peas = Projectiles(board);
    ASSERT_EQ(peas.size(), 3u);
    // Head 1 shoots into the row below, head 2 its own, head 3 the row above.
    EXPECT_EQ(peas[0]->mRow, 3);
    EXPECT_EQ(peas[0]->mMotion, PROJECTILE_MOTION_SIDEWAYS);
    // Positive y runs down the screen, so the pea for row 3 gets 3 and the one for row 1 gets -3.
    EXPECT_FLOAT_EQ(peas[0]->mVelY, 3.0f);
    EXPECT_EQ(peas[1]->mRow, 2);
    EXPECT_EQ(peas[1]->mMotion, PROJECTILE_MOTION_STRAIGHT);
    EXPECT_EQ(peas[2]->mRow, 1);
    EXPECT_FLOAT_EQ(peas[2]->mVelY, -3.0f);
    for (const Projectile* pea : peas)
    {
        // The three peas share one starting point; what sets them apart is their row, motion and
        // vertical speed.
        EXPECT_FLOAT_EQ(pea->mPosX, float(plant.mX + 45));
        EXPECT_FLOAT_EQ(pea->mPosY, float(plant.mY + 10));
    }
    // The side shots' shadows start 80 px toward the threepeater's own row.
    EXPECT_FLOAT_EQ(peas[0]->mShadowY, float(board.GridToPixelY(1, 3) + 67 - 80));
    EXPECT_FLOAT_EQ(peas[2]->mShadowY, float(board.GridToPixelY(1, 1) + 67 + 80));
}

TEST_F(PlantShootTest, TheThreepeaterOnTheTopRowShootsOnlyWhereRowsAre)
{
    Board& board = NightBoard();
    // The zombie is in row 1 and the plant in row 0, so a target in a neighbouring row is enough
    // to set off the heads.
    ZombieAt(board, ZOMBIE, 1, 500.0f);
    Plant& plant = AddPlant(board, 1, 0, THREEPEATER);
    plant.mLaunchCountdown = 1;
    UpdatesWithShots(board, plant, 40);
    std::vector<int32_t> rows;
    for (const Projectile* pea : Projectiles(board))
        rows.push_back(pea->mRow);
    // The row above would be -1, so that head makes nothing; the other two keep their order, the
    // row below first and then the plant's own.
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 0}));
}

TEST_F(PlantShootTest, TheSplitPeaShootsBehindOnlyAtAZombieBehind)
{
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 20.0f);
    Plant& plant = AddPlant(board, 4, 2, SPLIT_PEA);
    plant.mLaunchCountdown = 1;
    const std::vector<int> shots = UpdatesWithShots(board, plant, 40);
    // One entry means that the forward head stayed quiet. The pea leaves on update 26, 25 after
    // the start, as the repeater's does.
    EXPECT_EQ(shots, (std::vector<int>{26}));
    const std::vector<const Projectile*> peas = Projectiles(board);
    ASSERT_EQ(peas.size(), 1u);
    EXPECT_EQ(peas[0]->mMotion, PROJECTILE_MOTION_BACKWARDS);
    EXPECT_FLOAT_EQ(peas[0]->mPosX, float(plant.mX + int32_t(kStemX) - 64));
}

TEST_F(PlantShootTest, ShortRangePuffsAndTheLeftRepeaterFlyTheirOwnWay)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        // Each zombie stands where its shooter can see it: 300 is within the puffs' short range
        // from column 3, and 20 is behind the plant for the left repeater.
        float zombieX;
        int32_t motion;
    };
    const Case cases[] = {
        {"puff-shroom", PUFF_SHROOM, 300.0f, PROJECTILE_MOTION_SHORT_RANGE},
        {"sea-shroom", SEA_SHROOM, 300.0f, PROJECTILE_MOTION_SHORT_RANGE},
        {"left repeater", REPEATER_LEFT, 20.0f, PROJECTILE_MOTION_BACKWARDS},
        {"scaredy-shroom", SCAREDY_SHROOM, 500.0f, PROJECTILE_MOTION_STRAIGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = NightBoard();
        ZombieAt(board, ZOMBIE, 2, c.zombieX);
        Plant& plant = AddPlant(board, 3, 2, c.seedType);
        plant.mLaunchCountdown = 1;
        UpdatesWithShots(board, plant, 40);
        const std::vector<const Projectile*> shots = Projectiles(board);
        // Stops the test before the first shot is read from an empty list.
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(shots[0]->mMotion, c.motion);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlantShootTest, APuffReachesOnlyItsShortRange)
{
    Board& board = NightBoard();
    Plant& plant = AddPlant(board, 1, 2, PUFF_SHROOM);
    // The attack rectangle ends at x + 290: a zombie's body starting beyond it is not seen; one
    // starting right at its edge (an overlap of 0) is.
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, 0.0f);
    const Tavo::Rect hit = zombie.GetHitRect();
    // The term in brackets is how far the body lies from the zombie's own x. Taking it off puts
    // the body's left edge at x + 291, one pixel out of reach; the step back below puts it at
    // exactly x + 290.
    zombie.mX = plant.mX + 290 - (hit.x - zombie.mX) + 1;
    EXPECT_EQ(plant.FindTarget(2, 0), nullptr);
    zombie.mX -= 1;
    EXPECT_EQ(plant.FindTarget(2, 0), &zombie);
}

TEST_F(PlantShootTest, FumesHurtEveryZombieInReachWithoutAProjectile)
{
    Board& board = NightBoard();
    Plant& fume = AddPlant(board, 1, 2, FUME_SHROOM);
    Zombie& near = ZombieAt(board, ZOMBIE, 2, float(fume.mX + 100));
    Zombie& far = ZombieAt(board, ZOMBIE, 2, float(fume.mX + 300));
    Zombie& beyond = ZombieAt(board, ZOMBIE, 2, 700.0f);
    Zombie& otherRow = ZombieAt(board, ZOMBIE, 3, float(fume.mX + 100));
    // The four zombies are of one type, so one starting health serves for them all.
    const int32_t health = near.mBodyHealth;
    fume.mLaunchCountdown = 1;
    // Fumes make no projectile, so the empty list checks just that; the hit itself shows in the
    // health values below.
    EXPECT_TRUE(UpdatesWithShots(board, fume, 60).empty());
    EXPECT_EQ(near.mBodyHealth, health - 20);
    EXPECT_EQ(far.mBodyHealth, health - 20);
    EXPECT_EQ(beyond.mBodyHealth, health);
    EXPECT_EQ(otherRow.mBodyHealth, health);
    EXPECT_EQ(CountSounds(SFX_FUME), 1);
    // One splat for each of the two zombies hit, while the fume sound and the cloud come once for
    // the whole shot.
    EXPECT_EQ(CountSounds(SFX_SPLAT), 2);
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_FUME_CLOUD), 1);
}

TEST_F(PlantShootTest, AGloomShroomDealsFourPulsesToTheSquareAroundIt)
{
    Board& board = NightBoard();
    Plant& gloom = AddPlant(board, 3, 2, GLOOM_SHROOM);
    Zombie& inRow = ZombieAt(board, ZOMBIE, 2, float(gloom.mX));
    Zombie& above = ZombieAt(board, ZOMBIE, 1, float(gloom.mX - 40));
    // Row 4 is two rows from the gloom-shroom's row 2, just outside the square, although the x is
    // the same.
    Zombie& twoAway = ZombieAt(board, ZOMBIE, 4, float(gloom.mX));
    Zombie& farRight = ZombieAt(board, ZOMBIE, 2, float(gloom.mX + 300));
    const int32_t health = inRow.mBodyHealth;
    gloom.mLaunchCountdown = 1;
    std::vector<int> pulses;
    // UpdatesWithShots would report nothing here, as the pulses make no projectile, so the loop
    // watches the health of one zombie within reach.
    for (int update = 1; update <= 210; ++update)
    {
        const int32_t before = inRow.mBodyHealth;
        gloom.Update();
        if (inRow.mBodyHealth != before)
            pulses.push_back(update - 1);
    }
    // The pulses come 28 updates apart, counted from the starting update; at 20 damage each, four
    // of them take the 80 checked below.
    EXPECT_EQ(pulses, (std::vector<int>{74, 102, 130, 158}));
    EXPECT_EQ(inRow.mBodyHealth, health - 80);
    EXPECT_EQ(above.mBodyHealth, health - 80);
    EXPECT_EQ(twoAway.mBodyHealth, health);
    EXPECT_EQ(farRight.mBodyHealth, health);
    EXPECT_EQ(LiveProjectiles(board), 0);
}

TEST_F(PlantShootTest, TheStarfruitSendsFiveStars)
{
    Board& board = NightBoard();
    // Behind it in its own row: the star flying back meets it.
    ZombieAt(board, ZOMBIE, 2, 0.0f);
    Plant& star = AddPlant(board, 5, 2, STARFRUIT);
    star.mLaunchCountdown = 1;
    EXPECT_EQ(UpdatesWithShots(board, star, 50), (std::vector<int>{40, 40, 40, 40, 40}));
    // The two slanted stars fly at 30 degrees with the same total speed of 3.33, which splits into
    // about 2.88 across and 1.665 up or down.
    const float side = 3.33f * std::cos(3.14159265f / 6.0f);
    const float rise = 3.33f * std::sin(3.14159265f / 6.0f);
    // In the order the stars are made: back, down, up, then forward and down, forward and up. The
    // comparison goes by index, so that order matters.
    const float expected[][2] = {{-3.33f, 0.0f}, {0.0f, 3.33f}, {0.0f, -3.33f}, {side, rise}, {side, -rise}};
    const std::vector<const Projectile*> stars = Projectiles(board);
    ASSERT_EQ(stars.size(), 5u);
    for (size_t i = 0; i < stars.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(stars[i]->mProjectileType, PROJECTILE_STAR);
        EXPECT_EQ(stars[i]->mMotion, PROJECTILE_MOTION_FREE);
        EXPECT_NEAR(stars[i]->mVelX, expected[i][0], 1e-4);
        EXPECT_NEAR(stars[i]->mVelY, expected[i][1], 1e-4);
        EXPECT_FLOAT_EQ(stars[i]->mPosX, float(star.mX + 25));
    }
}

TEST_F(PlantShootTest, TheStarfruitSeesOnlyZombiesItsStarsWillMeet)
{
    Board& board = NightBoard();
    Plant& star = AddPlant(board, 4, 2, STARFRUIT);
    // The zombie is in the plant's own row, where an ordinary shooter would fire; the starfruit
    // must not.
    Zombie& ahead = ZombieAt(board, ZOMBIE, 2, 600.0f);
    // In its row ahead of it: no star flies straight ahead.
    EXPECT_FALSE(star.StarfruitHasTarget());
    ahead.mDead = true;
    // Two rows down, standing still: straight below it the star flying down meets it; a cell to
    // the right no star's line crosses it.
    Zombie& below = ZombieAt(board, ZOMBIE, 4, 0.0f);
    // A walking zombie would move on while the star is in flight; with no speed, the meeting
    // depends on position alone.
    below.mSpeed = 0.0f;
    const Tavo::Rect hit = below.GetHitRect();
    // The distance from the zombie's x to the middle of its hit box, so the lines below can place
    // that middle at a chosen column: 40 px from the plant's x, then 140.
    const int32_t toCentre = hit.x - below.mX + hit.width / 2;
    below.mX = star.mX + 40 - toCentre;
    EXPECT_TRUE(star.StarfruitHasTarget());
    below.mX = star.mX + 140 - toCentre;
    EXPECT_FALSE(star.StarfruitHasTarget());
    // A starfruit being eaten always shoots.
    star.mEatenCountdown = 10;
    // The zombie is still where no star meets it, so being eaten is the one thing that can make
    // this true.
    EXPECT_TRUE(star.StarfruitHasTarget());
}

TEST_F(PlantShootTest, PultsLobAtWhereTheirTargetWillBe)
{
    Board& board = NightBoard();
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& pult = AddPlant(board, 1, 2, CABBAGE_PULT);
    pult.mLaunchCountdown = 1;
    // The expected speeds below are worked out from the zombie after this call, so they match the
    // shot only if the zombie has not moved since the cabbage left.
    UpdatesWithShots(board, pult, 40);
    const std::vector<const Projectile*> shots = Projectiles(board);
    ASSERT_EQ(shots.size(), 1u);
    const Projectile& cabbage = *shots[0];
    const float startX = float(pult.mX + 5);
    const float startY = float(pult.mY - 12);
    EXPECT_EQ(cabbage.mProjectileType, PROJECTILE_CABBAGE);
    EXPECT_EQ(cabbage.mMotion, PROJECTILE_MOTION_LOBBED);
    EXPECT_EQ(cabbage.mDamageFlags, 13);
    EXPECT_FLOAT_EQ(cabbage.mPosX, startX);
    // The flight is planned over 120 updates, so the distance to the led target, less 30, is
    // divided by 120. A distance under 40 counts as 40, so a close target still gets a forward
    // lob.
    EXPECT_FLOAT_EQ(cabbage.mVelX, std::max(40.0f, zombie.GetTargetLeadX(50.0f) - startX - 30.0f) / 120.0f);
    // Starts from -7 and adds the difference in height between target and launch point, spread
    // over the same 120 updates.
    EXPECT_FLOAT_EQ(cabbage.mVelZ, (float(zombie.GetHitRect().y) - startY) / 120.0f - 7.0f);
    // Over 120 updates the -7 start carries the shot 840 up, and this acceleration brings it about
    // 828 down, so the arc ends near the intended height.
    EXPECT_FLOAT_EQ(cabbage.mAccZ, 0.115f);
}

TEST_F(PlantShootTest, APultWhoseTargetIsGoneLobsToTheFarSide)
{
    Board& board = NightBoard();
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& pult = AddPlant(board, 1, 2, MELON_PULT);
    pult.mLaunchCountdown = 1;
    pult.Update();
    // Marked dead between the start of the shot and the lob, so the pult has to aim without a
    // target.
    zombie.mDead = true;
    UpdatesWithShots(board, pult, 40);
    const std::vector<const Projectile*> shots = Projectiles(board);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->mProjectileType, PROJECTILE_MELON);
    // With no target the lob goes toward x 700, again over 120 updates, and the vertical speed
    // stays at the plain -7 with no height correction.
    EXPECT_FLOAT_EQ(shots[0]->mVelX, (700.0f - float(pult.mX + 25)) / 120.0f);
    EXPECT_FLOAT_EQ(shots[0]->mVelZ, -7.0f);
}

TEST_F(PlantShootTest, TheKernelPultSometimesButters)
{
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& pult = AddPlant(board, 1, 2, KERNEL_PULT);
    int butter = 0;
    int kernels = 0;
    for (int shot = 0; shot < 40; ++shot)
    {
        pult.mLaunchCountdown = 1;
        pult.Update();
        // Butter or kernel is settled on the starting update. The state must be read now, because
        // it is back to idle once the shot is over.
        const bool buttering = pult.mState == PLANT_STATE_KERNEL_BUTTER;
        UpdatesWithShots(board, pult, 30);
        EXPECT_EQ(pult.mState, PLANT_STATE_IDLE);
        const std::vector<const Projectile*> shots = Projectiles(board);
        // Earlier projectiles stay in the pool, so the count grows by one with each shot and the
        // last entry is the new one.
        ASSERT_EQ(shots.size(), size_t(shot + 1));
        const Projectile& last = *shots.back();
        if (buttering)
        {
            ++butter;
            EXPECT_EQ(last.mProjectileType, PROJECTILE_BUTTER);
            EXPECT_FLOAT_EQ(last.mPosX, float(pult.mX + 12));
        }
        else
        {
            ++kernels;
            EXPECT_EQ(last.mProjectileType, PROJECTILE_KERNEL);
            EXPECT_FLOAT_EQ(last.mPosX, float(pult.mX + 19));
        }
    }
    // The choice is random, so the checks ask for at least one butter in 40 shots and for more
    // kernels than butter.
    EXPECT_GT(butter, 0);
    EXPECT_GT(kernels, butter);
}

TEST_F(PlantShootTest, TheCattailHomesOnTheNearestZombieTwicePerPeriod)
{
    Board& board = NightBoard();
    Plant& cattail = AddPlant(board, 2, 2, CATTAIL);
    ZombieAt(board, ZOMBIE, 0, 700.0f);
    // The nearer zombie is in row 3 and the cattail in row 2, so the target is picked by distance
    // and not by row.
    Zombie& nearest = ZombieAt(board, ZOMBIE, 3, float(cattail.mX + 100));
    cattail.mLaunchCountdown = 1;
    cattail.Update();
    const int period = cattail.mLaunchCountdown;
    std::vector<int> shots = UpdatesWithShots(board, cattail, period);
    // The spike leaves 31 updates after each start; the second start is at countdown 50.
    EXPECT_EQ(shots, (std::vector<int>{31, period - 19}));
    for (const Projectile* spike : Projectiles(board))
    {
        EXPECT_EQ(spike->mProjectileType, PROJECTILE_SPIKE);
        EXPECT_EQ(spike->mMotion, PROJECTILE_MOTION_HOMING);
        EXPECT_FLOAT_EQ(spike->mVelX, 2.0f);
        // Both spikes must carry the id of the nearer zombie, as homing follows the stored target.
        EXPECT_EQ(spike->mTargetZombieId, board.mZombies.IdOf(&nearest));
        EXPECT_EQ(spike->mDamageFlags, 11);
    }
}

TEST_F(PlantShootTest, ACactusRisesForABalloonShootsItHighAndLowersWhenItIsGone)
{
    Board& board = NightBoard();
    Plant& cactus = AddPlant(board, 1, 2, CACTUS);
    Zombie& balloon = ZombieAt(board, BALLOON_ZOMBIE, 2, 500.0f);
    ASSERT_EQ(balloon.mPhase, PHASE_BALLOON_FLYING);
    // Keeps an ordinary shot from falling due, so it is the balloon alone that makes the cactus
    // rise.
    cactus.mLaunchCountdown = 100;
    cactus.Update();
    EXPECT_EQ(cactus.mState, PLANT_STATE_CACTUS_RISING);
    EXPECT_EQ(CountSounds(SFX_PLANTGROW), 1);
    int updates = 0;
    // The cap keeps a cactus that never finishes rising from hanging the test; the assertion below
    // then fails instead.
    while (cactus.mState == PLANT_STATE_CACTUS_RISING && updates++ < 200)
        cactus.Update();
    ASSERT_EQ(cactus.mState, PLANT_STATE_CACTUS_HIGH);
    // Tall at once shoots: its spike leaves 22 updates later, high, with the flying flags.
    EXPECT_EQ(cactus.mShootCountdown, 23);
    // The shoot countdown of 23 gets down to 1 after 22 updates, and that is when the spike
    // leaves.
    EXPECT_EQ(UpdatesWithShots(board, cactus, 30), (std::vector<int>{22}));
    const std::vector<const Projectile*> spikes = Projectiles(board);
    ASSERT_EQ(spikes.size(), 1u);
    EXPECT_EQ(spikes[0]->mDamageFlags, int32_t(TARGETFLAG_FLYING));
    EXPECT_FLOAT_EQ(spikes[0]->mPosY, float(cactus.mY - 50));
    // With the balloon gone, a single update is enough for the cactus to begin lowering.
    balloon.mDead = true;
    cactus.Update();
    EXPECT_EQ(cactus.mState, PLANT_STATE_CACTUS_LOWERING);
    updates = 0;
    while (cactus.mState == PLANT_STATE_CACTUS_LOWERING && updates++ < 200)
        cactus.Update();
    EXPECT_EQ(cactus.mState, PLANT_STATE_CACTUS_LOW);
}

TEST_F(PlantShootTest, TheShortCactusShootsGroundZombiesLow)
{
    Board& board = NightBoard();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& cactus = AddPlant(board, 1, 2, CACTUS);
    cactus.mLaunchCountdown = 1;
    // The count includes the starting update, so the low spike leaves 34 updates after its start,
    // against 22 for the tall cactus.
    EXPECT_EQ(UpdatesWithShots(board, cactus, 40), (std::vector<int>{35}));
    const std::vector<const Projectile*> spikes = Projectiles(board);
    ASSERT_EQ(spikes.size(), 1u);
    EXPECT_EQ(spikes[0]->mDamageFlags, int32_t(TARGETFLAG_GROUND));
    EXPECT_FLOAT_EQ(spikes[0]->mPosX, float(cactus.mX + 70));
    // A ground target does not make the cactus rise; it shoots from its low state.
    EXPECT_EQ(cactus.mState, PLANT_STATE_CACTUS_LOW);
}

TEST_F(PlantShootTest, TheCobLeavesForTheChosenPoint)
{
    Board& board = NightBoard();
    Plant& cob = AddPlant(board, 2, 2, COB_CANNON);
    cob.mTargetX = 500;
    cob.mTargetY = 300;
    // Called directly with no target zombie, so the aim comes from the point stored in the plant
    // and no countdown is involved.
    cob.LaunchProjectile(nullptr, cob.mRow, 0);
    const std::vector<const Projectile*> shots = Projectiles(board);
    ASSERT_EQ(shots.size(), 1u);
    const Projectile& shell = *shots[0];
    EXPECT_EQ(shell.mProjectileType, PROJECTILE_COB);
    EXPECT_EQ(shell.mMotion, PROJECTILE_MOTION_LOBBED);
    EXPECT_FLOAT_EQ(shell.mVelZ, -8.0f);
    // The shell aims 40 px left of the chosen x, 500 - 40, while its row is looked up from the
    // chosen point itself.
    EXPECT_FLOAT_EQ(shell.mCobTargetX, 460.0f);
    EXPECT_EQ(shell.mCobTargetRow, board.PixelToGridY(500, 300));
    EXPECT_EQ(shell.mDamageFlags, 127);
    EXPECT_FLOAT_EQ(shell.mPosX, float(cob.mX - 44));
}

TEST_F(PlantShootTest, ASleepingShooterDoesNotShoot)
{
    Board& board = NewAdventureBoard(14, 1);
    board.mBackground = BACKGROUND_DAY;
    BeginPlay();
    ZombieAt(board, ZOMBIE, 2, 500.0f);
    Plant& puff = AddPlant(board, 1, 2, PUFF_SHROOM);
    // Without this check an awake shroom would make the empty shot list below prove nothing about
    // sleep.
    ASSERT_TRUE(puff.mAsleep);
    puff.mLaunchCountdown = 1;
    EXPECT_TRUE(UpdatesWithShots(board, puff, 60).empty());
}

// Two runs of a night level whose shooters fire at walking zombies give the same board, in every
// build.
TEST_F(PlantShootTest, ShootersAtWalkingZombiesGiveTheRecordedHashTwice)
{
    // Belongs to exactly this seed, set of plants and zombies, and number of ticks; changing any
    // of them, or any rule of play that they touch, can give another value.
    constexpr uint64_t kRecorded = 0x892a6b2e4b5da1bfull;
    // Clears the old board and its result, then builds everything anew, so the second run inherits
    // nothing from the first that could alter the hash.
    const auto run = [this]
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
        app.mBoardResult = BOARDRESULT_NONE;
        // A fresh effect system: the animation ids the records keep count in the hash.
        app.mEffectSystem->FreeAll();
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        // Seeded before the board is made, so random draws during setup repeat as well as those
        // during play.
        SeedRandom(kSeed);
        Board& board = NewAdventureBoard(14, 1);
        BeginPlay();
        const int32_t shooters[] = {PEASHOOTER, REPEATER, GATLING_PEA, THREEPEATER, FUME_SHROOM,
                                    GLOOM_SHROOM, CABBAGE_PULT, KERNEL_PULT, STARFRUIT, CACTUS, SUN_SHROOM};
        // Column i % 3 and row i % 5 do not repeat as a pair until i reaches 15, so the eleven
        // plants get separate cells: i = 5 goes to column 2, row 0. Column 3 stays free for the
        // sunflower.
        for (int32_t i = 0; i < int32_t(std::size(shooters)); ++i)
            AddPlant(board, i % 3, i % 5, shooters[i]);
        AddPlant(board, 3, 0, SUNFLOWER);
        for (int32_t row = 0; row < 5; ++row)
            AddZombie(board, row % 2 == 0 ? ZOMBIE : CONEHEAD_ZOMBIE, row);
        AddZombie(board, BALLOON_ZOMBIE, 4);
        Tick(1500);
        // Guards against two matching hashes of a board on which nothing was fired.
        EXPECT_GT(LiveProjectiles(board), 0);
        return StateHash();
    };
    const uint64_t first = run();
    // Two equal runs show that play repeats within one process; the recorded value also catches a
    // change that shifts both runs alike.
    EXPECT_EQ(run(), first);
    // On failure the new hash is printed in hexadecimal, the form in which the constant is
    // written.
    EXPECT_EQ(first, kRecorded) << std::hex << first;
}

} // namespace
