/*
 * Numbers the plants and seed packets and holds the fixed data of the plants, one constant row per
 * plant. The table is indexed by position: a SeedType from 0 to 52 is also its row number, so
 * FindPlantDefinition reaches a row without searching. Packets with higher numbers share the enum
 * but have no row, so code that holds an arbitrary seed number has to go through the lookup and
 * handle null. The picture levels and vase layouts store these same numbers, so renumbering an
 * entry affects them too.
 */
#pragma once

#include <array>
#include <cstdint>

// What a plant or seed packet is. 0 to 52 are plants and index the plant table; 54 to 59 are the
// mini-games' packets and 60 to 74 the zombie packets of the zombie-side puzzles.
enum SeedType : int32_t
{
    // Lies below the table, so FindPlantDefinition answers null for it.
    SEED_NONE = -1,
    PEASHOOTER = 0,
    SUNFLOWER = 1,
    CHERRY_BOMB = 2,
    WALL_NUT = 3,
    POTATO_MINE = 4,
    SNOW_PEA = 5,
    CHOMPER = 6,
    REPEATER = 7,
    PUFF_SHROOM = 8,
    SUN_SHROOM = 9,
    FUME_SHROOM = 10,
    GRAVE_BUSTER = 11,
    HYPNO_SHROOM = 12,
    SCAREDY_SHROOM = 13,
    ICE_SHROOM = 14,
    DOOM_SHROOM = 15,
    LILY_PAD = 16,
    SQUASH = 17,
    THREEPEATER = 18,
    TANGLE_KELP = 19,
    JALAPENO = 20,
    SPIKEWEED = 21,
    TORCHWOOD = 22,
    TALL_NUT = 23,
    SEA_SHROOM = 24,
    PLANTERN = 25,
    CACTUS = 26,
    BLOVER = 27,
    SPLIT_PEA = 28,
    STARFRUIT = 29,
    PUMPKIN = 30,
    MAGNET_SHROOM = 31,
    CABBAGE_PULT = 32,
    FLOWER_POT = 33,
    KERNEL_PULT = 34,
    COFFEE_BEAN = 35,
    GARLIC = 36,
    UMBRELLA_LEAF = 37,
    MARIGOLD = 38,
    MELON_PULT = 39,
    GATLING_PEA = 40,
    TWIN_SUNFLOWER = 41,
    GLOOM_SHROOM = 42,
    CATTAIL = 43,
    WINTER_MELON = 44,
    GOLD_MAGNET = 45,
    SPIKEROCK = 46,
    COB_CANNON = 47,
    IMITATER = 48,
    EXPLODE_O_NUT = 49,
    GIANT_WALLNUT = 50,
    SPROUT = 51,
    // The last number with a table row. Its row repeats the values of REPEATER and also the name
    // "REPEATER", so both build the same text keys and a search by name would meet two rows.
    REPEATER_LEFT = 52,
    // The numbering skips 53, which equals kNumPlantTypes and is the first number the lookup
    // rejects.
    GEMROT_SHUFFLE = 54,
    GEMROT_CRATER = 55,
    SLOT_MACHINE_SUN = 56,
    SLOT_MACHINE_DIAMOND = 57,
    FISHCRYPT_SNORKEL = 58,
    FISHCRYPT_TROPHY = 59,
    // Subtracting 60 does not give the ZombieType: 62 - 60 = 2 is CONEHEAD_ZOMBIE, while packet 62
    // is the pole vaulter, whose kind is 3. Turning a packet into a zombie needs an explicit
    // mapping.
    ZOMBIE_SEED_ZOMBIE = 60,
    ZOMBIE_SEED_CONEHEAD_ZOMBIE = 61,
    ZOMBIE_SEED_POLE_VAULTING_ZOMBIE = 62,
    ZOMBIE_SEED_BUCKETHEAD_ZOMBIE = 63,
    ZOMBIE_SEED_LADDER_ZOMBIE = 64,
    ZOMBIE_SEED_DIGGER_ZOMBIE = 65,
    ZOMBIE_SEED_BUNGEE_ZOMBIE = 66,
    ZOMBIE_SEED_FOOTBALL_ZOMBIE = 67,
    ZOMBIE_SEED_BALLOON_ZOMBIE = 68,
    ZOMBIE_SEED_SCREEN_DOOR_ZOMBIE = 69,
    ZOMBIE_SEED_ZOMBONI = 70,
    ZOMBIE_SEED_POGO_ZOMBIE = 71,
    ZOMBIE_SEED_DANCING_ZOMBIE = 72,
    ZOMBIE_SEED_GARGANTUAR = 73,
    ZOMBIE_SEED_IMP = 74,
};

