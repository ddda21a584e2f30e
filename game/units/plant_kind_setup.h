#pragma once

// What each plant type sets when it is made: one row per type, indexed by the seed type. A field
// left out keeps the value every plant starts with; heads, the moves of a plant in play and its
// sounds and effects are set in code after the row.

#include <array>
#include <cstdint>

#include "game/data/plant_definitions.h"
#include "game/units/plant.h"

struct PlantKindSetup
{
    int32_t mSeedType = SEED_NONE;
    int32_t mHealth = 300;
    int32_t mWidth = 80;
    // Body animation rate: mBodyRate plus a draw up to mBodyRateRange; 0 keeps the common rate.
    float mBodyRate = 0.0f;
    float mBodyRateRange = 0.0f;
    // The first blink: mBlink plus a draw below mBlinkRange; 0 keeps the common draw.
    int32_t mBlink = 0;
    int32_t mBlinkRange = 0;
    // The state and countdowns in play and on display alike.
    PlantState mState = PLANT_STATE_IDLE;
    int32_t mStateCountdown = 0;
    int32_t mSpecialCountdown = 0;
    // Every body track keeps showing while it moves to a hidden frame.
    bool mKeepTracksShown = false;
};

// clang-format off
inline constexpr std::array<PlantKindSetup, kNumPlantTypes> kPlantKindSetups{{
    {.mSeedType = PEASHOOTER, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
    {.mSeedType = SUNFLOWER},
    {.mSeedType = CHERRY_BOMB},
    {.mSeedType = WALL_NUT, .mHealth = 4000, .mBlink = 1000, .mBlinkRange = 1000},
    {.mSeedType = POTATO_MINE, .mBodyRate = 12.0f},
    {.mSeedType = SNOW_PEA, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
    {.mSeedType = CHOMPER, .mState = PLANT_STATE_READY},
    {.mSeedType = REPEATER, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
    {.mSeedType = PUFF_SHROOM},
    {.mSeedType = SUN_SHROOM, .mState = PLANT_STATE_SUN_SHROOM_SMALL, .mStateCountdown = 12000},
    {.mSeedType = FUME_SHROOM},
    {.mSeedType = GRAVE_BUSTER},
    {.mSeedType = HYPNO_SHROOM},
    {.mSeedType = SCAREDY_SHROOM, .mState = PLANT_STATE_READY},
    {.mSeedType = ICE_SHROOM},
    {.mSeedType = DOOM_SHROOM},
    {.mSeedType = LILY_PAD},
    {.mSeedType = SQUASH},
    {.mSeedType = THREEPEATER, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
    {.mSeedType = TANGLE_KELP, .mKeepTracksShown = true},
    {.mSeedType = JALAPENO},
    {.mSeedType = SPIKEWEED},
    {.mSeedType = TORCHWOOD},
    {.mSeedType = TALL_NUT, .mHealth = 8000, .mBlink = 1000, .mBlinkRange = 1000},
    {.mSeedType = SEA_SHROOM},
    {.mSeedType = PLANTERN, .mStateCountdown = 50},
    {.mSeedType = CACTUS, .mState = PLANT_STATE_CACTUS_LOW},
    {.mSeedType = BLOVER, .mSpecialCountdown = 50},
    {.mSeedType = SPLIT_PEA, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
    {.mSeedType = STARFRUIT},
    {.mSeedType = PUMPKIN, .mHealth = 4000, .mWidth = 120},
    {.mSeedType = MAGNET_SHROOM, .mKeepTracksShown = true},
    {.mSeedType = CABBAGE_PULT},
    {.mSeedType = FLOWER_POT},
    {.mSeedType = KERNEL_PULT},
    {.mSeedType = COFFEE_BEAN, .mSpecialCountdown = 100},
    {.mSeedType = GARLIC, .mHealth = 400, .mKeepTracksShown = true},
    {.mSeedType = UMBRELLA_LEAF},
    {.mSeedType = MARIGOLD, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
    {.mSeedType = MELON_PULT},
    {.mSeedType = GATLING_PEA, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
    {.mSeedType = TWIN_SUNFLOWER},
    {.mSeedType = GLOOM_SHROOM},
    {.mSeedType = CATTAIL},
    {.mSeedType = WINTER_MELON},
    {.mSeedType = GOLD_MAGNET, .mKeepTracksShown = true},
    {.mSeedType = SPIKEROCK, .mHealth = 450},
    {.mSeedType = COB_CANNON},
    {.mSeedType = IMITATER, .mBodyRate = 25.0f, .mBodyRateRange = 5.0f, .mStateCountdown = 200},
    {.mSeedType = EXPLODE_O_NUT, .mHealth = 4000, .mBlink = 1000, .mBlinkRange = 1000},
    {.mSeedType = GIANT_WALLNUT, .mHealth = 4000, .mBlink = 1000, .mBlinkRange = 1000},
    {.mSeedType = SPROUT},
    {.mSeedType = REPEATER_LEFT, .mBodyRate = 15.0f, .mBodyRateRange = 5.0f},
}};
// clang-format on

constexpr bool PlantKindSetupsFollowTheTypes()
{
    for (size_t i = 0; i < kPlantKindSetups.size(); ++i)
    {
        if (kPlantKindSetups[i].mSeedType != int32_t(i))
            return false;
    }
    return true;
}
static_assert(PlantKindSetupsFollowTheTypes(), "a plant type's set-up row sits at its own index");
