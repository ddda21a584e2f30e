#pragma once

// Boards for the zombie kinds that move in their own way: their bodies carry every clip and part
// track those kinds play or hide, each clip the whole 40 frames of the test animation.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"

namespace TestSupport
{

class ZombieKindsFixture : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        std::vector<TestTrack> body = {{"_ground", kGroundDistance / (kFrames - 1)}};
        for (const char* name :
             {"anim_walk", "anim_idle", "anim_head1", "anim_head2", "anim_hair", "anim_tongue", "anim_eat",
              "anim_death", "anim_run", "anim_jump", "anim_pogo", "anim_pop", "anim_dig", "anim_drill",
              "anim_landing", "anim_dizzy", "anim_walkdolphin", "anim_jumpinpool", "anim_ride", "anim_dolphinjump",
              "anim_swim", "anim_uptoeat", "anim_moonwalk", "anim_point", "anim_armraise", "anim_placeladder",
              "anim_ladderwalk", "anim_laddereat", "anim_push", "anim_aquarium_swim", "anim_aquarium_bite",
              "Zombie_pogo_stick", "Zombie_digger_pickaxe", "Zombie_digger_dirt", "Zombie_ladder_1",
              "Zombie_outerarm_upper", "Zombie_outerarm_lower", "Zombie_outerarm_hand", "hat"})
            body.push_back({name});
        for (ReanimType type : {ReanimType(54), ReanimType(51), ReanimType(62), ReanimType(65), ReanimType(63),
                                ReanimType(60), ReanimType(55), ReanimType(58), ReanimType(61), ReanimType(68),
                                ReanimType(21)})
            WriteReanim(type, body);
    }

    // A board in play on an adventure level the player has finished (loot drops on every level).
    Board& PlayingBoard(int32_t level = 12, int32_t finished = 1)
    {
        Board& board = NewAdventureBoard(level, finished);
        BeginPlay();
        return board;
    }

    // A zombie of the kind standing at x in the row.
    Zombie& Standing(Board& board, int32_t type, float x = 500.0f, int32_t row = 2)
    {
        Zombie& zombie = AddZombie(board, type, row);
        Place(zombie, x);
        return zombie;
    }

    static void Place(Zombie& zombie, float x)
    {
        zombie.mPosX = x;
        zombie.mX = int32_t(x);
    }

    // Updates the zombie until the condition holds, at most the limit: the updates it took, or -1
    // when it never held (or the zombie died first).
    template <typename Done>
    static int RunUntil(Zombie& zombie, int limit, Done done)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done(zombie))
                return i;
            if (zombie.mDead)
                return -1;
            zombie.Update();
        }
        return done(zombie) ? limit : -1;
    }

    static void Run(Zombie& zombie, int updates)
    {
        for (int i = 0; i < updates && !zombie.mDead; ++i)
            zombie.Update();
    }

    // Live particle systems of the type.
    int32_t CountParticles(int32_t particleType) const
    {
        int32_t count = 0;
        for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
            count += !system.mDead && system.mParticleType == particleType ? 1 : 0;
        return count;
    }

    // Live animations of the type.
    int32_t CountReanims(int32_t reanimType) const
    {
        int32_t count = 0;
        for (const Reanimation& reanim : *app.mEffectSystem->mReanimationHolder)
            count += !reanim.mDead && int32_t(reanim.mReanimationType) == reanimType ? 1 : 0;
        return count;
    }

    bool Played(int32_t kind) const
    {
        for (int32_t played : app.sounds)
        {
            if (played == kind)
                return true;
        }
        return false;
    }

    bool Stopped(int32_t kind) const
    {
        for (int32_t stopped : app.stoppedSounds)
        {
            if (stopped == kind)
                return true;
        }
        return false;
    }
};

} // namespace TestSupport