// One plant type. The image pointer of the type table is null in every row and is left out.
struct PlantDefinition
{
    // Equals the row's own index in every row. The lookup goes by position and never compares this
    // field, so a row put in the wrong place would still compile and be returned for the wrong
    // plant.
    int32_t mSeedType;
    // Not unique: WALL_NUT, EXPLODE_O_NUT and GIANT_WALLNUT share 5, so a plant cannot be told
    // from this number.
    int32_t mReanimType;
    // Also shared between rows and not in seed order; 33, for example, appears for SCAREDY_SHROOM,
    // FLOWER_POT, COFFEE_BEAN, IMITATER and SPROUT.
    int32_t mPacketIndex;
    // Zero is an ordinary value here, as for PUFF_SHROOM and SEA_SHROOM, and does not mark a row
    // as unused.
    int32_t mSeedCost;
    // Each row holds one of three values: 750, 3000 or 5000.
    int32_t mRefreshTime;
    // 1: a shooter, whose shot timer runs every update.
    int32_t mSubClass;
    // Updates between shots, or between productions of sun and money.
    int32_t mLaunchRate;
    // Builds the text keys "[NAME]" and "[NAME_TOOLTIP]".
    const char* mPlantName;
};

// One more than REPEATER_LEFT, the highest plant number. A new plant needs this count raised and
// its row added at the matching index: too many rows fail to compile, but a missing one leaves a
// zero-filled last row with a null name.
inline constexpr int32_t kNumPlantTypes = 53;

