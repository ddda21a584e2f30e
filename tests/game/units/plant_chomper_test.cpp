/*
 * Follows a chomper through its states: ready, bite, then either a miss or a catch that is chewed
 * and swallowed before it is ready again. Each test puts a zombie 90 pixels ahead of the plant and
 * calls Bite, which returns the state the bite led to. Later states are reached by updating the
 * plant alone.
 */
#include <gtest/gtest.h>

#include "game/services/sound_effects.h"
#include "tests/game/units/plant_ability_fixture.h"

namespace
{
using TestSupport::PlantAbilityFixture;

class PlantChomperTest : public PlantAbilityFixture
{
protected:
    // The chomper bites at the zombie; the state after the bite lands.
    int32_t Bite(Plant& chomper)
    {
        // The first update has to start the bite, so the zombie must already be in reach. The bite
        // then has up to 71 updates to land.
        chomper.Update();
        EXPECT_EQ(chomper.mState, PLANT_STATE_CHOMPER_BITE);
        EXPECT_TRUE(UpdateUntil(chomper, [&] { return chomper.mState != PLANT_STATE_CHOMPER_BITE; }, 71));
        return chomper.mState;
    }
};

TEST_F(PlantChomperTest, AGargantuarTakesFortyAndTheChomperIsReadyWithoutChewing)
{
    for (int32_t type : {GARGANTUAR, REDEYED_GARGANTUAR})
    {
        SCOPED_TRACE(type);
        Board& board = PlayingBoard();
        Plant& chomper = AddPlant(board, 2, 2, CHOMPER);
        Zombie& giant = ZombieAt(board, type, 2, chomper.mX + 90);
        const int32_t health = giant.mBodyHealth;
        EXPECT_EQ(Bite(chomper), PLANT_STATE_CHOMPER_MISSED);
        EXPECT_EQ(giant.mBodyHealth, health - 40);
        EXPECT_EQ(CountSound(SFX_BIGCHOMP), 1);
        // UpdateUntil tests the condition before each update, so even a chewing state that lasted
        // one update would be noticed.
        bool chewed = false;
        EXPECT_TRUE(UpdateUntil(chomper, [&] {
            chewed = chewed || chomper.mState == PLANT_STATE_CHOMPER_CHEW;
            return chomper.mState == PLANT_STATE_READY;
        }));
        EXPECT_FALSE(chewed);
        app.KillBoard();
        // The sounds outlive the board; without this the second type would count two chomps.
        app.sounds.clear();
    }
}

TEST_F(PlantChomperTest, ASwallowedZombieIsChewedForFourThousandUpdates)
{
    Board& board = PlayingBoard();
    Plant& chomper = AddPlant(board, 2, 2, CHOMPER);
    Zombie& zombie = ZombieAt(board, CONEHEAD_ZOMBIE, 2, chomper.mX + 90);
    EXPECT_EQ(Bite(chomper), PLANT_STATE_CHOMPER_CAUGHT);
    EXPECT_TRUE(zombie.mDead);
    ASSERT_TRUE(UpdateUntil(chomper, [&] { return chomper.mState == PLANT_STATE_CHOMPER_CHEW; }));
    EXPECT_EQ(chomper.mStateCountdown, 4000);
    // One update more than the countdown of 4000, so a longer chew fails.
    ASSERT_TRUE(UpdateUntil(chomper, [&] { return chomper.mState == PLANT_STATE_CHOMPER_SWALLOW; }, 4001));
    EXPECT_TRUE(UpdateUntil(chomper, [&] { return chomper.mState == PLANT_STATE_READY; }));
}

TEST_F(PlantChomperTest, AVaultingZombieSlipsAwayUnlessFrozenOrButtered)
{
    struct Case
    {
        int32_t mPhase;
        bool mFrozen;
        int32_t mAfterBite;
    };
    const Case cases[] = {
        {PHASE_POLE_RUNNING, false, PLANT_STATE_CHOMPER_MISSED},
        {PHASE_POLE_RUNNING, true, PLANT_STATE_CHOMPER_CAUGHT},
        {PHASE_POGO_HIGH_BOUNCE, false, PLANT_STATE_CHOMPER_MISSED},
        {PHASE_POLE_WALKING, false, PLANT_STATE_CHOMPER_CAUGHT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "phase " << c.mPhase << " frozen " << c.mFrozen);
        Board& board = PlayingBoard();
        Plant& chomper = AddPlant(board, 2, 2, CHOMPER);
        // A plain zombie is used throughout, so only the phase set by hand and the butter decide
        // the outcome. Butter stands for the frozen case: it lets the chomper catch even a running
        // vaulter.
        Zombie& zombie = ZombieAt(board, ZOMBIE, 2, chomper.mX + 90);
        zombie.mPhase = c.mPhase;
        if (c.mFrozen)
            zombie.mButterCountdown = 300;
        EXPECT_EQ(Bite(chomper), c.mAfterBite);
        EXPECT_EQ(zombie.mDead, c.mAfterBite == PLANT_STATE_CHOMPER_CAUGHT);
        app.KillBoard();
    }
}
} // namespace
