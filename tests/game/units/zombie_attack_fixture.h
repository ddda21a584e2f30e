/*
 * Writes animation data for five attacking zombie kinds before each test, so that routines that
 * play a named clip or hide a named part find it. Tests then step a single zombie with RunUntil,
 * and read the outcome from its tracks or from the plants in the board's pool.
 */
#pragma once

// Boards in play whose attacking kinds have the clips and parts their routines play and hide.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace TestSupport
{

class ZombieAttackFixture : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        struct KindTracks
        {
            int32_t mType;
            std::vector<std::string> mExtra;
        };
        const KindTracks kinds[] = {
            {BUNGEE_ZOMBIE, {"anim_drop", "anim_raise", "anim_grab", "Zombie_bungi_body"}},
            {CATAPULT_ZOMBIE,
             {"anim_shoot", "Zombie_catapult_pole", "Zombie_catapult_basketball", "Zombie_catapult_basketball2",
              "Zombie_catapult_basketball3", "Zombie_catapult_basketball4"}},
            {GARGANTUAR, {"anim_smash", "anim_throw", "Zombie_imp_body", "Zombie_gargantuar_whiterope"}},
            {IMP, {"anim_thrown", "anim_land"}},
            {JACK_IN_THE_BOX_ZOMBIE, {"anim_pop"}},
        };
        for (const KindTracks& kind : kinds)
        {
            // Each listed kind gets these shared tracks first and its own after them. The ground
            // step is kGroundDistance split over the kFrames - 1 gaps between kFrames frames.
            std::vector<TestTrack> tracks = {{"_ground", kGroundDistance / (kFrames - 1)},
                                             {"anim_walk"}, {"anim_idle"}, {"anim_eat"}, {"anim_death"},
                                             {"anim_head1"}, {"anim_tongue"}};
            for (const std::string& name : kind.mExtra)
                tracks.push_back({name});
            WriteReanim(ReanimType(gZombieDefs[size_t(kind.mType)].mReanimType), tracks);
        }
    }

    // Updates the zombie until the condition holds; false when it did not within the limit.
    template <typename Condition>
    static bool RunUntil(Zombie& zombie, int limit, Condition done)
    {
        // The condition is tested before each update, so one that already holds costs no update,
        // and the zombie stops at the very update that met it. The check after the loop covers the
        // last update the limit allows.
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            zombie.Update();
        }
        return done();
    }

    static bool TrackHidden(const Zombie& zombie, const char* track)
    {
        return Group(zombie, track) == kRenderGroupHidden;
    }

    static int CountLive(const Board& board, int32_t seedType, int32_t col, int32_t row)
    {
        int count = 0;
        for (const Plant& plant : board.mPlants)
        {
            // Plants marked dead can still be in the pool, so they are left out.
            if (!plant.mDead && plant.mSeedType == seedType && plant.mColumn == col && plant.mRow == row)
                ++count;
        }
        return count;
    }
};

} // namespace TestSupport
