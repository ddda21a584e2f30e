/*
 * Supplies constant data for the belt's weighted draw: each array pairs seed types with weights
 * for one kind of level. The weights are relative, so a seed's share is its weight over the sum of
 * its own table, and that sum need not be 100. The length is part of the array's type only, so it
 * has to be taken before the array decays to a pointer.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/data/plant_definitions.h"

// The conveyor belt's delivery tables: for each kind of belt level, the seed types it delivers and
// their weights, in the order the weighted draw reads them.
// The longest table's length.
inline constexpr size_t kMostBeltEntries = 8;

struct BeltEntry
{
    int32_t mSeedType;
    int32_t mWeight;
};

constexpr BeltEntry kLevel10[] = {{PEASHOOTER, 20}, {CHERRY_BOMB, 20}, {WALL_NUT, 15}, {REPEATER, 20},
                                  {SNOW_PEA, 10},   {CHOMPER, 5},      {POTATO_MINE, 10}};
constexpr BeltEntry kLevel20[] = {{GRAVE_BUSTER, 20},   {ICE_SHROOM, 15},  {DOOM_SHROOM, 15}, {HYPNO_SHROOM, 10},
                                  {SCAREDY_SHROOM, 15}, {FUME_SHROOM, 15}, {PUFF_SHROOM, 10}};
// Eight entries, as in kLevel40, which is what kMostBeltEntries has to cover; a ninth means
// raising that constant.
constexpr BeltEntry kLevel30[] = {{LILY_PAD, 25}, {SQUASH, 5},     {THREEPEATER, 25}, {TANGLE_KELP, 5},
                                  {JALAPENO, 10}, {SPIKEWEED, 10}, {TORCHWOOD, 10},   {TALL_NUT, 10}};
constexpr BeltEntry kLevel40[] = {{LILY_PAD, 25},  {SEA_SHROOM, 10}, {MAGNET_SHROOM, 5}, {BLOVER, 5},
                                  {CACTUS, 15},    {STARFRUIT, 25},  {SPLIT_PEA, 5},     {PUMPKIN, 10}};
constexpr BeltEntry kFinalBoss[] = {{FLOWER_POT, 55},   {MELON_PULT, 10}, {JALAPENO, 12},
                                    {CABBAGE_PULT, 10}, {KERNEL_PULT, 5}, {ICE_SHROOM, 8}};
constexpr BeltEntry kCanYouDigIt[] = {{PEASHOOTER, 100}};
// Adds up to 115, so the wall-nut's 85 is a share of about 74 percent here, against 85 percent in
// kBowling.
constexpr BeltEntry kBowlingExtreme[] = {{WALL_NUT, 85}, {EXPLODE_O_NUT, 15}, {GIANT_WALLNUT, 15}};
constexpr BeltEntry kBowling[] = {{WALL_NUT, 85}, {EXPLODE_O_NUT, 15}};
constexpr BeltEntry kLittleTrouble[] = {{LILY_PAD, 25}, {WALL_NUT, 15}, {PEASHOOTER, 25}, {CHERRY_BOMB, 35}};
constexpr BeltEntry kStormyNight[] = {
    {LILY_PAD, 30}, {CACTUS, 10}, {PEASHOOTER, 20}, {PUFF_SHROOM, 15}, {CHERRY_BOMB, 25}};
constexpr BeltEntry kBungeeBlitz[] = {{FLOWER_POT, 50}, {CHOMPER, 25}, {PUMPKIN, 15}, {CHERRY_BOMB, 10}};
constexpr BeltEntry kPortalCombat[] = {{PEASHOOTER, 25}, {REPEATER, 20},    {TORCHWOOD, 10},
                                       {CACTUS, 15},     {WALL_NUT, 15},    {CHERRY_BOMB, 15}};
constexpr BeltEntry kColumns[] = {{FLOWER_POT, 155}, {MELON_PULT, 5}, {CHOMPER, 5},
                                  {PUMPKIN, 15},     {JALAPENO, 10},  {SQUASH, 10}};
constexpr BeltEntry kInvisighoul[] = {{PEASHOOTER, 25}, {WALL_NUT, 15}, {KERNEL_PULT, 5},
                                      {SQUASH, 15},     {LILY_PAD, 30}, {ICE_SHROOM, 10}};
