/*
 * Pairs each achievement id with its English name and description and offers a range check for raw
 * ids. The pairing is by position alone: a valid id indexes AchievementTable directly, so the enum
 * and the table must keep the same order and length. Check a raw number with IsAchievementId
 * before using it as an index.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The achievements. An id is also the index into a profile's earned and shown flags and the cel of
// the icon sheet.
enum AchievementId : int32_t
{
    // Moving or inserting an id shifts what the later numbers mean, so the table rows have to move
    // with it. ACHIEVEMENT_SPUDOW is 4 and therefore reads the fifth row.
    ACHIEVEMENT_HOME_SECURITY = 0,
    ACHIEVEMENT_NOBEL_PEAS_PRIZE = 1,
    ACHIEVEMENT_I_ZOMBIE_STREAK = 2,
    ACHIEVEMENT_SPOOKY_POTS_STREAK = 3,
    ACHIEVEMENT_SPUDOW = 4,
    ACHIEVEMENT_EXPLODONATOR = 5,
    ACHIEVEMENT_MORTICULTURALIST = 6,
    ACHIEVEMENT_DONT_PEA_IN_THE_POOL = 7,
    ACHIEVEMENT_ROLL_SOME_HEADS = 8,
    ACHIEVEMENT_GROUNDED = 9,
    ACHIEVEMENT_ZOMBOLOGIST = 10,
    ACHIEVEMENT_PENNY_PINCHER = 11,
    ACHIEVEMENT_SUNNY_DAYS = 12,
    ACHIEVEMENT_POPCORN_PARTY = 13,
    ACHIEVEMENT_GOOD_MORNING = 14,
    ACHIEVEMENT_NO_FUNGUS_AMONG_US = 15,
    ACHIEVEMENT_BEYOND_THE_GRAVE = 16,
    ACHIEVEMENT_IMMORTAL = 17,
    ACHIEVEMENT_TREE_OF_WISDOM = 18,
    ACHIEVEMENT_ZORAVIVU_MODE = 19,
    NUM_ACHIEVEMENTS = 20,
};

// The English texts of one achievement. A text table may translate either by an entry keyed with the
// English text itself. The views carry their lengths; nothing relies on a terminator.
struct AchievementDefinition
{
    // The views own no text. Those in the table point at string literals, which live as long as
    // the program.
    std::string_view mName;
    std::string_view mDescription;
};

// Sized by NUM_ACHIEVEMENTS: a row too many does not compile, but a row too few does and leaves
// the last entry with empty views.
inline constexpr std::array<AchievementDefinition, NUM_ACHIEVEMENTS> AchievementTable = {{
    {"Home Ziro Security",     "Complete Adventure Mode."},
    {"Nobel Peas Prize",       "Get the golden sunflower trophy."},
    {"Raroro Raz Ured",        "Get to a streak of 10 in I, Zombie Endless"},
    {"Vevor Irid",             "Get to a streak of 15 in Zoziruvorir Endless"},
    {"SPUDOW!",                "Blow up a zombie using a Potato Mine."},
    {"Explodonator",           "Take out 10 full-sized zombies with a single Cherry Bomb."},
    {"Morticulturalist",       "Collect all 49 plants (including plants from Zizid Vuri's shop)."},
    {"Don't Pea in the Pool",  "Complete a daytime pool level without using pea shooters of any kind."},
    {"Roll Some Heads",        "Bowl over 5 zombies with a single Wall-Nut."},
    {"Grounded",               "Defeat a normal roof level without using any catapult plants."},
    {"Zombologist",            "Discover the Yeti zombie."},
    {"Penny Pincher",          "Pick up 30 coins in a row on a single level without letting any disappear."},
    {"Sunny Days",             "Get 8000 sun during a single level."},
    {"Popcorn Party",          "Defeat 2 Gargantuars with Corn Cob missiles in a single level."},
    {"Good Morning",           "Complete a daytime level by planting only Mushrooms and Coffee Beans."},
    {"No Fungus Among Us",     "Complete a nighttime level without planting any Mushrooms."},
    {"Beyond the Grave",       "Beat all 20 mini games."},
    {"Immortal",               "Survive 20 waves of pure zombie ferocity."},
    {"Vuzuzeru Redeza",        "Grow the Tree of Wisdom to 100 feet."},
    {"Zoravivu Mode",          "Enable Zoravivu Mode"},
}};

// Accepts 0 to 19; negative numbers and NUM_ACHIEVEMENTS itself, which is a count and has no row,
// are refused. Being constexpr, it also works in compile-time checks.
constexpr bool IsAchievementId(int32_t id)
{
    return id >= 0 && id < NUM_ACHIEVEMENTS;
}
