/*
 * Describes how the vases of each puzzle are filled, as constant data that is checked while
 * compiling. A layout names a range of columns and a list of groups, and each group stands for a
 * number of vases with the same content. The small builder functions keep the tables readable by
 * filling in the content kind. A static_assert at the end adds up the groups of every layout in
 * both tables, so a layout whose counts do not match its columns stops the build.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/data/board_types.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"

// The vase layouts: for each vase mode and each stage of the vase adventure level, the columns the
// vases fill and the groups placed there, in the order they are drawn (seeds, the sun, zombies).
// Each layout's groups add up to exactly the cells of its columns, five rows each.

inline constexpr int32_t kMostPotGroups = 13;

// One line of a layout: mCount vases that all hold the same thing. mType can only be understood
// together with mContent, since seed and zombie numbers overlap: 3 is WALL_NUT as a seed but
// POLE_VAULTING_ZOMBIE as a zombie.
struct ScaryPotGroup
{
    // One of the SCARY_POT_ values, and so the field to test before reading mType.
    int32_t mContent;
    // The seed type of a seed group, the zombie type of a zombie group; unused for the sun.
    int32_t mType;
    // Counts vases. Every group in use has at least 1, while the unused slots of a layout are
    // zero-filled.
    int32_t mCount;
};

// The rows of the tables below set these fields by position, so changing the order of the fields
// changes the meaning of every row without an error, as nearly all of them are plain integers.
struct ScaryPotLayout
{
    // Both column bounds are inclusive and counted from zero: 4 and 8 mean five columns and
    // therefore 25 vases.
    int32_t mFirstColumn;
    // Never below mFirstColumn; the width is taken as last - first + 1.
    int32_t mLastColumn;
    // Not part of the sum that FillsItsColumns checks. The first mode layout has 2 here and its
    // groups alone already fill all 25 cells, so this is no number of additional vases.
    int32_t mLeafPots;
    // How many entries of mGroups are in use, counted by hand. If it is too low, the last groups
    // drop out of the sum and the build stops. If it is too high, the zero-filled slots add
    // nothing to the sum, so recount it whenever a group is added or removed.
    int32_t mNumGroups;
    // Filled from the front. The last mode layout uses all 13 slots, so a longer one needs
    // kMostPotGroups raised first.
    std::array<ScaryPotGroup, kMostPotGroups> mGroups;
};

namespace ScaryPots
{
// The builders pair each content kind with the right sort of number, so a table row cannot mix
// them up by leaving the kind out.
constexpr ScaryPotGroup Seed(int32_t seed, int32_t count) { return {SCARY_POT_SEED, seed, count}; }
constexpr ScaryPotGroup Zombie(int32_t zombie, int32_t count) { return {SCARY_POT_ZOMBIE, zombie, count}; }
// The type is -1 because the sun has none; 0 would read as PEASHOOTER or ZOMBIE.
constexpr ScaryPotGroup Sun(int32_t count) { return {SCARY_POT_SUN, -1, count}; }
} // namespace ScaryPots

// clang-format off
// Modes 51 to 60, by mode - 51. The endless layout's plain zombies become gargantuars as rounds go
// by (the code moves them).
inline constexpr std::array<ScaryPotLayout, 10> kScaryPotModeLayouts{{
    {4, 8, 2, 6, {{ScaryPots::Seed(PEASHOOTER, 5), ScaryPots::Seed(SNOW_PEA, 5), ScaryPots::Seed(SQUASH, 5),
                   ScaryPots::Zombie(ZOMBIE, 6), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 3), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1)}}},
    {3, 7, 2, 7, {{ScaryPots::Seed(REPEATER_LEFT, 7), ScaryPots::Seed(SNOW_PEA, 3), ScaryPots::Seed(WALL_NUT, 3), ScaryPots::Seed(POTATO_MINE, 2),
                   ScaryPots::Zombie(ZOMBIE, 6), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 3), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1)}}},
    {3, 8, 2, 9, {{ScaryPots::Seed(REPEATER_LEFT, 6), ScaryPots::Seed(SNOW_PEA, 4), ScaryPots::Seed(SQUASH, 2), ScaryPots::Seed(HYPNO_SHROOM, 3), ScaryPots::Seed(WALL_NUT, 3),
                   ScaryPots::Zombie(ZOMBIE, 8), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 2), ScaryPots::Zombie(DANCING_ZOMBIE, 1), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1)}}},
    {2, 8, 2, 6, {{ScaryPots::Seed(PUFF_SHROOM, 11), ScaryPots::Seed(HYPNO_SHROOM, 4), ScaryPots::Seed(REPEATER_LEFT, 4),
                   ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 8), ScaryPots::Zombie(ZOMBIE, 7), ScaryPots::Zombie(FOOTBALL_ZOMBIE, 1)}}},
    {2, 8, 2, 10, {{ScaryPots::Seed(REPEATER_LEFT, 6), ScaryPots::Seed(PUMPKIN, 3), ScaryPots::Seed(SQUASH, 4), ScaryPots::Seed(HYPNO_SHROOM, 2), ScaryPots::Seed(SNOW_PEA, 2), ScaryPots::Seed(MAGNET_SHROOM, 3),
                    ScaryPots::Zombie(ZOMBIE, 6), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 5), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1), ScaryPots::Zombie(FOOTBALL_ZOMBIE, 3)}}},
    {2, 8, 2, 9, {{ScaryPots::Seed(REPEATER_LEFT, 7), ScaryPots::Seed(SQUASH, 2), ScaryPots::Seed(TALL_NUT, 5), ScaryPots::Seed(THREEPEATER, 2), ScaryPots::Seed(TORCHWOOD, 4),
                   ScaryPots::Zombie(ZOMBIE, 7), ScaryPots::Zombie(POLE_VAULTING_ZOMBIE, 5), ScaryPots::Zombie(FOOTBALL_ZOMBIE, 2), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1)}}},
    {3, 8, 2, 5, {{ScaryPots::Seed(SPIKEWEED, 13), ScaryPots::Seed(WALL_NUT, 3), ScaryPots::Seed(SQUASH, 3),
                   ScaryPots::Zombie(ZOMBIE, 10), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 1)}}},
    {2, 8, 2, 7, {{ScaryPots::Seed(PUFF_SHROOM, 7), ScaryPots::Seed(TALL_NUT, 3), ScaryPots::Seed(SQUASH, 5), ScaryPots::Seed(REPEATER_LEFT, 4),
                   ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 8), ScaryPots::Zombie(ZOMBIE, 4), ScaryPots::Zombie(POGO_ZOMBIE, 4)}}},
    {2, 8, 2, 12, {{ScaryPots::Seed(REPEATER_LEFT, 6), ScaryPots::Seed(SNOW_PEA, 2), ScaryPots::Seed(PEASHOOTER, 2), ScaryPots::Seed(THREEPEATER, 2), ScaryPots::Seed(SQUASH, 5), ScaryPots::Seed(POTATO_MINE, 1), ScaryPots::Seed(WALL_NUT, 1), ScaryPots::Seed(PLANTERN, 1),
                    ScaryPots::Zombie(ZOMBIE, 8), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 5), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1), ScaryPots::Zombie(GARGANTUAR, 1)}}},
    {2, 8, 2, 13, {{ScaryPots::Seed(REPEATER_LEFT, 6), ScaryPots::Seed(SNOW_PEA, 2), ScaryPots::Seed(PEASHOOTER, 1), ScaryPots::Seed(THREEPEATER, 2), ScaryPots::Seed(SQUASH, 5), ScaryPots::Seed(POTATO_MINE, 1), ScaryPots::Seed(WALL_NUT, 1), ScaryPots::Seed(PLANTERN, 1),
                    ScaryPots::Sun(1),
                    ScaryPots::Zombie(ZOMBIE, 8), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 5), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1), ScaryPots::Zombie(GARGANTUAR, 1)}}},
}};

// The vase adventure level, by stage.
inline constexpr std::array<ScaryPotLayout, 3> kScaryPotStageLayouts{{
    {6, 8, 0, 4, {{ScaryPots::Seed(PEASHOOTER, 5), ScaryPots::Seed(SQUASH, 5),
                   ScaryPots::Zombie(ZOMBIE, 4), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 1)}}},
    {5, 8, 2, 6, {{ScaryPots::Seed(PEASHOOTER, 4), ScaryPots::Seed(SNOW_PEA, 5), ScaryPots::Seed(SQUASH, 4),
                   ScaryPots::Zombie(ZOMBIE, 5), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 1), ScaryPots::Zombie(FOOTBALL_ZOMBIE, 1)}}},
    {4, 8, 3, 7, {{ScaryPots::Seed(PEASHOOTER, 5), ScaryPots::Seed(SNOW_PEA, 5), ScaryPots::Seed(HYPNO_SHROOM, 5),
                   ScaryPots::Zombie(ZOMBIE, 6), ScaryPots::Zombie(BUCKETHEAD_ZOMBIE, 2), ScaryPots::Zombie(DANCING_ZOMBIE, 1), ScaryPots::Zombie(JACK_IN_THE_BOX_ZOMBIE, 1)}}},
}};
// clang-format on

// Every layout fills exactly the cells of its columns.
constexpr bool FillsItsColumns(const ScaryPotLayout& layout)
{
    // Adds up the groups in use and compares them with the cells. The first stage layout has 5 + 5
    // + 4 + 1 = 15 vases, and its columns 6 to 8 give (8 - 6 + 1) * 5 = 15 cells.
    int32_t pots = 0;
    // Stops at mNumGroups, not at the end of the array, so the check covers the same groups the
    // layout declares.
    for (int32_t i = 0; i < layout.mNumGroups; ++i)
        pots += layout.mGroups[size_t(i)].mCount;
    // The + 1 counts the last column as well; 5 is the number of rows.
    return pots == (layout.mLastColumn - layout.mFirstColumn + 1) * 5;
}
// Visits both tables and stops at the first layout that does not fit. A further layout table has
// to be added here, or the assert will not cover it.
constexpr bool AllFillTheirColumns()
{
    for (const ScaryPotLayout& layout : kScaryPotModeLayouts)
        if (!FillsItsColumns(layout))
            return false;
    for (const ScaryPotLayout& layout : kScaryPotStageLayouts)
        if (!FillsItsColumns(layout))
            return false;
    return true;
}
// A failure here only tells that some layout is wrong, not which one; compare the counts of the
// row last edited with its columns.
static_assert(AllFillTheirColumns());
