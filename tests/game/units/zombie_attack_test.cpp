/*
 * Puts single attacking zombies on boards in play and checks what their routines do to plants,
 * other zombies, projectiles and the ice. A test places the zombie at a chosen x, sets the health
 * or countdown that brings it to the brink of acting, then either calls one routine directly or
 * steps that zombie's Update. The board itself is not stepped, so projectiles stay where they were
 * launched and bystanders change only through the zombie under test. Where a test loops over cases
 * with a new board each, KillBoard ends one case before the next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_attack_fixture.h"

namespace
{
using TestSupport::ZombieAttackFixture;

class ZombieAttackTest : public ZombieAttackFixture
{
protected:
    static int CountProjectiles(const Board& board, int32_t type)
    {
        int count = 0;
        for (const Projectile& projectile : board.mProjectiles)
        {
            // Projectiles marked dead can still be in the pool and must not count.
            if (!projectile.mDead && projectile.mProjectileType == type)
                ++count;
        }
        return count;
    }

    // Gives the first live zombie of the kind in pool order, or null when there is none, so it
    // serves both as a condition to wait for and as a way to fetch the zombie afterwards.
    static Zombie* FindKind(Board& board, int32_t type)
    {
        for (Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && zombie.mZombieType == type)
                return &zombie;
        }
        return nullptr;
    }

    static int HiddenBalls(const Zombie& catapult)
    {
        int hidden = 0;
        for (const char* track : {"Zombie_catapult_basketball", "Zombie_catapult_basketball2",
                                  "Zombie_catapult_basketball3", "Zombie_catapult_basketball4"})
            hidden += TrackHidden(catapult, track) ? 1 : 0;
        return hidden;
    }

    // A zombie or plant touched by a blast: dead, burnt or hurt.
    static bool Hurt(const Zombie& zombie, int32_t health)
    {
        // One of the three signs is enough, since a blast may burn a zombie without marking it
        // dead yet. The caller passes the health from before the blast.
        return zombie.mDead || zombie.mPhase == PHASE_BURNT || zombie.mBodyHealth < health;
    }
};

// A catapult with its twenty balls throws twenty of them from x 650, one every 3 s, then walks on;
// the balls drawn on it go one by one from the fifth-last throw.
TEST_F(ZombieAttackTest, ACatapultThrowsItsTwentyBallsThenWalksOn)
{
    Board& board = PlayingBoard();
    // The plant has so much health that the catapult keeps a target for all twenty throws.
    PutPlant(board, PEASHOOTER, 1, 2, 1000000);
    Zombie& catapult = AddZombie(board, CATAPULT_ZOMBIE, 2);
    PlaceAt(catapult, 650.0f);
    ASSERT_EQ(catapult.mSpecialCounter, 20);

    std::vector<int> hiddenAfterThrow;
    int32_t left = catapult.mSpecialCounter;
    // The bound is 6400 updates, 320 for each throw; running into it leaves fewer than twenty
    // entries, which the size check reports.
    for (int i = 0; i < 20 * 320 && catapult.mSpecialCounter > 0; ++i)
    {
        catapult.Update();
        // A change of the counter marks a throw. Recording once per change also shows that the
        // counter falls one at a time, as a fall of two would leave the list short.
        if (catapult.mSpecialCounter != left)
        {
            left = catapult.mSpecialCounter;
            hiddenAfterThrow.push_back(HiddenBalls(catapult));
            // Only the catapult is updated, so no ball lands and the live balls equal the throws
            // made: with 17 left there are 3.
            EXPECT_EQ(CountProjectiles(board, PROJECTILE_BASKETBALL), 20 - left);
        }
    }
    ASSERT_EQ(hiddenAfterThrow.size(), 20u);
    // Throw 15 gives 0 hidden balls, throw 16 gives 1 and throw 19 gives 4; throw 20 would give 5
    // and is held at the four balls drawn.
    for (size_t shot = 0; shot < hiddenAfterThrow.size(); ++shot)
        EXPECT_EQ(hiddenAfterThrow[shot], std::clamp(int(shot) + 1 - 15, 0, 4)) << "throw " << shot + 1;
    EXPECT_EQ(catapult.mPhase, PHASE_NORMAL);
    const float x = catapult.mPosX;
    // With the counter at 0 the plant is still there, yet these updates must add no ball and must
    // move the catapult left.
    for (int i = 0; i < 400; ++i)
        catapult.Update();
    EXPECT_EQ(CountProjectiles(board, PROJECTILE_BASKETBALL), 20);
    EXPECT_LT(catapult.mPosX, x);
}

// The ball is lobbed at the leftmost plant of the row from the basket, over at least 40 pixels.
TEST_F(ZombieAttackTest, TheBallFliesToTheLeftmostPlant)
{
    Board& board = PlayingBoard();
    Plant& near = PutPlant(board, PEASHOOTER, 5, 2);
    Plant& far = PutPlant(board, PEASHOOTER, 1, 2);
    PutPlant(board, SPIKEWEED, 0, 2);
    Zombie& catapult = AddZombie(board, CATAPULT_ZOMBIE, 2);
    PlaceAt(catapult, 640.0f);
    // Column 1 wins over the nearer plant in column 5. The spikeweed in column 0 is further left
    // still but is passed over as a target.
    EXPECT_EQ(catapult.FindCatapultTarget(), &far);
    catapult.LaunchBasketball();
    const Projectile* ball = nullptr;
    // A single launch was made on this board, so the last projectile in the pool is the ball.
    for (const Projectile& projectile : board.mProjectiles)
        ball = &projectile;
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->mMotion, PROJECTILE_MOTION_LOBBED);
    // The ball starts 113 right of the catapult, at 753, and aims 20 right of the plant's x,
    // covering the distance in 120 updates. For a plant at x 120 that is 613 / 120, about 5.11 an
    // update, negative because it flies left.
    EXPECT_FLOAT_EQ(ball->mVelX, -((640.0f + 113.0f) - float(far.mX) - 20.0f) / 120.0f);
    EXPECT_FLOAT_EQ(ball->mAccZ, 0.115f);
    (void)near;
}

// The gargantuar throws its imp only past x 400, below half its health and while it carries it.
TEST_F(ZombieAttackTest, TheGargantuarThrowsOnlyPastFourHundredBelowHalfHealth)
{
    struct Case
    {
        float x;
        int32_t health;
        bool hasImp;
        bool throws;
    };
    // 401 against 400 and 1499 against 1500 sit on either side of the limits, and both limits are
    // strict: exactly 400 or exactly 1500 gives no throw. The last case meets both but has no imp.
    const Case cases[] = {
        {401.0f, 1499, true, true}, {400.0f, 1499, true, false}, {700.0f, 1500, true, false},
        {700.0f, 1499, true, true}, {700.0f, 1000, false, false},
    };
    Board& board = PlayingBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " health " << c.health << " imp " << c.hasImp);
        Zombie& gargantuar = AddZombie(board, GARGANTUAR, 2);
        PlaceAt(gargantuar, c.x);
        gargantuar.mBodyHealth = c.health;
        gargantuar.mHasObject = c.hasImp;
        // One update is enough for the decision, so the phase shows it at once.
        gargantuar.Update();
        EXPECT_EQ(gargantuar.mPhase == PHASE_GARGANTUAR_THROWING, c.throws);
        // The cases share one board, so each gargantuar is removed before the next one is added.
        gargantuar.DieNoLoot();
    }
}

// The expected values follow the larger of x - 360 and 40, less 180 on the roof. So 420 gives 60
// and 380 gives 40 instead of 20; on the roof 700 gives 340 - 180 = 160, and 300 gives 40 - 180 =
// -140, which makes negative distances valid there.
TEST_F(ZombieAttackTest, TheImpsThrowDistanceFollowsTheRoofAndItsLimits)
{
    struct Case
    {
        float x;
        bool roof;
        float distance;
    };
    const Case cases[] = {
        {800.0f, false, 440.0f}, {420.0f, false, 60.0f}, {380.0f, false, 40.0f}, {100.0f, false, 40.0f},
        {700.0f, true, 160.0f},  {450.0f, true, -90.0f}, {300.0f, true, -140.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Zombie::ImpThrowDistance(c.x, c.roof), c.distance) << c.x << (c.roof ? " roof" : "");
}

// The thrown imp flies left from the gargantuar's hand, long throws shortened by up to 100, and
// lands walking.
TEST_F(ZombieAttackTest, TheThrownImpFliesAndLands)
{
    struct Case
    {
        float x;
        float shortest;
        float longest;
    };
    // From 800 the full distance is 440, and the shortening may bring it down to 340. From 450 it
    // is 90, which counts as a short throw and is not shortened, so both bounds are the same.
    for (const Case& c : {Case{800.0f, 340.0f, 440.0f}, Case{450.0f, 90.0f, 90.0f}})
    {
        SCOPED_TRACE(c.x);
        Board& board = PlayingBoard();
        Zombie& gargantuar = AddZombie(board, GARGANTUAR, 2);
        PlaceAt(gargantuar, c.x);
        gargantuar.mBodyHealth = 1000;
        // Stops at the update that creates the imp, before the imp has moved, so its position can
        // be compared with the gargantuar's. The assertion also guarantees that the lookup below
        // is not null.
        ASSERT_TRUE(RunUntil(gargantuar, 600, [&] { return FindKind(board, IMP) != nullptr; }));
        Zombie& imp = *FindKind(board, IMP);
        EXPECT_FALSE(gargantuar.mHasObject);
        EXPECT_TRUE(TrackHidden(gargantuar, "Zombie_imp_body"));
        EXPECT_TRUE(TrackHidden(gargantuar, "Zombie_gargantuar_whiterope"));
        EXPECT_EQ(imp.mPhase, PHASE_IMP_FLYING);
        EXPECT_EQ(imp.mRow, 2);
        EXPECT_FLOAT_EQ(imp.mPosX, gargantuar.mPosX - 133.0f);
        EXPECT_EQ(imp.mAltitude, 88.0f);
        EXPECT_EQ(imp.mRenderOrder, gargantuar.mRenderOrder + 1);
        // The motion value is the speed per update, set to cover the distance in 120 updates; 90
        // pixels give 0.75. The margin of 0.01 allows for float rounding.
        EXPECT_GE(imp.mMotionValue * 120.0f, c.shortest - 0.01f);
        EXPECT_LE(imp.mMotionValue * 120.0f, c.longest + 0.01f);
        const float start = imp.mPosX;
        // From here only the imp is stepped, while the gargantuar waits in the middle of its
        // throw.
        ASSERT_TRUE(RunUntil(imp, 400, [&] { return imp.mPhase == PHASE_IMP_LANDING; }));
        EXPECT_EQ(imp.mAltitude, 0.0f);
        // This holds for the 90-pixel throw too, so at 0.75 an update the imp must stay in the air
        // for longer than the 120 updates its speed is based on.
        EXPECT_LT(imp.mPosX, start - 100.0f);
        ASSERT_TRUE(RunUntil(imp, 400, [&] { return imp.mPhase == PHASE_NORMAL; }));
        ASSERT_TRUE(RunUntil(gargantuar, 600, [&] { return gargantuar.mPhase == PHASE_NORMAL; }));
        app.KillBoard();
    }
}

// A spikerock hurts the smashing gargantuar by 20 each blow and wears down; only the blow that
// breaks it smashes what else stands on the cell.
TEST_F(ZombieAttackTest, ASpikerockWearsTheGargantuarAndBreaksOnlyAtZero)
{
    Board& board = PlayingBoard();
    Plant& pot = PutPlant(board, FLOWER_POT, 4, 2);
    // At 50 a blow, a health of 100 makes the first blow leave the rock standing and the second
    // one break it.
    Plant& rock = PutPlant(board, SPIKEROCK, 4, 2, 100);
    Zombie& gargantuar = AddZombie(board, GARGANTUAR, 2);
    PlaceAt(gargantuar, float(rock.mX + 20));
    const int32_t health = gargantuar.mBodyHealth;

    ASSERT_TRUE(RunUntil(gargantuar, 20, [&] { return gargantuar.mPhase == PHASE_GARGANTUAR_SMASHING; }));
    // Waiting for the first loss of health stops right at the blow, so the pot is checked at the
    // moment it could have been squashed.
    ASSERT_TRUE(RunUntil(gargantuar, 600, [&] { return rock.mHealth < 100; }));
    EXPECT_EQ(gargantuar.mBodyHealth, health - 20);
    EXPECT_EQ(rock.mHealth, 50);
    EXPECT_FALSE(pot.mSquished);
    ASSERT_TRUE(RunUntil(gargantuar, 600, [&] { return gargantuar.mPhase == PHASE_NORMAL; }));
    // The rest of the smash costs nothing more, so the 20 is taken once for each blow and not for
    // each update in contact.
    EXPECT_EQ(gargantuar.mBodyHealth, health - 20);

    ASSERT_TRUE(RunUntil(gargantuar, 1000, [&] { return rock.mDead; }));
    EXPECT_EQ(gargantuar.mBodyHealth, health - 40);
    // The pot that outlived the first blow goes with the rock on the second.
    EXPECT_TRUE(pot.mSquished);
}

// Any other plant in front is smashed flat with its whole cell at the blow.
TEST_F(ZombieAttackTest, TheGargantuarSmashesTheCellInFront)
{
    Board& board = PlayingBoard();
    Plant& nut = PutPlant(board, WALL_NUT, 4, 2, 4000);
    Plant& pumpkin = PutPlant(board, PUMPKIN, 4, 2, 4000);
    Plant& neighbour = PutPlant(board, PEASHOOTER, 3, 2);
    Zombie& gargantuar = AddZombie(board, GARGANTUAR, 2);
    PlaceAt(gargantuar, float(nut.mX + 20));
    // Stops at the update of the blow. The board is not stepped, so the shake countdown checked
    // below still has its starting value.
    ASSERT_TRUE(RunUntil(gargantuar, 600, [&] { return nut.mSquished; }));
    EXPECT_TRUE(pumpkin.mSquished);
    EXPECT_FALSE(neighbour.mSquished);
    EXPECT_EQ(board.mShakeCountdown, 12);
}

// An ordinary jack's blast reaches plants and hypnotised zombies; a hypnotised jack's only the
// ordinary zombies.
TEST_F(ZombieAttackTest, TheJackHurtsOnlyTheOtherSide)
{
    for (bool hypnotisedJack : {false, true})
    {
        SCOPED_TRACE(hypnotisedJack);
        Board& board = PlayingBoard();
        Plant& plant = PutPlant(board, PEASHOOTER, 5, 2);
        Zombie& jack = AddZombie(board, JACK_IN_THE_BOX_ZOMBIE, 2);
        // The jack stands at the plant's x with one zombie 30 to each side, so all three are in
        // reach and only the sides decide who is hurt.
        PlaceAt(jack, float(plant.mX));
        jack.mHypnotized = hypnotisedJack;
        Zombie& friendOfPlants = AddZombie(board, ZOMBIE, 2);
        PlaceAt(friendOfPlants, float(plant.mX + 30));
        friendOfPlants.mHypnotized = true;
        Zombie& ordinary = AddZombie(board, ZOMBIE, 2);
        PlaceAt(ordinary, float(plant.mX - 30));
        // Both bystanders are of the same kind, so one health value serves for the two of them.
        const int32_t health = ordinary.mBodyHealth;

        jack.mPhaseCountdown = 0;
        ASSERT_TRUE(RunUntil(jack, 200, [&] { return jack.mDead; }));
        // The plant and the hypnotised zombie share one result, and the ordinary zombie has the
        // opposite one.
        EXPECT_EQ(plant.mDead, !hypnotisedJack);
        EXPECT_EQ(Hurt(friendOfPlants, health), !hypnotisedJack);
        EXPECT_EQ(Hurt(ordinary, health), hypnotisedJack);
        app.KillBoard();
    }
}

// The zomboni slows from 0.25 at x 700 to 0.1 at x 400 and keeps that speed further left; popped
// tyres bleed the speed away instead.
TEST_F(ZombieAttackTest, TheZomboniSlowsTowardsTheHouse)
{
    Board& board = PlayingBoard();
    Zombie& zomboni = AddZombie(board, ZOMBONI, 2);
    struct Step
    {
        float x;
        float speed;
    };
    // Between 700 and 400 the speed falls by 0.0005 a pixel: at 550 it is 0.1 + 150 * 0.0005 =
    // 0.175, at 401 it is 0.1005. At 400 and below it is no longer worked out and the last value
    // stays, so the steps must run from right to left on the same zomboni.
    for (const Step& step : {Step{800.0f, 0.25f}, Step{700.0f, 0.25f}, Step{550.0f, 0.175f}, Step{401.0f, 0.1005f},
                             Step{400.0f, 0.1005f}, Step{150.0f, 0.1005f}})
    {
        PlaceAt(zomboni, step.x);
        zomboni.UpdateZomboni();
        EXPECT_NEAR(zomboni.mSpeed, step.speed, 1e-5f) << step.x;
    }
    // At 700 the speed would go back to 0.25 with whole tyres. With popped ones the 0.1005 left
    // from the last step drops to 0.1 instead, whatever the position.
    zomboni.mTyresPopped = true;
    PlaceAt(zomboni, 700.0f);
    zomboni.UpdateZomboni();
    EXPECT_NEAR(zomboni.mSpeed, 0.1f, 1e-5f);
}

// The ice trail starts 118 pixels right of the zomboni, never left of x 25 (x 500 on the roof),
// and lasts 3000 updates (for ever in Bobsled Bonanza).
TEST_F(ZombieAttackTest, TheZomboniLaysAnIceTrail)
{
    struct Case
    {
        int32_t level;
        float x;
        int32_t iceX;
    };
    // On level 10, 300 + 118 gives 418, and -150 + 118 = -32 is raised to 25. On level 41, a roof
    // level, 418 is raised to 500, while 600 + 118 = 718 is above the limit and stays.
    for (const Case& c : {Case{10, 300.0f, 418}, Case{10, -150.0f, 25}, Case{41, 300.0f, 500}, Case{41, 600.0f, 718}})
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " x " << c.x);
        Board& board = PlayingBoard(c.level);
        Zombie& zomboni = AddZombie(board, ZOMBONI, 1);
        PlaceAt(zomboni, c.x);
        zomboni.UpdateZomboni();
        EXPECT_EQ(board.mIceX[1], c.iceX);
        EXPECT_EQ(board.mIceCountdown[1], 3000);
        // The trail only ever grows towards the house.
        PlaceAt(zomboni, c.x + 100.0f);
        zomboni.UpdateZomboni();
        // Standing 100 further right would put the edge at 518 in the first case, but the smaller
        // 418 is kept.
        EXPECT_EQ(board.mIceX[1], c.iceX);
        app.KillBoard();
    }
    Board& bonanza = NewBoard(GAMEMODE_BOBSLED_BONANZA);
    BeginPlay();
    Zombie& zomboni = AddZombie(bonanza, ZOMBONI, 1);
    PlaceAt(zomboni, 500.0f);
    zomboni.UpdateZomboni();
    EXPECT_EQ(bonanza.mIceCountdown[1], std::numeric_limits<int32_t>::max());
}

// The yeti walks off after its time on the ziro, taking its loot along.
TEST_F(ZombieAttackTest, TheYetiFleesWhenItsTimeIsUp)
{
    Board& board = PlayingBoard();
    Zombie& yeti = AddZombie(board, ZOMBIE_YETI, 2);
    PlaceAt(yeti, 500.0f);
    // A countdown of 1 runs out within the single update below.
    yeti.mPhaseCountdown = 1;
    yeti.Update();
    EXPECT_EQ(yeti.mPhase, PHASE_YETI_FLEEING);
    EXPECT_FALSE(yeti.mHasObject);
    EXPECT_TRUE(yeti.IsWalkingBackwards());
    // Walking backwards takes the yeti to the right, so it is placed out past that side, where one
    // update removes it.
    PlaceAt(yeti, 851.0f);
    yeti.Update();
    EXPECT_TRUE(yeti.mDead);
}

// While frozen or buttered none of the kinds' routines acts: no throw, smash, dive, pop, flight,
// flight of peas, fire or flight from the ziro.
TEST_F(ZombieAttackTest, FrozenOrButteredKindsDoNothing)
{
    struct Case
    {
        const char* name;
        // The zombie is made by a function because each run needs it on its own new board.
        std::function<Zombie&(Board&)> make;
    };
    // The return type must be written out: without it the lambda would return a copy, and changes
    // made to it would miss the zombie on the board.
    const auto at = [this](Board& board, int32_t type, float x) -> Zombie& {
        Zombie& zombie = AddZombie(board, type, 2);
        PlaceAt(zombie, x);
        return zombie;
    };
    const Case cases[] = {
        {"catapult", [&](Board& board) -> Zombie& { return at(board, CATAPULT_ZOMBIE, 600.0f); }},
        {"gargantuar", [&](Board& board) -> Zombie& {
             Zombie& zombie = at(board, GARGANTUAR, 700.0f);
             // Below half health, right of 400 and with its imp, this gargantuar would throw at
             // its next free update.
             zombie.mBodyHealth = 1000;
             return zombie;
         }},
        {"jack", [&](Board& board) -> Zombie& {
             Zombie& zombie = at(board, JACK_IN_THE_BOX_ZOMBIE, 500.0f);
             zombie.mPhaseCountdown = 0;
             return zombie;
         }},
        {"bungee", [&](Board& board) -> Zombie& { return AddZombie(board, BUNGEE_ZOMBIE, 2); }},
        {"yeti", [&](Board& board) -> Zombie& {
             Zombie& zombie = at(board, ZOMBIE_YETI, 500.0f);
             zombie.mPhaseCountdown = 0;
             return zombie;
         }},
        {"zomboni", [&](Board& board) -> Zombie& {
             Zombie& zombie = at(board, ZOMBONI, 500.0f);
             // At x 500 the zomboni's routine would set 0.15, so a speed still at 0.3 shows that
             // it did not run.
             zombie.mSpeed = 0.3f;
             return zombie;
         }},
        {"jalapeno head", [&](Board& board) -> Zombie& {
             Zombie& zombie = at(board, JALAPENO_ZOMBIE, 500.0f);
             zombie.mPhaseCountdown = 0;
             return zombie;
         }},
        {"peashooter head", [&](Board& board) -> Zombie& {
             Zombie& zombie = at(board, PEASHOOTER_ZOMBIE, 500.0f);
             zombie.mPhaseCountdown = 0;
             return zombie;
         }},
    };
    for (bool butter : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (butter ? " buttered" : " frozen"));
            Board& board = PlayingBoard();
            // Gives the catapult a target in its row, so that a missing throw comes from the
            // freeze or the butter.
            PutPlant(board, PEASHOOTER, 2, 2, 100000);
            Zombie& zombie = c.make(board);
            (butter ? zombie.mButterCountdown : zombie.mIceTrapCountdown) = 100;
            const int32_t phase = zombie.mPhase;
            const float altitude = zombie.mAltitude;
            const float speed = zombie.mSpeed;
            const int32_t balls = zombie.mSpecialCounter;
            // 50 updates stay within the countdown of 100, so the zombie is held for the whole
            // run.
            for (int i = 0; i < 50; ++i)
                zombie.Update();
            EXPECT_FALSE(zombie.mDead);
            EXPECT_EQ(zombie.mPhase, phase);
            // Exact comparison is meant here and for the speed: a held zombie must not change
            // these values at all.
            EXPECT_EQ(zombie.mAltitude, altitude);
            EXPECT_EQ(zombie.mSpeed, speed);
            EXPECT_EQ(zombie.mSpecialCounter, balls);
            EXPECT_EQ(board.mProjectiles.LiveCount(), 0u);
            // Row 2 is the zombie's own row, and a countdown of 0 means that no ice was laid
            // there.
            EXPECT_EQ(board.mIceCountdown[2], 0);
            app.KillBoard();
        }
    }
}

// The jalapeno head burns its row's plants and goes with them.
TEST_F(ZombieAttackTest, TheJalapenoHeadBurnsItsRow)
{
    Board& board = PlayingBoard();
    Plant& inRow = PutPlant(board, PEASHOOTER, 2, 2);
    // A wall-nut near the other end of the row shows that neither distance nor a tougher plant
    // stops the fire.
    Plant& farInRow = PutPlant(board, WALL_NUT, 7, 2);
    Plant& otherRow = PutPlant(board, PEASHOOTER, 2, 3);
    Zombie& jalapeno = AddZombie(board, JALAPENO_ZOMBIE, 2);
    jalapeno.mPhaseCountdown = 1;
    const int32_t lost = board.mPlantsLost;
    jalapeno.Update();
    EXPECT_TRUE(jalapeno.mDead);
    EXPECT_TRUE(inRow.mDead);
    EXPECT_TRUE(farInRow.mDead);
    EXPECT_FALSE(otherRow.mDead);
    // Both burnt plants count as lost; the one in row 3 does not.
    EXPECT_EQ(board.mPlantsLost, lost + 2);
}

// The pea heads shoot to the left: one pea every 150 updates, the gatling head four.
TEST_F(ZombieAttackTest, PeaHeadsShootLeft)
{
    struct Case
    {
        int32_t type;
        int peas;
    };
    for (const Case& c : {Case{PEASHOOTER_ZOMBIE, 2}, Case{GATLING_PEA_ZOMBIE, 8}})
    {
        SCOPED_TRACE(c.type);
        Board& board = PlayingBoard();
        // No plant is put on the board, so the heads must fire without a target.
        Zombie& zombie = AddZombie(board, c.type, 2);
        PlaceAt(zombie, 600.0f);
        for (int i = 0; i < 310; ++i)
            zombie.Update();
        // 310 updates hold two volleys, at one every 150, and end well before a third: 2 * 1 peas,
        // or 2 * 4 for the gatling head.
        EXPECT_EQ(CountProjectiles(board, PROJECTILE_ZOMBIE_PEA), c.peas);
        for (const Projectile& pea : board.mProjectiles)
        {
            EXPECT_EQ(pea.mMotion, PROJECTILE_MOTION_BACKWARDS);
            EXPECT_EQ(pea.mRow, 2);
        }
        app.KillBoard();
    }
}

// The squash head leaves the eating body, comes down on the plant's cell and flattens it; then the
// headless body falls.
TEST_F(ZombieAttackTest, TheSquashHeadJumpsOnThePlantItWasEating)
{
    Board& board = PlayingBoard();
    Plant& plant = PutPlant(board, WALL_NUT, 4, 2, 4000);
    Plant& neighbour = PutPlant(board, PEASHOOTER, 3, 2);
    Zombie& squash = AddZombie(board, SQUASH_ZOMBIE, 2);
    PlaceAt(squash, float(plant.mX));
    ASSERT_TRUE(RunUntil(squash, 50, [&] { return squash.mPhase == PHASE_SQUASH_RISING; }));
    // The head counts as gone from the moment it rises, although the same zombie object goes on to
    // carry out the jump.
    EXPECT_FALSE(squash.mHasHead);
    EXPECT_EQ(squash.mTargetColumn, 4);
    // The plant is flattened while the phase is still falling, and only the target column is hit,
    // so the neighbour in column 3 survives.
    ASSERT_TRUE(RunUntil(squash, 200, [&] { return plant.mSquished; }));
    EXPECT_EQ(squash.mPhase, PHASE_SQUASH_FALLING);
    EXPECT_FALSE(neighbour.mSquished);
    // Waits until both jump phases are over. The body may then be falling or already removed, so
    // the check below accepts either.
    ASSERT_TRUE(RunUntil(squash, 200, [&] { return squash.mPhase != PHASE_SQUASH_FALLING && squash.mPhase != PHASE_SQUASH_DONE; }));
    EXPECT_TRUE(squash.mDead || squash.mPhase == PHASE_DYING);
}

} // namespace
