/*
 * Runs a single update on zombies that are about to change state and checks that freezing or
 * buttering holds them back. Every case is played three times, free, frozen and buttered, and the
 * phase and countdown from before the update are compared with those after it. The free round is
 * the control for the other two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

using ZombieKindGateTest = ZombieKindsFixture;

// Each kind is caught in a state its own routine would leave in this very update; frozen or
// buttered, it stays in it. Unheld, it moves on (which shows the state was a live one).
TEST_F(ZombieKindGateTest, FrozenOrButteredNoKindRoutineActs)
{
    struct Case
    {
        const char* mName;
        int32_t mType;
        float mX;
        // Left null where the kind and its x are enough to bring the change about. An empty
        // function must not be called, so the loop tests it first.
        std::function<void(Zombie&)> mSetUp;
    };
    const auto finished = [](Zombie& z) { z.BodyReanim()->mLoopCount = 1; };
    const Case cases[] = {
        {"vault ends", POLE_VAULTING_ZOMBIE, 500.0f,
         [&](Zombie& z)
         {
             z.mPhase = PHASE_POLE_VAULTING;
             finished(z);
         }},
        {"pogo lands", POGO_ZOMBIE, 500.0f, [](Zombie& z) { z.mPhaseCountdown = 1; }},
        {"dolphin dives", DOLPHIN_RIDER_ZOMBIE, 710.0f, nullptr},
        {"snorkel dives", SNORKEL_ZOMBIE, 710.0f, nullptr},
        {"balloon lands", BALLOON_ZOMBIE, 500.0f,
         [&](Zombie& z)
         {
             z.mPhase = PHASE_BALLOON_POPPING;
             finished(z);
         }},
        {"digger surfaces", DIGGER_ZOMBIE, 5.0f, nullptr},
        {"sled jumps", ZOMBIE_BOBSLED_TEAM, 500.0f, [](Zombie& z) { z.mPhaseCountdown = 1; }},
        {"ladder put away", LADDER_ZOMBIE, 500.0f,
         [&](Zombie& z)
         {
             z.mPhase = PHASE_LADDER_PLACING;
             finished(z);
         }},
        {"dancer points", DANCING_ZOMBIE, 500.0f, [](Zombie& z) { z.mPhaseCountdown = 1; }},
        {"backup dances", BACKUP_DANCER, 500.0f,
         [](Zombie& z)
         {
             z.mPhase = PHASE_BACKUP_RISING;
             z.mPhaseCountdown = 1;
         }},
    };
    for (const std::string hold : {"free", "frozen", "buttered"})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.mName << ", " << hold);
            Board& board = PlayingBoard(23);
            Zombie& zombie = Standing(board, c.mType, c.mX, 1);
            if (c.mSetUp)
                c.mSetUp(zombie);
            // Taken after the row's own set-up, so that the values it forces are the starting
            // point.
            const int32_t phase = zombie.mPhase;
            const int32_t countdown = zombie.mPhaseCountdown;
            if (hold == "frozen")
                zombie.mIceTrapCountdown = 100;
            else if (hold == "buttered")
                zombie.mButterCountdown = 100;
            zombie.Update();
            if (hold == "free")
            {
                // A countdown that merely ticks from 1 to 0 does not count as moving on; it has to
                // be started anew or the phase has to change.
                EXPECT_TRUE(zombie.mPhase != phase || zombie.mPhaseCountdown > countdown);
            }
            else
            {
                EXPECT_EQ(zombie.mPhase, phase);
                // Held, the countdown may not even tick: a 1 must still be 1.
                EXPECT_EQ(zombie.mPhaseCountdown, countdown);
            }
            app.KillBoard();
        }
    }
}

} // namespace
