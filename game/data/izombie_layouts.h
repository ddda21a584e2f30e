#pragma once

#include <array>
#include <cstdint>

#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"

// The zombie-side puzzles' plants: for each puzzle the columns its plants fill (counted from the
// brains' column 0) and the placements in the order they run, fixed cells first. A step with a
// count places that many plants on random free cells of its row, or of every row for row -1.

inline constexpr int32_t kMostIZombieSteps = 19;

struct IZombieLayoutStep
{
    int32_t mSeedType;
    // 0: one plant on the cell (mColumn, mRow).
    int32_t mCount;
    int32_t mColumn;
    int32_t mRow;
};

struct IZombieLayout
{
    int32_t mColumns;
    int32_t mNumSteps;
    std::array<IZombieLayoutStep, kMostIZombieSteps> mSteps;
};

namespace IZombieSteps
{
constexpr IZombieLayoutStep At(int32_t seed, int32_t col, int32_t row) { return {seed, 0, col, row}; }
constexpr IZombieLayoutStep Random(int32_t seed, int32_t count, int32_t row = -1) { return {seed, count, -1, row}; }
} // namespace IZombieSteps

// clang-format off
// The nine puzzles, by mode - GAMEMODE_I_ZOMBIE_1.
inline constexpr std::array<IZombieLayout, 9> kIZombieLayouts{{
    {4, 6, {{IZombieSteps::At(SUNFLOWER, 3, 2), IZombieSteps::At(SUNFLOWER, 3, 3),
             IZombieSteps::Random(SUNFLOWER, 7), IZombieSteps::Random(SQUASH, 3), IZombieSteps::Random(PEASHOOTER, 6), IZombieSteps::Random(SNOW_PEA, 2)}}},
    {4, 11, {{IZombieSteps::At(SPIKEWEED, 3, 0), IZombieSteps::At(SUNFLOWER, 2, 0), IZombieSteps::At(SUNFLOWER, 3, 3),
              IZombieSteps::Random(SPIKEWEED, 1, 0), IZombieSteps::Random(PEASHOOTER, 1, 0), IZombieSteps::Random(SNOW_PEA, 2, 3), IZombieSteps::Random(SUNFLOWER, 1, 3),
              IZombieSteps::Random(SUNFLOWER, 4), IZombieSteps::Random(SPIKEWEED, 2), IZombieSteps::Random(SNOW_PEA, 2), IZombieSteps::Random(PEASHOOTER, 4)}}},
    {4, 9, {{IZombieSteps::At(POTATO_MINE, 3, 0), IZombieSteps::At(SUNFLOWER, 2, 0), IZombieSteps::At(POTATO_MINE, 2, 2), IZombieSteps::At(SUNFLOWER, 2, 4), IZombieSteps::At(TORCHWOOD, 3, 3),
             IZombieSteps::Random(TORCHWOOD, 2), IZombieSteps::Random(SUNFLOWER, 5), IZombieSteps::Random(PEASHOOTER, 7), IZombieSteps::Random(SPLIT_PEA, 1)}}},
    {4, 15, {{IZombieSteps::At(WALL_NUT, 3, 0), IZombieSteps::At(SUNFLOWER, 2, 0), IZombieSteps::At(WALL_NUT, 3, 1), IZombieSteps::At(WALL_NUT, 3, 2), IZombieSteps::At(SUNFLOWER, 2, 2),
              IZombieSteps::At(WALL_NUT, 3, 3), IZombieSteps::At(WALL_NUT, 3, 4), IZombieSteps::At(SUNFLOWER, 2, 4),
              IZombieSteps::Random(PEASHOOTER, 1, 0), IZombieSteps::Random(SNOW_PEA, 1, 1), IZombieSteps::Random(FUME_SHROOM, 2, 2), IZombieSteps::Random(SNOW_PEA, 1, 3), IZombieSteps::Random(PEASHOOTER, 1, 4),
              IZombieSteps::Random(PEASHOOTER, 2), IZombieSteps::Random(SUNFLOWER, 4)}}},
    {4, 8, {{IZombieSteps::At(SUNFLOWER, 3, 2), IZombieSteps::At(SUNFLOWER, 3, 3),
             IZombieSteps::Random(CACTUS, 1, 1), IZombieSteps::Random(CACTUS, 1, 4),
             IZombieSteps::Random(MAGNET_SHROOM, 1), IZombieSteps::Random(SUNFLOWER, 5), IZombieSteps::Random(PEASHOOTER, 8), IZombieSteps::Random(SNOW_PEA, 2)}}},
    {5, 11, {{IZombieSteps::At(GARLIC, 4, 1), IZombieSteps::At(GARLIC, 4, 3),
              IZombieSteps::Random(SUNFLOWER, 3, 1), IZombieSteps::Random(SUNFLOWER, 3, 3),
              IZombieSteps::Random(TORCHWOOD, 2), IZombieSteps::Random(SUNFLOWER, 2), IZombieSteps::Random(SPIKEWEED, 3), IZombieSteps::Random(SNOW_PEA, 1),
              IZombieSteps::Random(PEASHOOTER, 5), IZombieSteps::Random(SQUASH, 2), IZombieSteps::Random(KERNEL_PULT, 2)}}},
    {5, 5, {{IZombieSteps::At(SUNFLOWER, 4, 2), IZombieSteps::At(SUNFLOWER, 4, 4),
             IZombieSteps::Random(SUNFLOWER, 6), IZombieSteps::Random(POTATO_MINE, 9), IZombieSteps::Random(CHOMPER, 8)}}},
    {5, 6, {{IZombieSteps::Random(WALL_NUT, 3), IZombieSteps::Random(MAGNET_SHROOM, 2), IZombieSteps::Random(PEASHOOTER, 8),
             IZombieSteps::Random(SQUASH, 2), IZombieSteps::Random(POTATO_MINE, 2), IZombieSteps::Random(SUNFLOWER, 8)}}},
    {6, 19, {{IZombieSteps::At(TALL_NUT, 5, 1), IZombieSteps::At(TORCHWOOD, 5, 3),
              IZombieSteps::Random(POTATO_MINE, 4, 0), IZombieSteps::Random(SUNFLOWER, 2, 0),
              IZombieSteps::Random(SUNFLOWER, 2, 1), IZombieSteps::Random(THREEPEATER, 1, 1), IZombieSteps::Random(SNOW_PEA, 1, 1), IZombieSteps::Random(SPLIT_PEA, 1, 1),
              IZombieSteps::Random(CHOMPER, 3, 2), IZombieSteps::Random(SUNFLOWER, 2, 2), IZombieSteps::Random(SQUASH, 1, 2),
              IZombieSteps::Random(PEASHOOTER, 3, 3), IZombieSteps::Random(SUNFLOWER, 2, 3),
              IZombieSteps::Random(SUNFLOWER, 1, 4), IZombieSteps::Random(FUME_SHROOM, 1, 4), IZombieSteps::Random(SCAREDY_SHROOM, 1, 4),
              IZombieSteps::Random(STARFRUIT, 1, 4), IZombieSteps::Random(SPLIT_PEA, 1, 4), IZombieSteps::Random(MAGNET_SHROOM, 1, 4)}}},
}};
// clang-format on

