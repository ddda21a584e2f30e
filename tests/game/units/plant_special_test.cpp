/*
 * Exercises plants whose effect is a one-off event or a contact with zombies: bombs, mines, ice,
 * fire, wind, spikes, torchwoods and being crushed. A typical test takes a board from the fixture,
 * places plants by column and row and zombies by row and pixel, then either calls the ability
 * directly or updates the plant until a countdown has run. Results are read back from the board,
 * its objects and the sounds and samples recorded in app. Tests with several rounds kill the board
 * after each one and clear the sound record they count, because app and profile outlive the board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/data/achievement_table.h"
#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantSpecialTest : public PlantAbilityFixture
{
protected:
    // A burnt zombie chars, or vanishes at once when it has no charred body to show.
    static bool Burnt(const Zombie& zombie) { return zombie.mDead || zombie.mPhase == PHASE_BURNT; }
};

// Nine zombies stand within reach and a tenth out of reach in the first round, so the achievement
// must count those burnt and not those on the board.
TEST_F(PlantSpecialTest, ACherryBombOnTenZombiesEarnsTheExplodonatorButNotOnNine)
{
    for (int count : {9, 10})
    {
        SCOPED_TRACE(count);
        // The profile is shared by both rounds, so the flag is cleared to make sure that only this
        // round's blast can set it.
        profile->mAchievements[ACHIEVEMENT_EXPLODONATOR] = false;
        Board& board = PlayingBoard();
        Plant& bomb = AddPlant(board, 4, 2, CHERRY_BOMB);
        std::vector<Zombie*> zombies;
        // The row cycles through 1, 2 and 3, the bomb's own row and one to either side. Ten
        // zombies split 4, 3 and 3, so the count needs all three rows to be hit.
        for (int i = 0; i < count; ++i)
            zombies.push_back(&ZombieAt(board, ZOMBIE, 1 + i % 3, bomb.mX + 40));
        // Same pixel position as the victims but two rows below the bomb, so only the row distance
        // can spare it.
        Zombie& outside = ZombieAt(board, ZOMBIE, 4, bomb.mX + 40);
        // The bomb goes off when its fuse runs out.
        ASSERT_TRUE(UpdateUntil(bomb, [&] { return bomb.mDead; }, 101));
        for (Zombie* zombie : zombies)
            EXPECT_TRUE(Burnt(*zombie));
        EXPECT_FALSE(Burnt(outside));
        EXPECT_EQ(Achieved(ACHIEVEMENT_EXPLODONATOR), count == 10);
        EXPECT_EQ(CountSound(SFX_CHERRYBOMB), 1);
        EXPECT_EQ(board.mShakeCountdown, 12);
        EXPECT_EQ(CountLiveParticleSystems(PARTICLE_POWIE), 1);
        // Sounds pile up in app across boards. Without the clear the second round would count two
        // cherry bomb sounds instead of one.
        app.KillBoard();
        app.sounds.clear();
    }
}

// The reach is inclusive and is measured from the right edge of the mine's attack rectangle: a
// walking zombie must touch it at gap 0, while an eating one is still caught at 30. Each limit is
// paired with the first pixel beyond it, 1 and 31.
TEST_F(PlantSpecialTest, AnArmedMineGoesOffForAnEatingZombieUpToThirtyPixelsAway)
{
    struct Case
    {
        // Pixels from the right edge of the attack rectangle to the zombie's position; -10 means
        // the two overlap.
        int32_t mGap;
        bool mEating;
        bool mGoesOff;
    };
    const Case cases[] = {{-10, false, true}, {0, false, true}, {1, false, false},
                          {30, true, true},   {31, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gap " << c.mGap << " eating " << c.mEating);
        Board& board = PlayingBoard();
        Plant& mine = AddPlant(board, 3, 2, POTATO_MINE);
        // The state is set by hand so that the test need not wait for the mine to arm itself.
        mine.mState = PLANT_STATE_POTATO_ARMED;
        Zombie& zombie = ZombieAt(board, ZOMBIE, 2, mine.GetPlantAttackRect(0).Right() + c.mGap);
        zombie.mIsEating = c.mEating;
        // A single direct call, with no board update before it, so the zombie is still at the
        // exact gap when the mine looks for it.
        mine.UpdatePotatoMine();
        EXPECT_EQ(mine.mDead, c.mGoesOff);
        EXPECT_EQ(CountLiveParticleSystems(PARTICLE_POTATO_MINE), c.mGoesOff ? 1 : 0);
        app.KillBoard();
    }
}

// Both zombies share a pixel position and differ only in row, which shows that the blast stays in
// the mine's row while the kill earns the achievement.
TEST_F(PlantSpecialTest, AMineThatKillsEarnsSpudow)
{
    Board& board = PlayingBoard();
    Plant& mine = AddPlant(board, 3, 2, POTATO_MINE);
    mine.mState = PLANT_STATE_POTATO_ARMED;
    Zombie& zombie = ZombieAt(board, ZOMBIE, 2, mine.mX + 20);
    Zombie& nextRow = ZombieAt(board, ZOMBIE, 3, mine.mX + 20);
    mine.UpdatePotatoMine();
    EXPECT_TRUE(mine.mDead);
    // A killed zombie may still be on the board playing out its death, so either being dead or
    // having no health left is accepted.
    EXPECT_TRUE(zombie.mDead || zombie.mBodyHealth <= 0);
    EXPECT_EQ(nextRow.mBodyHealth, nextRow.mBodyMaxHealth);
    EXPECT_TRUE(Achieved(ACHIEVEMENT_SPUDOW));
}

// The distance is taken from the middle of the plant, not its left edge. In its own row 250 pixels
// is still burnt and 251 is not, and zombies two and three rows below, level with the centre, burn
// too.
TEST_F(PlantSpecialTest, DoomReachesTwoHundredFiftyPixelsAcrossRowsAndLeavesACrater)
{
    Board& board = PlayingBoard();
    Plant& doom = AddPlant(board, 4, 1, DOOM_SHROOM);
    // It shares the doom-shroom's square and must go with it, while the peashooter one column over
    // must survive the same blast.
    Plant& pumpkin = AddPlant(board, 4, 1, PUMPKIN);
    Plant& neighbour = AddPlant(board, 5, 1, PEASHOOTER);
    const int32_t centreX = doom.mX + doom.mWidth / 2;
    struct Case
    {
        int32_t mRow;
        int32_t mHitLeft;
        bool mBurnt;
    };
    const Case cases[] = {{1, centreX + 250, true}, {1, centreX + 251, false}, {3, centreX, true}, {4, centreX, true}};
    std::vector<Zombie*> zombies;
    for (const Case& c : cases)
        zombies.push_back(&ZombieAt(board, ZOMBIE, c.mRow, c.mHitLeft));
    doom.DoSpecial();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Burnt(*zombies[i]), cases[i].mBurnt);
    }
    EXPECT_TRUE(doom.mDead);
    EXPECT_TRUE(pumpkin.mDead);
    EXPECT_FALSE(neighbour.mDead);
    const GridItem* crater = board.GetGridItemAt(GRIDITEM_CRATER, 4, 1);
    ASSERT_NE(crater, nullptr);
    EXPECT_EQ(crater->mCounter, 18000);
    // The row is scaled by 10000 and added to a base, so row 1 gives 210001.
    EXPECT_EQ(crater->mRenderOrder, 1 * 10000 + 200001);
    // Comparing the whole list also proves that no other sample was played.
    EXPECT_EQ(app.samples, std::vector<int>{int(SOUND_DOOMSHROOM)});
}

// One zombie stands in each of the six rows, from pixel 300 in row 0 to 600 in row 5, so the
// freeze has to reach across rows and columns alike. The two pool rows, 2 and 3, get zombies with
// a ducky tube.
TEST_F(PlantSpecialTest, AnIceShroomTrapsEveryZombieAndStillsThePool)
{
    Board& board = PlayingBoard(true);
    Plant& ice = AddPlant(board, 2, 0, ICE_SHROOM);
    std::vector<Zombie*> zombies;
    for (int32_t row = 0; row < 6; ++row)
        zombies.push_back(&ZombieAt(board, row == 2 || row == 3 ? DUCKY_TUBE_ZOMBIE : ZOMBIE, row, 300 + 60 * row));
    // The board only needs some live particle system to point at, so an ordinary explosion effect
    // serves as the sparkle.
    ParticleSystem* sparkle = CreateParticleSystem(PARTICLE_POWIE, 450, 295, 220000);
    ASSERT_NE(sparkle, nullptr);
    // Set beforehand so that finding it false afterwards shows the ice-shroom changed it.
    sparkle->mHeld = true;
    // The board refers to the sparkle by its pool id rather than by pointer, so the id has to come
    // from the same pool that the effect lives in.
    board.mPoolSparkleId = g_effectSystem->mParticleHolder->mParticleSystemPool.IdOf(sparkle);
    ice.DoSpecial();
    for (const Zombie* zombie : zombies)
        EXPECT_GT(zombie->mIceTrapCountdown, 0) << "row " << zombie->mRow;
    EXPECT_EQ(board.mPoolSparkleHold, 300);
    EXPECT_FALSE(sparkle->mHeld);
    EXPECT_EQ(board.mShakeCountdown, 0);
    EXPECT_TRUE(ice.mDead);
    // Its own sound, and each trapped zombie's.
    EXPECT_EQ(CountSound(SFX_FROZEN), 1 + int(zombies.size()));
}

// Runs the plant's fire and the board's own row fire from the same random seed and expects
// identical flames. A change to the order or number of random draws in only one of the two paths
// breaks this test.
TEST_F(PlantSpecialTest, AJalapenoDrawsItsFlamesAsTheRowFireDoes)
{
    constexpr uint32_t kDrawSeed = 4242;
    Board& board = PlayingBoard();
    // Flattens a row's flames into a list of animation rate, horizontal scale and horizontal
    // offset, three values per flame in the order the board holds them. An id that finds no flame
    // fails the test and is skipped, so a null is never read.
    auto flames = [&](int32_t row) {
        std::vector<float> values;
        for (uint32_t id : board.mRowFireFlames[row])
        {
            const Reanimation* flame = FindReanimationById(id);
            EXPECT_NE(flame, nullptr);
            if (flame != nullptr)
                values.insert(values.end(), {flame->mAnimRate, flame->mOverlayMatrix.m[0][0], flame->mOverlayMatrix.m[0][2]});
        }
        return values;
    };
    Plant& jalapeno = AddPlant(board, 3, 2, JALAPENO);
    SeedRandom(kDrawSeed);
    jalapeno.DoSpecial();
    const std::vector<float> fromPlant = flames(2);
    // The next draw tells where the generator stands. It is compared with the draw after the
    // second fire, which catches a path that makes extra draws without altering a flame.
    const uint32_t after = gRandom.NextRange(1000000);
    SeedRandom(kDrawSeed);
    board.StartRowFire(2);
    // Exact comparison of floats is sound here, since both runs should do the same arithmetic on
    // the same draws. The second fire must also replace the row's flame ids, as appending to them
    // would lengthen the list.
    EXPECT_EQ(flames(2), fromPlant);
    EXPECT_EQ(gRandom.NextRange(1000000), after);
    EXPECT_EQ(board.mFlameOutCountdown, 100);
}

// Places each kind of victim inside the row and a counterpart outside it, then fires once. The
// zombies have to be thawed as well as burnt, and the ladder goes even though it stands three
// columns from the plant.
TEST_F(PlantSpecialTest, AJalapenoBurnsItsRowThawsItAndClearsItsLadders)
{
    Board& board = PlayingBoard();
    Plant& jalapeno = AddPlant(board, 3, 2, JALAPENO);
    Zombie& frozen = ZombieAt(board, ZOMBIE, 2, 500);
    frozen.ApplyIceTrap();
    // Guards the later check for 0, which would prove nothing if the trap had never taken hold.
    ASSERT_GT(frozen.mIceTrapCountdown, 0);
    Zombie& chilled = ZombieAt(board, ZOMBIE, 2, 600);
    chilled.ApplyChill(false);
    ASSERT_GT(chilled.mChillCountdown, 0);
    Zombie& otherRow = ZombieAt(board, ZOMBIE, 1, 500);
    GridItem& inRow = AddLadder(board, 6, 2);
    GridItem& elsewhere = AddLadder(board, 6, 3);
    jalapeno.DoSpecial();
    EXPECT_EQ(frozen.mIceTrapCountdown, 0);
    EXPECT_EQ(chilled.mChillCountdown, 0);
    EXPECT_TRUE(Burnt(frozen));
    EXPECT_TRUE(Burnt(chilled));
    EXPECT_FALSE(Burnt(otherRow));
    EXPECT_TRUE(inRow.mDead);
    EXPECT_FALSE(elsewhere.mDead);
    EXPECT_EQ(board.mIceCountdown[2], 20);
    EXPECT_EQ(board.mShakeCountdown, 12);
    EXPECT_TRUE(jalapeno.mDead);
    EXPECT_EQ(CountSound(SFX_JALAPENO), 1);
}

// Three zombies differ in type or phase: only the balloon still flying is blown away, not the one
// already popping nor the walker.
TEST_F(PlantSpecialTest, ABloverBlowsAwayOnlyBalloonsInTheAirAndOnlyOnce)
{
    Board& board = PlayingBoard();
    Plant& blover = AddPlant(board, 1, 1, BLOVER);
    Zombie& flying = ZombieAt(board, BALLOON_ZOMBIE, 1, 500);
    flying.mPhase = PHASE_BALLOON_FLYING;
    Zombie& popping = ZombieAt(board, BALLOON_ZOMBIE, 2, 500);
    popping.mPhase = PHASE_BALLOON_POPPING;
    Zombie& walker = ZombieAt(board, ZOMBIE, 3, 500);
    // Its own countdown sets it off.
    ASSERT_TRUE(UpdateUntil(blover, [&] { return blover.mState == PLANT_STATE_EXPIRING; }, 51));
    EXPECT_TRUE(flying.mBlownAway);
    EXPECT_FALSE(popping.mBlownAway);
    EXPECT_FALSE(walker.mBlownAway);
    EXPECT_EQ(board.mFogBlowCountdown, 4000);
    // Called again while the plant is expiring. The sample list must still hold one entry, so the
    // second call did not replay the effect.
    blover.DoSpecial();
    EXPECT_EQ(app.samples, std::vector<int>{int(SOUND_BLOVER)});
    // It goes when its removal countdown runs out.
    EXPECT_TRUE(UpdateUntil(blover, [&] { return blover.mDead; }, 202));
}

// The bite triggers the plant instead of costing it health, which is why its health must still be
// at the maximum.
TEST_F(PlantSpecialTest, AZombieBitingABloverSetsItOff)
{
    Board& board = PlayingBoard();
    Plant& blover = AddPlant(board, 2, 1, BLOVER);
    Zombie& zombie = ZombieAt(board, ZOMBIE, 1, blover.mX + 20);
    zombie.EatPlant(blover);
    EXPECT_EQ(blover.mState, PLANT_STATE_EXPIRING);
    EXPECT_EQ(blover.mHealth, blover.mMaxHealth);
}

TEST_F(PlantSpecialTest, ACoffeeBeanWakesTheSleeperUnderItAndCrumbles)
{
    Board& board = NewAdventureBoard(4, 1);
    BeginPlay();
    Plant& puff = AddPlant(board, 2, 2, PUFF_SHROOM);
    // Without a sleeping plant under the bean the wake countdown would have no meaning, so the
    // test stops here if the board does not put the mushroom to sleep.
    ASSERT_TRUE(puff.mAsleep);
    Plant& bean = AddPlant(board, 2, 2, COFFEE_BEAN);
    ASSERT_TRUE(UpdateUntil(bean, [&] { return bean.mState == PLANT_STATE_EXPIRING; }, 101));
    // What the sleeper receives is a countdown of 100, not an immediate awakening by the bean.
    EXPECT_EQ(puff.mWakeCountdown, 100);
    EXPECT_EQ(CountSound(SFX_COFFEE), 1);
    EXPECT_TRUE(UpdateUntil(bean, [&] { return bean.mDead; }));
}

TEST_F(PlantSpecialTest, AnUmbrellaLeafOpensOnceAndReturnsToRest)
{
    Board& board = PlayingBoard();
    Plant& leaf = AddPlant(board, 2, 2, UMBRELLA_LEAF);
    const int32_t restOrder = leaf.mRenderOrder;
    leaf.DoSpecial();
    EXPECT_EQ(leaf.mState, PLANT_STATE_UMBRELLA_BLOCKING);
    EXPECT_EQ(leaf.mStateCountdown, 5);
    // Moved off its starting value of 5 so that a second call which restarted the countdown would
    // be noticed.
    leaf.mStateCountdown = 3;
    leaf.DoSpecial();
    EXPECT_EQ(leaf.mStateCountdown, 3);
    ASSERT_TRUE(UpdateUntil(leaf, [&] { return leaf.mState == PLANT_STATE_UMBRELLA_LOWERING; }, 10));
    // The leaf is drawn at a raised order while it is up, 335000 for row 2, and must drop back to
    // the order saved at the start once it is idle.
    EXPECT_EQ(leaf.mRenderOrder, 2 * 10000 + 315000);
    ASSERT_TRUE(UpdateUntil(leaf, [&] { return leaf.mState == PLANT_STATE_IDLE; }));
    EXPECT_EQ(leaf.mRenderOrder, restOrder);
}

// Three outcomes are told apart: flattened plants stay on the board squished, triggered ones are
// dead as soon as the call returns, and a squash that is already looking or aiming is left alone.
// The potato mine appears twice because its state alone decides between the first two.
TEST_F(PlantSpecialTest, CrushingFlattensAPlantButSetsOffInstantsAndArmedMines)
{
    struct Case
    {
        int32_t mSeedType;
        // Written straight into the plant before the crush, so no arming or aiming time has to
        // pass.
        int32_t mState;
        bool mGoesOff;
        bool mFlattened;
    };
    const Case cases[] = {
        {PEASHOOTER, PLANT_STATE_IDLE, false, true},
        {POTATO_MINE, PLANT_STATE_IDLE, false, true},
        {POTATO_MINE, PLANT_STATE_POTATO_ARMED, true, false},
        {CHERRY_BOMB, PLANT_STATE_IDLE, true, false},
        {SQUASH, PLANT_STATE_SQUASH_LOOK, false, false},
        {SQUASH, PLANT_STATE_SQUASH_AIM, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.mSeedType << " state " << c.mState);
        Board& board = PlayingBoard();
        Plant& plant = AddPlant(board, 3, 2, c.mSeedType);
        plant.mState = c.mState;
        // Stands on the plant's own square and is checked only in the flattened cases, where it
        // must go down with the plant.
        GridItem& ladder = AddLadder(board, 3, 2);
        plant.Crush();
        EXPECT_EQ(plant.mDead, c.mGoesOff);
        EXPECT_EQ(plant.mSquished, c.mFlattened);
        if (c.mFlattened)
        {
            // The flattened plant lingers for this long and only then dies, so the final wait
            // allows 502 updates.
            EXPECT_EQ(plant.mRemovalCountdown, 500);
            EXPECT_EQ(plant.mRenderOrder, 2 * 10000 + 301008);
            // An id of 0 means that the plant no longer has a body animation.
            EXPECT_EQ(plant.mBodyReanimId, 0u);
            EXPECT_TRUE(ladder.mDead);
            EXPECT_EQ(CountSound(SFX_CHOMP_B), 1);
            // Flattened once: a second crush changes nothing.
            plant.Crush();
            EXPECT_EQ(CountSound(SFX_CHOMP_B), 1);
            EXPECT_TRUE(UpdateUntil(plant, [&] { return plant.mDead; }, 502));
        }
        app.KillBoard();
        app.sounds.clear();
    }
}

// In the zombie-side puzzles a flattened sunflower pays out what health it had left as sun.
TEST_F(PlantSpecialTest, ACrushedSunflowerOfTheZombieSidePuzzlesPaysItsHealthInSun)
{
    struct Case
    {
        GameMode mMode;
        // More health left means more suns, 300 paying 8, yet a nearly eaten plant with 39 still
        // pays one. Outside the puzzle mode the same 300 pays nothing.
        int32_t mHealth;
        int mCoins;
    };
    for (const Case c : {Case{GAMEMODE_I_ZOMBIE_1, 300, 8}, Case{GAMEMODE_I_ZOMBIE_1, 39, 1},
                         Case{GAMEMODE_ADVENTURE, 300, 0}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mMode << " health " << c.mHealth);
        Board& board = PlayingBoard();
        Plant& sunflower = AddPlant(board, 3, 2, SUNFLOWER);
        sunflower.mHealth = c.mHealth;
        // Switched only after the board and the plant exist, so the difference between rounds
        // comes from the mode in force at the crush.
        app.mGameMode = c.mMode;
        sunflower.Crush();
        std::vector<int32_t> xs;
        for (const Coin& coin : board.mCoins)
        {
            if (!coin.mDead && coin.mType == COIN_SUN)
                xs.push_back(int32_t(coin.mPosX));
        }
        // Has to stop the test on a mismatch, because the loop below indexes the list by the
        // expected count and would run past the end of a shorter one.
        ASSERT_EQ(int(xs.size()), c.mCoins);
        // Neighbouring suns are set 5 pixels apart, so eight of them spread over 35 pixels.
        for (int i = 1; i < c.mCoins; ++i)
            EXPECT_EQ(xs[size_t(i)] - xs[size_t(i) - 1], 5);
        app.mGameMode = GAMEMODE_ADVENTURE;
        app.KillBoard();
    }
}

// A health read from a file can ask for millions of suns: the payout stops at the full coin pool
// instead of asking the pool again for every one.
TEST_F(PlantSpecialTest, ACrushedHugeSunflowerStopsAtTheFullCoinPool)
{
    Board& board = PlayingBoard();
    Plant& sunflower = AddPlant(board, 3, 2, SUNFLOWER);
    sunflower.mHealth = 2000000000;
    app.mGameMode = GAMEMODE_I_ZOMBIE_1;
    sunflower.Crush();
    // One slot short of the capacity is still accepted as full.
    EXPECT_GE(board.mCoins.LiveCount(), Board::kCoinCapacity - 1);
    app.mGameMode = GAMEMODE_ADVENTURE;
    app.KillBoard();
}

// Each blow costs the rock 50 health and restarts its spike attack, but the gargantuar itself
// loses nothing, neither at the first blow nor by the last.
TEST_F(PlantSpecialTest, AGargantuarWearsASpikerockDownWithoutBeingHurt)
{
    Board& board = PlayingBoard();
    Plant& rock = AddPlant(board, 3, 2, SPIKEROCK);
    Zombie& giant = ZombieAt(board, GARGANTUAR, 2, rock.mX + 10);
    const int32_t health = rock.mHealth;
    rock.SpikeRockHitByGargantuar();
    EXPECT_EQ(rock.mHealth, health - 50);
    EXPECT_EQ(rock.mState, PLANT_STATE_SPIKES_ATTACK);
    EXPECT_EQ(rock.mStateCountdown, 100);
    EXPECT_EQ(giant.mBodyHealth, giant.mBodyMaxHealth);
    int blows = 1;
    // The cap keeps the loop finite if the rock never dies. Counting starts at 1 for the blow
    // already struck above.
    while (!rock.mDead && blows < 100)
    {
        rock.SpikeRockHitByGargantuar();
        ++blows;
    }
    // Division rounded up: a health of 450 gives 499 / 50 = 9 blows, while 451 would need a tenth.
    EXPECT_EQ(blows, (health + 49) / 50);
    // The chomp belongs to the rock's end, not to each blow, hence one for the whole series.
    EXPECT_EQ(CountSound(SFX_CHOMP_B), 1);
    EXPECT_EQ(giant.mBodyHealth, giant.mBodyMaxHealth);
}

TEST_F(PlantSpecialTest, SpikesHurtOnTheirBeatsSpikerockTwice)
{
    struct Case
    {
        int32_t mSeedType;
        // Damage beats within one attack, each worth 20: a spikeweed takes 20 from the zombie and
        // a spikerock 40.
        int mHits;
    };
    for (const Case c : {Case{SPIKEWEED, 1}, Case{SPIKEROCK, 2}})
    {
        SCOPED_TRACE(c.mSeedType);
        Board& board = PlayingBoard();
        Plant& spikes = AddPlant(board, 3, 2, c.mSeedType);
        Zombie& zombie = ZombieAt(board, ZOMBIE, 2, spikes.mX + 30);
        spikes.Update();
        ASSERT_EQ(spikes.mState, PLANT_STATE_SPIKES_ATTACK);
        EXPECT_EQ(app.samples, std::vector<int>{int(SOUND_THROW)});
        // Read after the update that starts the attack, so the difference covers only the beats
        // that follow.
        const int32_t before = zombie.mBodyHealth;
        // The attack ends after 100 updates.
        ASSERT_TRUE(UpdateUntil(spikes, [&] { return spikes.mState != PLANT_STATE_SPIKES_ATTACK; }, 101));
        EXPECT_EQ(before - zombie.mBodyHealth, 20 * c.mHits);
        app.KillBoard();
        app.samples.clear();
    }
}

// The pea changes by one step per torchwood, from snow to plain to fire, and carries the column of
// the last one that acted on it.
TEST_F(PlantSpecialTest, ASnowPeaThawsAtOneTorchwoodAndCatchesFireAtTheNext)
{
    Board& board = PlayingBoard();
    Plant& first = AddPlant(board, 3, 2, TORCHWOOD);
    Plant& second = AddPlant(board, 5, 2, TORCHWOOD);
    Projectile* pea = board.AddProjectile(first.mX - 60, first.mY, 0, 2, PROJECTILE_SNOWPEA);
    ASSERT_NE(pea, nullptr);
    std::vector<int32_t> kinds = {pea->mProjectileType};
    // The pea moves first and the torchwoods look at it afterwards, so each change is seen in the
    // same pass. The limit of 200 and the check for a dead pea end the flight.
    for (int i = 0; i < 200 && !pea->mDead; ++i)
    {
        pea->Update();
        first.UpdateTorchwood();
        second.UpdateTorchwood();
        // Only changes are recorded, which leaves a short list of kinds however many updates the
        // pea spends as each.
        if (pea->mProjectileType != kinds.back())
            kinds.push_back(pea->mProjectileType);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{PROJECTILE_SNOWPEA, PROJECTILE_PEA, PROJECTILE_FIREPEA}));
    EXPECT_EQ(pea->mLastTorchwoodColumn, 5);
}
// A zomboni or catapult over spikes takes 1800 instead of 20 and wrecks them: the spikeweed dies,
// the spikerock loses 50 health as under a gargantuar's blow (its big spikes going at 300 and 150,
// the rock itself at 0 with a chomp). Without the spikes flag a vehicle is hurt as any zombie.
TEST_F(PlantSpecialTest, VehiclesOverSpikesTakeHeavyDamageAndWreckThem)
{
    struct Case
    {
        const char* mName;
        int32_t mZombieType;
        int32_t mSeedType;
        int32_t mSpikesHealth;
        uint32_t mFlags;
        int32_t mDamage;
        bool mSpikesDie;
        // A spikeweed is killed outright without its health being lowered, so it still reads 300
        // when dead. Only a spikerock pays by the 50.
        int32_t mHealthAfter;
        // Tells whether the track bigspike3 is hidden; it is not checked for a rock that died,
        // since no body is left to ask.
        bool mThirdSpikeGone;
        bool mSecondSpikeGone;
    };
    const uint32_t spikes = DAMAGE_SKIP_SHIELD | DAMAGE_SPIKES;
    // The spikerock rows bracket the limits: 450 falls to 400 and keeps its spikes, 350 lands
    // exactly on 300 and loses the third, 200 lands exactly on 150 and has lost both.
    const Case cases[] = {
        {"zomboni over spikeweed", ZOMBONI, SPIKEWEED, 300, spikes, 1800, true, 300, false, false},
        {"catapult over spikeweed", CATAPULT_ZOMBIE, SPIKEWEED, 300, spikes, 1800, true, 300, false, false},
        {"zomboni over a whole spikerock", ZOMBONI, SPIKEROCK, 450, spikes, 1800, false, 400, false, false},
        {"catapult down to 300", CATAPULT_ZOMBIE, SPIKEROCK, 350, spikes, 1800, false, 300, true, false},
        {"zomboni down to 150", ZOMBONI, SPIKEROCK, 200, spikes, 1800, false, 150, true, true},
        {"the last of a spikerock", CATAPULT_ZOMBIE, SPIKEROCK, 50, spikes, 1800, true, 0, false, false},
        {"a walker over spikeweed", ZOMBIE, SPIKEWEED, 300, spikes, 20, false, 300, false, false},
        {"a walker over a spikerock", FOOTBALL_ZOMBIE, SPIKEROCK, 450, spikes, 20, false, 450, false, false},
        {"a zomboni hurt without the spikes flag", ZOMBONI, SPIKEWEED, 300, DAMAGE_SPLASH, 20, false, 300, false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Board& board = PlayingBoard();
        Plant& plant = AddPlant(board, 3, 2, c.mSeedType);
        plant.mHealth = c.mSpikesHealth;
        Zombie& zombie = ZombieAt(board, c.mZombieType, 2, plant.mX + 30);
        // Health enough that the blow is counted whole, with nothing to lose on the way.
        zombie.mBodyHealth = zombie.mBodyMaxHealth = 5000;
        // Helmet and shield are emptied so that the whole blow shows in the body health, also for
        // the football zombie.
        zombie.mHelmHealth = zombie.mShieldHealth = 0;
        // Cleared just before the blow, so that sounds made while setting up the board are not
        // counted.
        app.sounds.clear();
        plant.HurtZombiesInRange(c.mFlags);
        EXPECT_EQ(5000 - zombie.mBodyHealth, c.mDamage);
        EXPECT_EQ(plant.mDead, c.mSpikesDie);
        EXPECT_EQ(CountSound(SFX_SPLAT), 1);
        // Picks the rounds in which a vehicle hit a spikerock; a walker's 20 damage leaves the
        // rock's health as it was.
        if (c.mSeedType == SPIKEROCK && c.mDamage == 1800)
        {
            EXPECT_EQ(plant.mHealth, c.mHealthAfter);
            EXPECT_EQ(plant.mState, PLANT_STATE_SPIKES_ATTACK);
            EXPECT_EQ(CountSound(SFX_CHOMP_B), c.mSpikesDie ? 1 : 0);
            // A dead rock's body is gone with it.
            const Reanimation* body = plant.BodyReanim();
            ASSERT_EQ(body == nullptr, c.mSpikesDie);
            if (body == nullptr)
            {
                // The early continue skips the end of the loop body, so the board has to be killed
                // here as well.
                app.KillBoard();
                continue;
            }
            const auto hidden = [&](const char* track) {
                return body->mTrackInstances[body->TrackIndexByName(track)].mRenderGroup == kPlantRenderGroupHidden;
            };
            EXPECT_EQ(hidden("bigspike3"), c.mThirdSpikeGone);
            EXPECT_EQ(hidden("bigspike2"), c.mSecondSpikeGone);
        }
        else
        {
            EXPECT_EQ(plant.mHealth, c.mHealthAfter);
        }
        app.KillBoard();
    }
}
} // namespace
