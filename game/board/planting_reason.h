#pragma once

#include <cstdint>

// Why a seed may or may not go on a cell; the refusals with advice name what the cell lacks.
enum PlantingReason : int32_t
{
    PLANT_OK = 0,
    PLANT_REFUSED = 1,
    PLANT_NEEDS_GRAVE = 2,
    PLANT_NEEDS_WATER = 3,
    PLANT_NOT_ON_LILY_PAD = 4,
    PLANT_NEEDS_POT = 5,
    PLANT_WRONG_PICTURE = 6,
    PLANT_PAST_LINE = 7,
    PLANT_NEEDS_BASE = 8,
    PLANT_ON_GRAVE = 9,
    PLANT_ON_CRATER = 10,
    PLANT_ON_WATER = 11,
    PLANT_NEEDS_GROUND = 12,
    PLANT_NEEDS_SLEEPER = 13,
};

// The seed chooser's warnings for a seed on the level, or-ed together.
enum SeedPlantingWarning : int32_t
{
    kWarningMushroomByDay = 1,
    kWarningNoPool = 2,
    kWarningNoGraves = 4,
    kWarningNoFog = 8,
    kWarningPotOffRoof = 16,
    kWarningSpikesOnRoof = 32,
    kWarningCoffeeAtNight = 128,
};