// The endless mode's columns; its sets are drawn round by round.
inline constexpr int32_t kIZombieEndlessColumns = 5;

// The endless rounds' sets after the sunflowers and puff-shrooms, each 17 plants over every row.
inline constexpr int32_t kMostIZombieSetSteps = 15;

struct IZombieSet
{
    int32_t mNumSteps;
    std::array<IZombieLayoutStep, kMostIZombieSetSteps> mSteps;
};

// clang-format off
// The themed sets, by a draw of 5.
inline constexpr std::array<IZombieSet, 5> kIZombieThemedSets{{
    {3, {{IZombieSteps::Random(SNOW_PEA, 9), IZombieSteps::Random(SPLIT_PEA, 4), IZombieSteps::Random(REPEATER, 4)}}},
    {2, {{IZombieSteps::Random(POTATO_MINE, 9), IZombieSteps::Random(CHOMPER, 8)}}},
    {2, {{IZombieSteps::Random(SPIKEWEED, 9), IZombieSteps::Random(STARFRUIT, 8)}}},
    {2, {{IZombieSteps::Random(FUME_SHROOM, 9), IZombieSteps::Random(MAGNET_SHROOM, 8)}}},
    {2, {{IZombieSteps::Random(SCAREDY_SHROOM, 12), IZombieSteps::Random(SUNFLOWER, 5)}}},
}};

