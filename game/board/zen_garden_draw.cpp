/*
 * Draws one garden record as a still picture, without making a live plant. The growth stage
 * chooses the picture and its variation, then the pot is drawn first and the plant over it.
 * Mirroring, growth size and the two offset tables affect the plant alone. Scaling is done on a
 * copy of the graphics, so the caller's scale stays as it was.
 */
#include "framework/graphics/graphics.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"

namespace
{
constexpr int32_t kAquariumVariation = 17;
constexpr int32_t kNoFlowerSproutVariation = 15;
constexpr int32_t kPotVariation = 13;
constexpr int32_t kWaterPotVariation = 14;

struct SeedOffset
{
    int32_t seedType;
    float first;
    float second;
};

// How deep a plant sits in its pot (t, a).
constexpr SeedOffset kPotSeating[] = {
    {PEASHOOTER, -8, 0},     {SUNFLOWER, -8, 0},     {SNOW_PEA, -8, 0},      {REPEATER, -8, 0},
    {HYPNO_SHROOM, -8, 0},   {THREEPEATER, -8, 0},   {TANGLE_KELP, -8, 0},   {SPIKEWEED, -8, 0},
    {BLOVER, -8, 0},         {MAGNET_SHROOM, -8, 0}, {CABBAGE_PULT, -8, 0},  {MARIGOLD, -8, 0},
    {MELON_PULT, -8, 0},     {REPEATER_LEFT, -8, 0}, {SCAREDY_SHROOM, -8, 5}, {POTATO_MINE, -4, 0},
    {PUFF_SHROOM, -4, 0},    {SUN_SHROOM, -4, 0},    {SEA_SHROOM, -4, 0},    {CHOMPER, 0, -5},
    {PLANTERN, 0, -5},       {LILY_PAD, -16, 0},     {COFFEE_BEAN, -20, 0},
};

// Where the picture of a seed sits in its spot (u, v).
constexpr SeedOffset kPlacement[] = {
    {PEASHOOTER, 0, 10},    {SUNFLOWER, 0, 10},      {SNOW_PEA, 0, 10},     {REPEATER, 0, 10},
    {HYPNO_SHROOM, 0, 10},  {THREEPEATER, 0, 10},    {BLOVER, 0, 10},       {MARIGOLD, 0, 10},
    {REPEATER_LEFT, 0, 10}, {POTATO_MINE, 0, 5},     {PUFF_SHROOM, 10, 24}, {STARFRUIT, 10, 24},
    {SUN_SHROOM, 10, 17},   {GRAVE_BUSTER, 50, 15},  {SCAREDY_SHROOM, 5, 5}, {LILY_PAD, -10, 30},
    {TANGLE_KELP, -18, 20}, {SPIKEWEED, -13, 10},    {TORCHWOOD, 0, 3},     {SEA_SHROOM, -20, 15},
    {PLANTERN, 0, -1},      {PUMPKIN, 0, 20},        {CABBAGE_PULT, 3, 10}, {MELON_PULT, 3, 10},
};

// A seed without a row gets zero offsets, so the tables list just the seeds that need a shift.
template <size_t N>
SeedOffset Lookup(const SeedOffset (&table)[N], int32_t seedType)
{
    for (const SeedOffset& row : table)
    {
        if (row.seedType == seedType)
            return row;
    }
    return SeedOffset{seedType, 0, 0};
}

bool IsAquatic(int32_t seedType)
{
    return seedType == LILY_PAD || seedType == TANGLE_KELP || seedType == SEA_SHROOM || seedType == CATTAIL;
}
} // namespace

void ZenGarden::DrawPottedPlant(Tavo::Graphics* g, float x, float y, const PottedPlant& plant, float scale,
                                bool drawPot) const
{
    Tavo::Graphics copy(*g);
    copy.scaleX = scale;
    copy.scaleY = scale;

    int32_t seed = plant.mSeedType;
    int32_t variation = plant.mDrawVariation;
    // From here on a sprout is looked up as SPROUT, not as the seed it will become, so it stands
    // in the ordinary pot and finds no row in either table.
    if (plant.mPlantAge == 0)
    {
        seed = SPROUT;
        variation = plant.mSeedType == MARIGOLD ? 0 : kNoFlowerSproutVariation;
    }
    else if ((seed == TANGLE_KELP || seed == SEA_SHROOM) && plant.mWhichZenGarden == GARDEN_AQUARIUM)
    {
        variation = kAquariumVariation;
    }

    float dy = PlantDrawHeightOffset(mBoard, nullptr, seed, -1, -1);
    if (drawPot)
    {
        const int32_t potVariation = IsAquatic(seed) ? kWaterPotVariation : kPotVariation;
        Plant::DrawSeedType(&copy, FLOWER_POT, SEED_NONE, potVariation, x, y + 26.0f * scale);
    }

    float dx = 0.0f;
    if (plant.mFacing == 1)
    {
        copy.scaleX = -scale;
        dx = 80.0f * scale;
    }
    if (plant.mPlantAge == 1)
    {
        // The shift must use the scale before it is halved. At scale 1 it moves the picture 20
        // across and 40 down, which centres a half-size 80 wide picture and keeps its foot in
        // place. When mirrored, scaleX is negative and dx goes from 80 to 60.
        dx += copy.scaleX * 20.0f;
        dy += copy.scaleY * 40.0f;
        copy.scaleX *= 0.5f;
        copy.scaleY *= 0.5f;
    }
    else if (plant.mPlantAge == 2)
    {
        dx += copy.scaleX * 10.0f;
        dy += copy.scaleY * 20.0f;
        copy.scaleX *= 0.75f;
        copy.scaleY *= 0.75f;
    }
    if (drawPot)
    {
        const SeedOffset seating = Lookup(kPotSeating, seed);
        // The first value counts only when the scale is not 1: -8 at scale 0.5 gives -4 + 8 - 2.5
        // = 1.5 down.
        dy += seating.first * scale - seating.first - 5.0f * scale + seating.second;
    }
    // Both values move the picture vertically. The second cancels out at full size: PUFF_SHROOM
    // gets 12 - 24 + 10 = -2 at scaleY 0.5, but 10 at scaleY 1.
    const SeedOffset place = Lookup(kPlacement, seed);
    Plant::DrawSeedType(&copy, seed, SEED_NONE, variation, x + dx,
                        y + dy + place.second * copy.scaleY - place.second + place.first);
}
