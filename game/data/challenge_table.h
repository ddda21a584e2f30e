/*
 * Describes the challenge screen's buttons in one constant table, and finds a mode's row or the
 * page it returns to. FindChallengeDefinition walks the table and hands out a pointer into it,
 * while ReturnPageOfMode ignores the table and goes by the kind of mode, so the two can name
 * different pages for one mode. Nothing here changes at run time. The source file checks the order
 * of the rows and the limits of their cells with static_assert, so an edit that breaks those rules
 * stops the build.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/data/game_mode.h"

// The pages of the challenge screen.
enum ChallengePage : int32_t
{
    // The lowest page number. The compile-time check accepts the range from this page to
    // CHALLENGE_PAGE_PUZZLE, so a page added after the puzzles also needs that check widened.
    CHALLENGE_PAGE_SURVIVAL = 0,
    CHALLENGE_PAGE_CHALLENGE = 1,
    // ReturnPageOfMode can give only the other three pages, so a mode whose button stands here
    // sends the player back to a different page.
    CHALLENGE_PAGE_LIMBO = 2,
    CHALLENGE_PAGE_PUZZLE = 3,
};

// One mode other than the adventure: its button on the challenge screen and its name. The name is
// a text key for LookupText, or plain text, which LookupText hands back unchanged.
struct ChallengeDefinition
{
    // The search key. The numbers must rise by one from row to row, with a single jump from
    // GAMEMODE_I_ZOMBIE_ENDLESS to GAMEMODE_INTRO. Because of that jump a row's index is not at a
    // fixed distance from its mode, so the lookup compares this field instead of computing an
    // index.
    GameMode mChallengeMode;
    // Not unique, even within a page: the vase modes all have 10 and the I, Zombie modes all have
    // 11. A number can also recur on another page, such as 0 for GAMEMODE_SURVIVAL_DAY_NORMAL and
    // GAMEMODE_WAR_AND_PEAS. It may not be negative.
    int32_t mChallengeIconIndex;
    ChallengePage mPage;
    // Counted from 0, at most 3. The build checks the range but does not compare cells, so two
    // buttons with the same page, row and column compile and lie on top of each other. The
    // challenge, limbo and puzzle pages are full with twenty buttons each; the survival page uses
    // eleven cells and has nine left.
    int32_t mRow;
    // Counted from 0, at most 4.
    int32_t mCol;
    // Must stay 0 in each row; the compile-time check refuses another value.
    int32_t mReserved;
    // Neither null nor empty, which is also checked at compile time. Square brackets mark a text
    // key, as in "[AIR_RAID]"; "Squirrel", "Tree of Wisdom" and "Intro" are the plain texts. The
    // pointers refer to string literals, so they last as long as the program and are not to be
    // freed.
    const char* mChallengeName;
};

// The stated size works together with the checks: one row too many does not compile, and one too
// few leaves a zeroed last entry whose null name fails them. A new mode therefore needs the size
// raised and its row put at its place in mode order. As an inline variable the table is one object
// for the whole program, so a pointer from FindChallengeDefinition stays valid until exit.
inline constexpr std::array<ChallengeDefinition, 71> ChallengeTable = {{
    {GAMEMODE_SURVIVAL_DAY_NORMAL,        0,  CHALLENGE_PAGE_SURVIVAL,  0, 0, 0, "[SURVIVAL_DAY_NORMAL]"},
    {GAMEMODE_SURVIVAL_NIGHT_NORMAL,      1,  CHALLENGE_PAGE_SURVIVAL,  0, 1, 0, "[SURVIVAL_NIGHT_NORMAL]"},
    {GAMEMODE_SURVIVAL_POOL_NORMAL,       2,  CHALLENGE_PAGE_SURVIVAL,  0, 2, 0, "[SURVIVAL_POOL_NORMAL]"},
    {GAMEMODE_SURVIVAL_FOG_NORMAL,        3,  CHALLENGE_PAGE_SURVIVAL,  0, 3, 0, "[SURVIVAL_FOG_NORMAL]"},
    {GAMEMODE_SURVIVAL_ROOF_NORMAL,       4,  CHALLENGE_PAGE_SURVIVAL,  0, 4, 0, "[SURVIVAL_ROOF_NORMAL]"},
    {GAMEMODE_SURVIVAL_DAY_HARD,          5,  CHALLENGE_PAGE_SURVIVAL,  1, 0, 0, "[SURVIVAL_DAY_HARD]"},
    {GAMEMODE_SURVIVAL_NIGHT_HARD,        6,  CHALLENGE_PAGE_SURVIVAL,  1, 1, 0, "[SURVIVAL_NIGHT_HARD]"},
    {GAMEMODE_SURVIVAL_POOL_HARD,         7,  CHALLENGE_PAGE_SURVIVAL,  1, 2, 0, "[SURVIVAL_POOL_HARD]"},
    {GAMEMODE_SURVIVAL_FOG_HARD,          8,  CHALLENGE_PAGE_SURVIVAL,  1, 3, 0, "[SURVIVAL_FOG_HARD]"},
    {GAMEMODE_SURVIVAL_ROOF_HARD,         9,  CHALLENGE_PAGE_SURVIVAL,  1, 4, 0, "[SURVIVAL_ROOF_HARD]"},
    {GAMEMODE_SURVIVAL_DAY_ENDLESS,       10, CHALLENGE_PAGE_LIMBO,     3, 0, 0, "[SURVIVAL_DAY_ENDLESS]"},
    {GAMEMODE_SURVIVAL_NIGHT_ENDLESS,     10, CHALLENGE_PAGE_LIMBO,     3, 1, 0, "[SURVIVAL_NIGHT_ENDLESS]"},
    {GAMEMODE_SURVIVAL_POOL_ENDLESS,      10, CHALLENGE_PAGE_SURVIVAL,  2, 2, 0, "[SURVIVAL_POOL_ENDLESS]"},
    {GAMEMODE_SURVIVAL_FOG_ENDLESS,       10, CHALLENGE_PAGE_LIMBO,     3, 2, 0, "[SURVIVAL_FOG_ENDLESS]"},
    {GAMEMODE_SURVIVAL_ROOF_ENDLESS,      10, CHALLENGE_PAGE_LIMBO,     3, 3, 0, "[SURVIVAL_ROOF_ENDLESS]"},
    {GAMEMODE_WAR_AND_PEAS,               0,  CHALLENGE_PAGE_CHALLENGE, 0, 0, 0, "[WAR_AND_PEAS]"},
    {GAMEMODE_WALL_NUT_BOWLING,           6,  CHALLENGE_PAGE_CHALLENGE, 0, 1, 0, "[WALL_NUT_BOWLING]"},
    {GAMEMODE_SLOT_MACHINE,               2,  CHALLENGE_PAGE_CHALLENGE, 0, 2, 0, "[SLOT_MACHINE]"},
    {GAMEMODE_ITS_RAINING_SEEDS,          3,  CHALLENGE_PAGE_CHALLENGE, 0, 3, 0, "[ITS_RAINING_SEEDS]"},
    {GAMEMODE_GEMROT,                     1,  CHALLENGE_PAGE_CHALLENGE, 0, 4, 0, "[GEMROT]"},
    {GAMEMODE_INVISIGHOUL,                8,  CHALLENGE_PAGE_CHALLENGE, 1, 0, 0, "[INVISIGHOUL]"},
    {GAMEMODE_SEEING_STARS,               5,  CHALLENGE_PAGE_CHALLENGE, 1, 1, 0, "[SEEING_STARS]"},
    {GAMEMODE_FISHCRYPT,                  7,  CHALLENGE_PAGE_CHALLENGE, 1, 2, 0, "[FISHCRYPT]"},
    {GAMEMODE_GEMROT_TWIST,               20, CHALLENGE_PAGE_CHALLENGE, 1, 3, 0, "[GEMROT_TWIST]"},
    {GAMEMODE_LITTLE_TROUBLE,             12, CHALLENGE_PAGE_CHALLENGE, 1, 4, 0, "[LITTLE_TROUBLE]"},
    {GAMEMODE_PORTAL_COMBAT,              15, CHALLENGE_PAGE_CHALLENGE, 2, 0, 0, "[PORTAL_COMBAT]"},
    {GAMEMODE_COLUMN_AS_YOU_SEE_EM,       4,  CHALLENGE_PAGE_CHALLENGE, 2, 1, 0, "[COLUMN_AS_YOU_SEE_EM]"},
    {GAMEMODE_BOBSLED_BONANZA,            17, CHALLENGE_PAGE_CHALLENGE, 2, 2, 0, "[BOBSLED_BONANZA]"},
    {GAMEMODE_ZOMBIES_ON_SPEED,           18, CHALLENGE_PAGE_CHALLENGE, 2, 3, 0, "[ZOMBIES_ON_SPEED]"},
    {GAMEMODE_WHACK_A_ZOMBIE,             16, CHALLENGE_PAGE_CHALLENGE, 2, 4, 0, "[WHACK_A_ZOMBIE]"},
    {GAMEMODE_LAST_STAND,                 21, CHALLENGE_PAGE_CHALLENGE, 3, 0, 0, "[LAST_STAND]"},
    {GAMEMODE_WAR_AND_PEAS_2,             0,  CHALLENGE_PAGE_CHALLENGE, 3, 1, 0, "[WAR_AND_PEAS_2]"},
    {GAMEMODE_WALL_NUT_BOWLING_EXTREME,   6,  CHALLENGE_PAGE_CHALLENGE, 3, 2, 0, "[WALL_NUT_BOWLING_EXTREME]"},
    {GAMEMODE_POGO_PARTY,                 14, CHALLENGE_PAGE_CHALLENGE, 3, 3, 0, "[POGO_PARTY]"},
    {GAMEMODE_FINAL_BOSS,                 19, CHALLENGE_PAGE_CHALLENGE, 3, 4, 0, "[FINAL_BOSS]"},
    {GAMEMODE_ART_CHALLENGE_WALL_NUT,     0,  CHALLENGE_PAGE_LIMBO,     0, 0, 0, "[ART_CHALLENGE_WALL_NUT]"},
    {GAMEMODE_SUNNY_DAY,                  1,  CHALLENGE_PAGE_LIMBO,     0, 1, 0, "[SUNNY_DAY]"},
    {GAMEMODE_UNSODDED,                   2,  CHALLENGE_PAGE_LIMBO,     0, 2, 0, "[UNSODDED]"},
    {GAMEMODE_BIG_TIME,                   3,  CHALLENGE_PAGE_LIMBO,     0, 3, 0, "[BIG_TIME]"},
    {GAMEMODE_ART_CHALLENGE_SUNFLOWER,    4,  CHALLENGE_PAGE_LIMBO,     0, 4, 0, "[ART_CHALLENGE_SUNFLOWER]"},
    {GAMEMODE_AIR_RAID,                   5,  CHALLENGE_PAGE_LIMBO,     1, 0, 0, "[AIR_RAID]"},
    {GAMEMODE_ICE_LEVEL,                  6,  CHALLENGE_PAGE_LIMBO,     1, 1, 0, "[ICE_LEVEL]"},
    {GAMEMODE_ZEN_GARDEN,                 7,  CHALLENGE_PAGE_LIMBO,     1, 2, 0, "[ZEN_GARDEN]"},
    {GAMEMODE_HIGH_GRAVITY,               8,  CHALLENGE_PAGE_LIMBO,     1, 3, 0, "[HIGH_GRAVITY]"},
    {GAMEMODE_GRAVE_DANGER,               11, CHALLENGE_PAGE_LIMBO,     1, 4, 0, "[GRAVE_DANGER]"},
    {GAMEMODE_CAN_YOU_DIG_IT,             10, CHALLENGE_PAGE_LIMBO,     2, 0, 0, "[CAN_YOU_DIG_IT]"},
    {GAMEMODE_DARK_STORMY_NIGHT,          13, CHALLENGE_PAGE_LIMBO,     2, 1, 0, "[DARK_STORMY_NIGHT]"},
    {GAMEMODE_BUNGEE_BLITZ,               9,  CHALLENGE_PAGE_LIMBO,     2, 2, 0, "[BUNGEE_BLITZ]"},
    {GAMEMODE_SQUIRREL,                   10, CHALLENGE_PAGE_LIMBO,     2, 3, 0, "Squirrel"},
    {GAMEMODE_TREE_OF_WISDOM,             10, CHALLENGE_PAGE_LIMBO,     2, 4, 0, "Tree of Wisdom"},
    {GAMEMODE_SPOOKY_POTS_1,              10, CHALLENGE_PAGE_PUZZLE,    0, 0, 0, "[SPOOKY_POTS_1]"},
    {GAMEMODE_SPOOKY_POTS_2,              10, CHALLENGE_PAGE_PUZZLE,    0, 1, 0, "[SPOOKY_POTS_2]"},
    {GAMEMODE_SPOOKY_POTS_3,              10, CHALLENGE_PAGE_PUZZLE,    0, 2, 0, "[SPOOKY_POTS_3]"},
    {GAMEMODE_SPOOKY_POTS_4,              10, CHALLENGE_PAGE_PUZZLE,    0, 3, 0, "[SPOOKY_POTS_4]"},
    {GAMEMODE_SPOOKY_POTS_5,              10, CHALLENGE_PAGE_PUZZLE,    0, 4, 0, "[SPOOKY_POTS_5]"},
    {GAMEMODE_SPOOKY_POTS_6,              10, CHALLENGE_PAGE_PUZZLE,    1, 0, 0, "[SPOOKY_POTS_6]"},
    {GAMEMODE_SPOOKY_POTS_7,              10, CHALLENGE_PAGE_PUZZLE,    1, 1, 0, "[SPOOKY_POTS_7]"},
    {GAMEMODE_SPOOKY_POTS_8,              10, CHALLENGE_PAGE_PUZZLE,    1, 2, 0, "[SPOOKY_POTS_8]"},
    {GAMEMODE_SPOOKY_POTS_9,              10, CHALLENGE_PAGE_PUZZLE,    1, 3, 0, "[SPOOKY_POTS_9]"},
    {GAMEMODE_SPOOKY_POTS_ENDLESS,        10, CHALLENGE_PAGE_PUZZLE,    1, 4, 0, "[SPOOKY_POTS_ENDLESS]"},
    {GAMEMODE_I_ZOMBIE_1,                 11, CHALLENGE_PAGE_PUZZLE,    2, 0, 0, "[I_ZOMBIE_1]"},
    {GAMEMODE_I_ZOMBIE_2,                 11, CHALLENGE_PAGE_PUZZLE,    2, 1, 0, "[I_ZOMBIE_2]"},
    {GAMEMODE_I_ZOMBIE_3,                 11, CHALLENGE_PAGE_PUZZLE,    2, 2, 0, "[I_ZOMBIE_3]"},
    {GAMEMODE_I_ZOMBIE_4,                 11, CHALLENGE_PAGE_PUZZLE,    2, 3, 0, "[I_ZOMBIE_4]"},
    {GAMEMODE_I_ZOMBIE_5,                 11, CHALLENGE_PAGE_PUZZLE,    2, 4, 0, "[I_ZOMBIE_5]"},
    {GAMEMODE_I_ZOMBIE_6,                 11, CHALLENGE_PAGE_PUZZLE,    3, 0, 0, "[I_ZOMBIE_6]"},
    {GAMEMODE_I_ZOMBIE_7,                 11, CHALLENGE_PAGE_PUZZLE,    3, 1, 0, "[I_ZOMBIE_7]"},
    {GAMEMODE_I_ZOMBIE_8,                 11, CHALLENGE_PAGE_PUZZLE,    3, 2, 0, "[I_ZOMBIE_8]"},
    {GAMEMODE_I_ZOMBIE_9,                 11, CHALLENGE_PAGE_PUZZLE,    3, 3, 0, "[I_ZOMBIE_9]"},
    {GAMEMODE_I_ZOMBIE_ENDLESS,           11, CHALLENGE_PAGE_PUZZLE,    3, 4, 0, "[I_ZOMBIE_ENDLESS]"},
    // The intro's card takes the one free cell of the limbo page: on the squirrels' cell it lay on top
    // and took every click meant for them.
    {GAMEMODE_INTRO,                      10, CHALLENGE_PAGE_LIMBO,     3, 4, 0, "Intro"},
}};

// The row of a mode; null for the adventure, for 71 and for numbers that are no mode.
const ChallengeDefinition* FindChallengeDefinition(int32_t mode);

// The page that a game of the mode, left or lost, returns to: survival's for the survival modes, the
// puzzles' for the puzzle modes, the mini-games' for every other mode.
ChallengePage ReturnPageOfMode(int32_t mode);