// The mixed sets; draws 0 to 2 take the first, 3 and 4 the second, 5 the third.
inline constexpr std::array<IZombieSet, 3> kIZombieMixedSets{{
    {15, {{IZombieSteps::Random(WALL_NUT, 1), IZombieSteps::Random(TORCHWOOD, 1), IZombieSteps::Random(POTATO_MINE, 1), IZombieSteps::Random(CHOMPER, 2),
           IZombieSteps::Random(PEASHOOTER, 1), IZombieSteps::Random(SPLIT_PEA, 1), IZombieSteps::Random(KERNEL_PULT, 1), IZombieSteps::Random(THREEPEATER, 1),
           IZombieSteps::Random(SNOW_PEA, 1), IZombieSteps::Random(SQUASH, 1), IZombieSteps::Random(FUME_SHROOM, 1), IZombieSteps::Random(UMBRELLA_LEAF, 1),
           IZombieSteps::Random(STARFRUIT, 1), IZombieSteps::Random(MAGNET_SHROOM, 1), IZombieSteps::Random(SPIKEWEED, 2)}}},
    {9, {{IZombieSteps::Random(TORCHWOOD, 1), IZombieSteps::Random(SPLIT_PEA, 3), IZombieSteps::Random(REPEATER, 1), IZombieSteps::Random(KERNEL_PULT, 3),
          IZombieSteps::Random(THREEPEATER, 1), IZombieSteps::Random(SNOW_PEA, 3), IZombieSteps::Random(UMBRELLA_LEAF, 1), IZombieSteps::Random(MAGNET_SHROOM, 1),
          IZombieSteps::Random(SPIKEWEED, 3)}}},
    {5, {{IZombieSteps::Random(POTATO_MINE, 4), IZombieSteps::Random(CHOMPER, 3), IZombieSteps::Random(SQUASH, 3), IZombieSteps::Random(FUME_SHROOM, 4),
          IZombieSteps::Random(SPIKEWEED, 3)}}},
}};
// clang-format on

// The zombie each packet of the zombie-side bank buys, by packet - ZOMBIE_SEED_ZOMBIE.
inline constexpr std::array<int32_t, 15> kIZombiePacketZombies{
    ZOMBIE,          CONEHEAD_ZOMBIE, POLE_VAULTING_ZOMBIE, BUCKETHEAD_ZOMBIE, LADDER_ZOMBIE,
    DIGGER_ZOMBIE,   BUNGEE_ZOMBIE,   FOOTBALL_ZOMBIE,      BALLOON_ZOMBIE,    SCREEN_DOOR_ZOMBIE,
    ZOMBONI,         POGO_ZOMBIE,     DANCING_ZOMBIE,       GARGANTUAR,        IMP,
};

// The zombie a packet buys; -1 for a type that is no zombie packet (a cursor read from a file).
constexpr int32_t IZombieSeedToZombieType(int32_t seedType)
{
    if (seedType < ZOMBIE_SEED_ZOMBIE || seedType > ZOMBIE_SEED_IMP)
        return -1;
    return kIZombiePacketZombies[size_t(seedType - ZOMBIE_SEED_ZOMBIE)];
}

constexpr int32_t LayoutPlantCount(const IZombieLayoutStep* steps, int32_t numSteps)
{
    int32_t plants = 0;
    for (int32_t i = 0; i < numSteps; ++i)
        plants += steps[i].mCount == 0 ? 1 : steps[i].mCount;
    return plants;
}

// Every puzzle fills the five rows of its columns; every endless set the cells the 8 sunflowers and
// puff-shrooms leave of 25.
constexpr bool IZombieLayoutsFillTheirColumns()
{
    for (const IZombieLayout& layout : kIZombieLayouts)
    {
        if (LayoutPlantCount(layout.mSteps.data(), layout.mNumSteps) != layout.mColumns * 5)
            return false;
    }
    for (const IZombieSet& set : kIZombieThemedSets)
    {
        if (LayoutPlantCount(set.mSteps.data(), set.mNumSteps) != 17)
            return false;
    }
    for (const IZombieSet& set : kIZombieMixedSets)
    {
        if (LayoutPlantCount(set.mSteps.data(), set.mNumSteps) != 17)
            return false;
    }
    return true;
}
static_assert(IZombieLayoutsFillTheirColumns());
