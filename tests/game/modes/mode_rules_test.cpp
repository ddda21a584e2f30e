/*
 * Checks the rules that tell which special kind of level is being played, and the text that names
 * a stage. The predicates share one signature, a game mode plus an optional board level, so a
 * single table holds a function pointer in each row and one loop runs them all. The stage label
 * has a table of its own, which reaches past both ends of the normal level range. Nothing is
 * shared between the two tests, and no game or board object is built.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "game/modes/mode_rules.h"

namespace
{
using Predicate = bool (*)(GameMode, std::optional<int32_t>);

// Rows are filled by position, so the order of these fields is the column order of the table
// below. A new field belongs at the end, or every row has to change with it.
struct PredicateCase
{
    const char* name;
    Predicate predicate;
    GameMode mode;
    // Empty means that no board exists, which is a different input from a board at some low level.
    // Rows for modes other than the adventure mostly pass 1, just to have a board there.
    std::optional<int32_t> boardLevel;
    bool expected;
};

// Default construction leaves the optional without a value, so this is the boardless input and not
// level 0.
constexpr std::optional<int32_t> kNoBoard;

TEST(ModeRules, LevelPredicatesFollowModeAndBoard)
{
    // Most groups try a predicate in its own mode with and without a board, then in the adventure
    // at the level that has the same rules. Rows such as "goal 16 at level 50" pass the
    // adventure's level in a different mode and expect false: the level number counts only when
    // the mode is the adventure.
    const PredicateCase cases[] = {
        // Gemrot, its twist and the intro are goal-based whether or not a board exists.
        {"goal 20 boardless", IsGoalBasedLevel, GAMEMODE_GEMROT, kNoBoard, true},
        {"goal 24 boardless", IsGoalBasedLevel, GAMEMODE_GEMROT_TWIST, kNoBoard, true},
        {"goal 72 boardless", IsGoalBasedLevel, GAMEMODE_INTRO, kNoBoard, true},
        {"goal 18 boardless", IsGoalBasedLevel, GAMEMODE_SLOT_MACHINE, kNoBoard, false},
        {"goal 18", IsGoalBasedLevel, GAMEMODE_SLOT_MACHINE, 1, true},
        {"goal 22", IsGoalBasedLevel, GAMEMODE_SEEING_STARS, 1, true},
        {"goal 35", IsGoalBasedLevel, GAMEMODE_FINAL_BOSS, 1, true},
        {"goal 36", IsGoalBasedLevel, GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, true},
        {"goal 40", IsGoalBasedLevel, GAMEMODE_ART_CHALLENGE_SUNFLOWER, 1, true},
        {"goal adventure 50", IsGoalBasedLevel, GAMEMODE_ADVENTURE, 50, true},
        {"goal adventure 50 boardless", IsGoalBasedLevel, GAMEMODE_ADVENTURE, kNoBoard, false},
        {"goal adventure 49", IsGoalBasedLevel, GAMEMODE_ADVENTURE, 49, false},
        {"goal 16 at level 50", IsGoalBasedLevel, GAMEMODE_WAR_AND_PEAS, 50, false},

        {"bowling 17", IsWallnutBowlingLevel, GAMEMODE_WALL_NUT_BOWLING, 1, true},
        {"bowling 33", IsWallnutBowlingLevel, GAMEMODE_WALL_NUT_BOWLING_EXTREME, 1, true},
        {"bowling 17 boardless", IsWallnutBowlingLevel, GAMEMODE_WALL_NUT_BOWLING, kNoBoard, false},
        {"bowling adventure 5", IsWallnutBowlingLevel, GAMEMODE_ADVENTURE, 5, true},
        {"bowling adventure 6", IsWallnutBowlingLevel, GAMEMODE_ADVENTURE, 6, false},
        {"bowling 16 at level 5", IsWallnutBowlingLevel, GAMEMODE_WAR_AND_PEAS, 5, false},

        {"whack 30", IsWhackAZombieLevel, GAMEMODE_WHACK_A_ZOMBIE, 1, true},
        {"whack 30 boardless", IsWhackAZombieLevel, GAMEMODE_WHACK_A_ZOMBIE, kNoBoard, false},
        {"whack adventure 15", IsWhackAZombieLevel, GAMEMODE_ADVENTURE, 15, true},
        {"whack adventure 14", IsWhackAZombieLevel, GAMEMODE_ADVENTURE, 14, false},

        {"little 25", IsLittleTroubleLevel, GAMEMODE_LITTLE_TROUBLE, 1, true},
        {"little 25 boardless", IsLittleTroubleLevel, GAMEMODE_LITTLE_TROUBLE, kNoBoard, false},
        {"little adventure 25", IsLittleTroubleLevel, GAMEMODE_ADVENTURE, 25, true},

        // The vase-breaking modes hold without a board; the adventure's vase level only with one.
        {"pots 51 boardless", IsSpookyPotsLevel, GAMEMODE_SPOOKY_POTS_1, kNoBoard, true},
        {"pots 55 boardless", IsSpookyPotsLevel, GAMEMODE_SPOOKY_POTS_5, kNoBoard, true},
        {"pots 60 boardless", IsSpookyPotsLevel, GAMEMODE_SPOOKY_POTS_ENDLESS, kNoBoard, true},
        {"pots 61", IsSpookyPotsLevel, GAMEMODE_I_ZOMBIE_1, 1, false},
        {"pots 50", IsSpookyPotsLevel, GAMEMODE_TREE_OF_WISDOM, 1, false},
        {"pots adventure 35", IsSpookyPotsLevel, GAMEMODE_ADVENTURE, 35, true},
        {"pots adventure 35 boardless", IsSpookyPotsLevel, GAMEMODE_ADVENTURE, kNoBoard, false},
        {"pots 16 at level 35", IsSpookyPotsLevel, GAMEMODE_WAR_AND_PEAS, 35, false},

        {"stormy 47", IsStormyNightLevel, GAMEMODE_DARK_STORMY_NIGHT, 1, true},
        {"stormy 47 boardless", IsStormyNightLevel, GAMEMODE_DARK_STORMY_NIGHT, kNoBoard, false},
        {"stormy adventure 40", IsStormyNightLevel, GAMEMODE_ADVENTURE, 40, true},

        {"bungee 48", IsBungeeBlitzLevel, GAMEMODE_BUNGEE_BLITZ, 1, true},
        {"bungee 48 boardless", IsBungeeBlitzLevel, GAMEMODE_BUNGEE_BLITZ, kNoBoard, false},
        {"bungee adventure 45", IsBungeeBlitzLevel, GAMEMODE_ADVENTURE, 45, true},

        {"boss 35", IsFinalBossLevel, GAMEMODE_FINAL_BOSS, 1, true},
        {"boss 35 boardless", IsFinalBossLevel, GAMEMODE_FINAL_BOSS, kNoBoard, false},
        {"boss adventure 50", IsFinalBossLevel, GAMEMODE_ADVENTURE, 50, true},
        {"boss adventure 51", IsFinalBossLevel, GAMEMODE_ADVENTURE, 51, false},
    };
    for (const PredicateCase& c : cases)
    {
        // Adds the row's name to a failure message. As the check is an EXPECT, the loop goes on
        // and one run reports each failing row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.predicate(c.mode, c.boardLevel), c.expected);
    }
}

// An area spans ten levels and the count within it starts at 1, so 50 is "5-10" and 51 is "6-1".
// The area stays within 1 to 6 while the second number goes on: 61 gives 61 - 50 = 11, and INT_MAX
// gives 2147483647 - 50 = 2147483597. INT_MIN stays in area 1, and its label has two dashes, the
// separator and the minus sign. Subtracting 1 from that level before limiting it would overflow.
TEST(ModeRules, FormatStageNumber_NamesAreaAndLevelWithinIt)
{
    const struct
    {
        int32_t level;
        const char* expected;
    } cases[] = {
        {1, "1-1"},   {10, "1-10"}, {11, "2-1"}, {12, "2-2"}, {50, "5-10"}, {51, "6-1"}, {60, "6-10"},
        // The last area takes every later level; the first every level below 1.
        {61, "6-11"}, {0, "1-0"},   {INT_MAX, "6-2147483597"}, {INT_MIN, "1--2147483648"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(FormatStageNumber(c.level), c.expected);
    }
}

} // namespace
