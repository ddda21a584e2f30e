#pragma once

// Boards on which plants use their abilities: every plant body also carries the clips and tracks
// those abilities play and read, and zombies are placed by the left edge of their hit box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/definitions/particle_definitions.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/plant_fixture.h"

namespace TestSupport
{

class PlantAbilityFixture : public PlantFixture
{
protected:
    void SetUp() override
    {
        PlantFixture::SetUp();
        const std::vector<std::string> tracks = {
            "anim_idle", "anim_attack", "anim_rise", "anim_armed", "anim_glow", "anim_light", "anim_bite",
            "anim_chew", "anim_swallow", "anim_lookleft", "anim_lookright", "anim_jumpup", "anim_jumpdown",
            "anim_scared", "anim_scaredidle", "anim_grow", "anim_crumble", "anim_block", "anim_blow",
            "anim_loop", "anim_charge", "anim_unarmed_idle", "anim_shooting", "anim_explode", "anim_land",
            "anim_sleep", "CobCannon_cob", "bigspike2", "bigspike3", "_ground",
        };
        for (const PlantDefinition& plant : gPlantDefs)
            WritePlantReanim(ReanimType(plant.mReanimType), tracks);
        WritePlantReanim(ReanimType(34), {"anim_flame"});
        WritePlantReanim(ReanimType(52), {"anim_grab"});
    }

    // A level being played: night (mushrooms awake) or the pool.
    Board& PlayingBoard(bool pool = false)
    {
        Board& board = NewAdventureBoard(pool ? 25 : 20, 1);
        BeginPlay();
        return board;
    }

    Zombie& ZombieAt(Board& board, int32_t type, int32_t row, int32_t hitLeft)
    {
        Zombie& zombie = AddZombie(board, type, row);
        zombie.mX = hitLeft - zombie.mHitRect.x;
        zombie.mPosX = float(zombie.mX);
        return zombie;
    }

    // Plant updates (behaviour, looks and animation) until the condition holds; false when it never
    // did within the limit.
    template <typename Condition>
    static bool UpdateUntil(Plant& plant, Condition done, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            plant.Update();
        }
        return done();
    }

    bool Achieved(int32_t id) const { return profile->mAchievements[id]; }
    int CountSound(int32_t kind) const { return int(std::count(app.sounds.begin(), app.sounds.end(), kind)); }
};

} // namespace TestSupport
