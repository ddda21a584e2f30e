/*
 * Checks the table of challenge definitions, both through the lookup by mode number and by walking
 * the table itself. Modes 1 to 70 and mode 72 must each have a row, while 0 and 71 have none. The
 * name and placement tests dereference the lookup result directly, so they rest on that property.
 * Together the tests pin the name of every row and the icon and position of selected rows, and
 * they require that no two rows claim the same cell.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "game/data/challenge_table.h"

namespace
{
// The modes by number as their enumerators name them; each row's name key is built from them.
const char* const kModeNames[] = {
    "ADVENTURE", "SURVIVAL_DAY_NORMAL", "SURVIVAL_NIGHT_NORMAL", "SURVIVAL_POOL_NORMAL", "SURVIVAL_FOG_NORMAL",
    "SURVIVAL_ROOF_NORMAL", "SURVIVAL_DAY_HARD", "SURVIVAL_NIGHT_HARD", "SURVIVAL_POOL_HARD", "SURVIVAL_FOG_HARD",
    "SURVIVAL_ROOF_HARD", "SURVIVAL_DAY_ENDLESS", "SURVIVAL_NIGHT_ENDLESS", "SURVIVAL_POOL_ENDLESS",
    "SURVIVAL_FOG_ENDLESS", "SURVIVAL_ROOF_ENDLESS", "WAR_AND_PEAS", "WALL_NUT_BOWLING", "SLOT_MACHINE",
    "ITS_RAINING_SEEDS", "GEMROT", "INVISIGHOUL", "SEEING_STARS", "FISHCRYPT", "GEMROT_TWIST", "LITTLE_TROUBLE",
    "PORTAL_COMBAT", "COLUMN_AS_YOU_SEE_EM", "BOBSLED_BONANZA", "ZOMBIES_ON_SPEED", "WHACK_A_ZOMBIE", "LAST_STAND",
    "WAR_AND_PEAS_2", "WALL_NUT_BOWLING_EXTREME", "POGO_PARTY", "FINAL_BOSS", "ART_CHALLENGE_WALL_NUT", "SUNNY_DAY",
    "UNSODDED", "BIG_TIME", "ART_CHALLENGE_SUNFLOWER", "AIR_RAID", "ICE_LEVEL", "ZEN_GARDEN", "HIGH_GRAVITY",
    "GRAVE_DANGER", "CAN_YOU_DIG_IT", "DARK_STORMY_NIGHT", "BUNGEE_BLITZ", "SQUIRREL", "TREE_OF_WISDOM",
    "SPOOKY_POTS_1", "SPOOKY_POTS_2", "SPOOKY_POTS_3", "SPOOKY_POTS_4", "SPOOKY_POTS_5", "SPOOKY_POTS_6",
    "SPOOKY_POTS_7", "SPOOKY_POTS_8", "SPOOKY_POTS_9", "SPOOKY_POTS_ENDLESS", "I_ZOMBIE_1", "I_ZOMBIE_2",
    "I_ZOMBIE_3", "I_ZOMBIE_4", "I_ZOMBIE_5", "I_ZOMBIE_6", "I_ZOMBIE_7", "I_ZOMBIE_8", "I_ZOMBIE_9",
    "I_ZOMBIE_ENDLESS"};

// Image, page, row and column of the rows that do not follow a run.
struct Placement
{
    // Key for the lookup; the four fields after it are the values expected in the row it finds.
    int32_t mode;
    int32_t image;
    int32_t page;
    int32_t row;
    int32_t col;
};

TEST(ChallengeTable, EveryModeButAdventureHasOneRowFoundByMode)
{
    // Size and lookup together rule out duplicates: 72 modes less the gap at 71 leaves 71 rows,
    // and since each mode is found below, a second row for one of them would raise the size to 72.
    EXPECT_EQ(ChallengeTable.size(), 71u);
    for (int32_t mode = 1; mode <= 72; ++mode)
    {
        SCOPED_TRACE(mode);
        const ChallengeDefinition* row = FindChallengeDefinition(mode);
        if (mode == 71)
        {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        // Stops the test on a missing row, because the next checks read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->mChallengeMode, mode);
        EXPECT_EQ(row->mReserved, 0);
    }
    // Covers both ends of the integer range, the numbers just outside the modes, adventure (0) and
    // the gap (71); each must give null, not a neighbouring row.
    for (int32_t mode : {INT32_MIN, -1, 0, 71, 73, 101, INT32_MAX})
        EXPECT_EQ(FindChallengeDefinition(mode), nullptr) << mode;
}

TEST(ChallengeTable, NamesAreTheModeKeysButThreePlainTexts)
{
    // Ends at 70 because 71 has no row to dereference, and 70 is also the last index of the name
    // array. Mode 16, for example, must be named "[WAR_AND_PEAS]", brackets included.
    for (int32_t mode = 1; mode <= 70; ++mode)
    {
        SCOPED_TRACE(mode);
        const std::string name = FindChallengeDefinition(mode)->mChallengeName;
        if (mode == GAMEMODE_SQUIRREL)
            EXPECT_EQ(name, "Squirrel");
        else if (mode == GAMEMODE_TREE_OF_WISDOM)
            EXPECT_EQ(name, "Tree of Wisdom");
        else
            EXPECT_EQ(name, std::string("[") + kModeNames[mode] + "]");
    }
    EXPECT_STREQ(FindChallengeDefinition(GAMEMODE_INTRO)->mChallengeName, "Intro");
}

TEST(ChallengeTable, RowsSitOnTheirPagesAndCells)
{
    const Placement single[] = {
        {1, 0, 0, 0, 0},   {5, 4, 0, 0, 4},   {6, 5, 0, 1, 0},   {10, 9, 0, 1, 4},  {11, 10, 2, 3, 0},
        {12, 10, 2, 3, 1}, {13, 10, 0, 2, 2}, {14, 10, 2, 3, 2}, {15, 10, 2, 3, 3}, {16, 0, 1, 0, 0},
        {17, 6, 1, 0, 1},  {20, 1, 1, 0, 4},  {21, 8, 1, 1, 0},  {24, 20, 1, 1, 3}, {25, 12, 1, 1, 4},
        {26, 15, 1, 2, 0}, {30, 16, 1, 2, 4}, {31, 21, 1, 3, 0}, {32, 0, 1, 3, 1},  {35, 19, 1, 3, 4},
        {36, 0, 2, 0, 0},  {40, 4, 2, 0, 4},  {41, 5, 2, 1, 0},  {45, 11, 2, 1, 4}, {46, 10, 2, 2, 0},
        {47, 13, 2, 2, 1}, {48, 9, 2, 2, 2},  {49, 10, 2, 2, 3}, {50, 10, 2, 2, 4}, {60, 10, 3, 1, 4},
        {70, 11, 3, 3, 4}, {72, 10, 2, 3, 4},
    };
    for (const Placement& p : single)
    {
        SCOPED_TRACE(p.mode);
        const ChallengeDefinition& row = *FindChallengeDefinition(p.mode);
        // Comparing tuples checks the four values at once: mode 24 must have image 20 on page 1,
        // row 1, column 3.
        EXPECT_EQ(std::tie(row.mChallengeIconIndex, row.mPage, row.mRow, row.mCol),
                  std::tie(p.image, p.page, p.row, p.col));
    }
    // The puzzle page runs: five then four a row, the endless mode last.
    const struct
    {
        int32_t first;
        int32_t last;
        int32_t image;
        int32_t row;
    } runs[] = {{51, 55, 10, 0}, {56, 59, 10, 1}, {61, 65, 11, 2}, {66, 69, 11, 3}};
    // The column is the distance from the start of the run: mode 58 lies in the run 56 to 59, so
    // it sits in row 1, column 58 - 56 = 2. Modes 60 and 70 take column 4 in the list above.
    for (const auto& run : runs)
        for (int32_t mode = run.first; mode <= run.last; ++mode)
        {
            SCOPED_TRACE(mode);
            const ChallengeDefinition& row = *FindChallengeDefinition(mode);
            EXPECT_EQ(std::tie(row.mChallengeIconIndex, row.mPage, row.mRow, row.mCol),
                      std::make_tuple(run.image, int32_t{CHALLENGE_PAGE_PUZZLE}, run.row, mode - run.first));
        }
}

TEST(ChallengeTable, NoTwoRowsShareACell)
{
    std::set<std::tuple<int32_t, int32_t, int32_t>> cells;
    // The insert reports false when the cell is already taken, and the message then names the mode
    // of the later of the two rows.
    for (const ChallengeDefinition& row : ChallengeTable)
        EXPECT_TRUE(cells.insert({row.mPage, row.mRow, row.mCol}).second) << row.mChallengeMode;
    EXPECT_EQ(cells.size(), ChallengeTable.size());
}

} // namespace
