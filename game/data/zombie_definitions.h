/*
 * Numbers the zombie kinds and holds their fixed data: animation, cost, and the limits and weight
 * used when waves are built. As with the plants, the table is indexed by position, so each kind's
 * number must equal its row, and FindZombieDefinition turns a number into a row pointer or null.
 * The table is constant and shared by all users, so state that belongs to one zombie cannot be
 * kept in it.
 */
#pragma once

#include <array>
#include <cstdint>

// The zombie kinds; the number indexes the zombie table. 26 to 31 are the plant-headed zombies of
// the zombie-side puzzles.
enum ZombieType : int32_t
{
    // Outside the table, so the lookup answers null for it.
    ZOMBIE_INVALID = -1,
    ZOMBIE = 0,
    FLAG_ZOMBIE = 1,
    CONEHEAD_ZOMBIE = 2,
    POLE_VAULTING_ZOMBIE = 3,
    BUCKETHEAD_ZOMBIE = 4,
    NEWSPAPER_ZOMBIE = 5,
    SCREEN_DOOR_ZOMBIE = 6,
    FOOTBALL_ZOMBIE = 7,
    DANCING_ZOMBIE = 8,
    BACKUP_DANCER = 9,
    DUCKY_TUBE_ZOMBIE = 10,
    SNORKEL_ZOMBIE = 11,
    ZOMBONI = 12,
    ZOMBIE_BOBSLED_TEAM = 13,
    DOLPHIN_RIDER_ZOMBIE = 14,
    JACK_IN_THE_BOX_ZOMBIE = 15,
    BALLOON_ZOMBIE = 16,
    DIGGER_ZOMBIE = 17,
    POGO_ZOMBIE = 18,
    ZOMBIE_YETI = 19,
    BUNGEE_ZOMBIE = 20,
    LADDER_ZOMBIE = 21,
    CATAPULT_ZOMBIE = 22,
    // Shares its animation number 56 and its value of 10 with REDEYED_GARGANTUAR, but has a pick
    // weight of 1500 against 6000.
    GARGANTUAR = 23,
    IMP = 24,
    BOSS = 25,
    // From here to TALL_NUT_ZOMBIE the rows all carry the name "ZOMBIE" and starting level 99, so
    // these kinds can be told apart only by number.
    PEASHOOTER_ZOMBIE = 26,
    WALL_NUT_ZOMBIE = 27,
    JALAPENO_ZOMBIE = 28,
    GATLING_PEA_ZOMBIE = 29,
    SQUASH_ZOMBIE = 30,
    TALL_NUT_ZOMBIE = 31,
    // Comes after the plant-headed kinds although it belongs to the adventure, with starting level
    // 48. A test such as "26 and above" would wrongly include it among them.
    REDEYED_GARGANTUAR = 32,
};

// One zombie kind.
struct ZombieDefinition
{
    // Repeats the row's index. The lookup does not compare it, so keeping the rows in enum order
    // is up to whoever edits the table.
    int32_t mZombieType;
    // Many kinds share one number: 21 serves the plain, flag, conehead, buckethead and
    // plant-headed zombies, among others.
    int32_t mReanimType;
    // Wave points the zombie costs, and the weight of its loot.
    int32_t mZombieValue;
    // 99: the adventure never uses the kind.
    int32_t mStartingLevel;
    // Independent of the starting level: ZOMBIE_YETI has level 40 but wave 1, while
    // POLE_VAULTING_ZOMBIE has level 6 and wave 5.
    int32_t mFirstAllowedWave;
    // 0: the wave builder never picks it at random.
    int32_t mPickWeight;
    // Not a unique key, because several rows use "ZOMBIE".
    const char* mZombieName;
};

// One more than REDEYED_GARGANTUAR, the highest kind. Raise it together with the enum and the
// table.
inline constexpr int32_t kNumZombieTypes = 33;