// clang-format off
inline constexpr std::array<PlantDefinition, kNumPlantTypes> gPlantDefs{{
    {PEASHOOTER, 4, 0, 100, 750, 1, 150, "PEASHOOTER"},
    {SUNFLOWER, 7, 1, 50, 750, 0, 2500, "SUNFLOWER"},
    {CHERRY_BOMB, 10, 3, 150, 5000, 0, 0, "CHERRY_BOMB"},
    {WALL_NUT, 5, 2, 50, 3000, 0, 0, "WALL_NUT"},
    {POTATO_MINE, 23, 37, 25, 3000, 0, 0, "POTATO_MINE"},
    {SNOW_PEA, 13, 4, 175, 750, 1, 150, "SNOW_PEA"},
    {CHOMPER, 20, 31, 150, 750, 0, 0, "CHOMPER"},
    {REPEATER, 14, 5, 200, 750, 1, 150, "REPEATER"},
    {PUFF_SHROOM, 18, 6, 0, 750, 1, 150, "PUFF_SHROOM"},
    {SUN_SHROOM, 15, 7, 25, 750, 0, 2500, "SUN_SHROOM"},
    {FUME_SHROOM, 17, 9, 75, 750, 1, 150, "FUME_SHROOM"},
    {GRAVE_BUSTER, 71, 40, 75, 750, 0, 0, "GRAVE_BUSTER"},
    {HYPNO_SHROOM, 19, 10, 75, 3000, 0, 0, "HYPNO_SHROOM"},
    {SCAREDY_SHROOM, 42, 33, 25, 750, 1, 150, "SCAREDY_SHROOM"},
    {ICE_SHROOM, 28, 36, 75, 5000, 0, 0, "ICE_SHROOM"},
    {DOOM_SHROOM, 12, 20, 125, 5000, 0, 0, "DOOM_SHROOM"},
    {LILY_PAD, 6, 19, 25, 750, 0, 0, "LILY_PAD"},
    {SQUASH, 11, 21, 50, 3000, 0, 0, "SQUASH"},
    {THREEPEATER, 26, 12, 325, 750, 1, 150, "THREEPEATER"},
    {TANGLE_KELP, 52, 17, 25, 3000, 0, 0, "TANGLE_KELP"},
    {JALAPENO, 33, 11, 125, 5000, 0, 0, "JALAPENO"},
    {SPIKEWEED, 24, 22, 100, 750, 0, 0, "SPIKEWEED"},
    {TORCHWOOD, 45, 29, 175, 750, 0, 0, "TORCHWOOD"},
    {TALL_NUT, 16, 28, 125, 3000, 0, 0, "TALL_NUT"},
    {SEA_SHROOM, 47, 39, 0, 3000, 1, 150, "SEA_SHROOM"},
    {PLANTERN, 44, 38, 25, 3000, 0, 2500, "PLANTERN"},
    {CACTUS, 50, 15, 125, 750, 1, 150, "CACTUS"},
    {BLOVER, 48, 18, 100, 750, 0, 0, "BLOVER"},
    {SPLIT_PEA, 46, 32, 125, 750, 1, 150, "SPLIT_PEA"},
    {STARFRUIT, 53, 30, 125, 750, 1, 150, "STARFRUIT"},
    {PUMPKIN, 43, 25, 125, 3000, 0, 0, "PUMPKIN"},
    {MAGNET_SHROOM, 73, 35, 100, 750, 0, 0, "MAGNET_SHROOM"},
    {CABBAGE_PULT, 75, 13, 100, 750, 1, 300, "CABBAGE_PULT"},
    {FLOWER_POT, 49, 33, 25, 750, 0, 0, "FLOWER_POT"},
    {KERNEL_PULT, 76, 13, 100, 750, 1, 300, "KERNEL_PULT"},
    {COFFEE_BEAN, 78, 33, 75, 750, 0, 0, "COFFEE_BEAN"},
    {GARLIC, 86, 8, 50, 750, 0, 0, "GARLIC"},
    {UMBRELLA_LEAF, 79, 23, 100, 750, 0, 0, "UMBRELLA_LEAF"},
    {MARIGOLD, 27, 24, 50, 3000, 0, 2500, "MARIGOLD"},
    {MELON_PULT, 77, 14, 300, 750, 1, 300, "MELON_PULT"},
    {GATLING_PEA, 80, 5, 250, 5000, 1, 150, "GATLING_PEA"},
    {TWIN_SUNFLOWER, 89, 1, 150, 5000, 0, 2500, "TWIN_SUNFLOWER"},
    {GLOOM_SHROOM, 82, 27, 150, 5000, 1, 200, "GLOOM_SHROOM"},
    {CATTAIL, 81, 27, 225, 5000, 1, 150, "CATTAIL"},
    {WINTER_MELON, 88, 27, 200, 5000, 1, 300, "WINTER_MELON"},
    {GOLD_MAGNET, 87, 27, 50, 5000, 0, 0, "GOLD_MAGNET"},
    {SPIKEROCK, 25, 27, 125, 5000, 0, 0, "SPIKEROCK"},
    {COB_CANNON, 85, 16, 500, 5000, 0, 600, "COB_CANNON"},
    {IMITATER, 93, 33, 0, 750, 0, 0, "IMITATER"},
    {EXPLODE_O_NUT, 5, 2, 0, 3000, 0, 0, "EXPLODE_O_NUT"},
    {GIANT_WALLNUT, 5, 2, 0, 3000, 0, 0, "GIANT_WALLNUT"},
    {SPROUT, 106, 33, 0, 3000, 0, 0, "SPROUT"},
    {REPEATER_LEFT, 14, 5, 200, 750, 1, 150, "REPEATER"},
}};
// clang-format on

// The row of a plant type; null for packets that are no plant (53 and above, or below 0).
constexpr const PlantDefinition* FindPlantDefinition(int32_t seedType)
{
    // The range is tested before the cast, because a negative number turned into size_t would
    // become a huge index. So 52 gives the last row, while 53 and -1 give null. The pointer refers
    // to the constant table itself: it stays valid for the whole run and is not to be freed.
    return seedType >= 0 && seedType < kNumPlantTypes ? &gPlantDefs[size_t(seedType)] : nullptr;
}