// clang-format off
inline constexpr std::array<ZombieDefinition, kNumZombieTypes> gZombieDefs{{
    {ZOMBIE, 21, 1, 1, 1, 4000, "ZOMBIE"},
    {FLAG_ZOMBIE, 21, 1, 1, 1, 0, "FLAG_ZOMBIE"},
    {CONEHEAD_ZOMBIE, 21, 2, 3, 1, 4000, "CONEHEAD_ZOMBIE"},
    {POLE_VAULTING_ZOMBIE, 54, 2, 6, 5, 2000, "POLE_VAULTING_ZOMBIE"},
    {BUCKETHEAD_ZOMBIE, 21, 4, 8, 1, 3000, "BUCKETHEAD_ZOMBIE"},
    {NEWSPAPER_ZOMBIE, 30, 2, 11, 1, 1000, "NEWSPAPER_ZOMBIE"},
    {SCREEN_DOOR_ZOMBIE, 21, 4, 13, 5, 3500, "SCREEN_DOOR_ZOMBIE"},
    {FOOTBALL_ZOMBIE, 29, 7, 16, 5, 2000, "FOOTBALL_ZOMBIE"},
    {DANCING_ZOMBIE, 51, 5, 18, 5, 1000, "DANCING_ZOMBIE"},
    {BACKUP_DANCER, 62, 1, 18, 1, 0, "BACKUP_DANCER"},
    {DUCKY_TUBE_ZOMBIE, 21, 1, 21, 5, 0, "DUCKY_TUBE_ZOMBIE"},
    {SNORKEL_ZOMBIE, 65, 3, 23, 10, 2000, "SNORKEL_ZOMBIE"},
    {ZOMBONI, 31, 7, 26, 10, 2000, "ZOMBONI"},
    {ZOMBIE_BOBSLED_TEAM, 63, 3, 26, 10, 2000, "ZOMBIE_BOBSLED_TEAM"},
    {DOLPHIN_RIDER_ZOMBIE, 60, 3, 28, 10, 1500, "DOLPHIN_RIDER_ZOMBIE"},
    {JACK_IN_THE_BOX_ZOMBIE, 64, 3, 31, 10, 1000, "JACK_IN_THE_BOX_ZOMBIE"},
    {BALLOON_ZOMBIE, 55, 2, 33, 10, 2000, "BALLOON_ZOMBIE"},
    {DIGGER_ZOMBIE, 58, 4, 36, 10, 1000, "DIGGER_ZOMBIE"},
    {POGO_ZOMBIE, 61, 4, 38, 10, 1000, "POGO_ZOMBIE"},
    {ZOMBIE_YETI, 94, 4, 40, 1, 1, "ZOMBIE_YETI"},
    {BUNGEE_ZOMBIE, 66, 3, 41, 10, 1000, "BUNGEE_ZOMBIE"},
    {LADDER_ZOMBIE, 68, 4, 43, 10, 1000, "LADDER_ZOMBIE"},
    {CATAPULT_ZOMBIE, 67, 5, 46, 10, 1500, "CATAPULT_ZOMBIE"},
    {GARGANTUAR, 56, 10, 48, 15, 1500, "GARGANTUAR"},
    {IMP, 57, 10, 48, 1, 0, "IMP"},
    {BOSS, 74, 10, 50, 1, 0, "BOSS"},
    {PEASHOOTER_ZOMBIE, 21, 1, 99, 1, 4000, "ZOMBIE"},
    {WALL_NUT_ZOMBIE, 21, 4, 99, 1, 3000, "ZOMBIE"},
    {JALAPENO_ZOMBIE, 21, 3, 99, 10, 1000, "ZOMBIE"},
    {GATLING_PEA_ZOMBIE, 21, 3, 99, 10, 2000, "ZOMBIE"},
    {SQUASH_ZOMBIE, 21, 3, 99, 10, 2000, "ZOMBIE"},
    {TALL_NUT_ZOMBIE, 21, 4, 99, 10, 2000, "ZOMBIE"},
    {REDEYED_GARGANTUAR, 56, 10, 48, 15, 6000, "REDEYED_GARGANTUAR"},
}};
// clang-format on

// The row of a kind; null outside the table.
constexpr const ZombieDefinition* FindZombieDefinition(int32_t zombieType)
{
    // Both bounds are tested before the index is formed, so 32 gives the last row and 33 or -1
    // gives null.
    return zombieType >= 0 && zombieType < kNumZombieTypes ? &gZombieDefs[size_t(zombieType)] : nullptr;
}
