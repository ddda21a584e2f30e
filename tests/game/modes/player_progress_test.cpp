/*
 * Checks what a player has earned: seeds by level, finished adventure or purchase, and trophies by
 * the record kept for each mode. The tests build small profiles, change one or two fields and ask
 * the free functions, which take a pointer and accept null. The results build on each other: the
 * seed count decides which seed types are held, and the trophies of single modes add up to page
 * counts and then to the full set. Limits are tried from both sides, along with levels, modes and
 * pages that do not exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/data/challenge_table.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"

namespace
{
// With all bits set this is -1 as an int32_t. A signed comparison against the record a trophy
// needs would refuse it, so the rows using it hold the comparison to unsigned.
constexpr int32_t kUnsignedMax = static_cast<int32_t>(0xFFFFFFFFu);

// FinishedAdventure() is written through, so it hands out a reference to the stored value.
// Everything except the level and that value stays as the PlayerProfile constructor leaves it.
PlayerProfile PlayerAtLevel(int32_t level, bool finished = false)
{
    PlayerProfile player;
    player.mLevel = level;
    player.FinishedAdventure() = finished ? 1 : 0;
    return player;
}

// Ten levels bring eight seeds, and the fifth and tenth of them bring none: level 5 still has 4
// and level 10 still has 8. Level 41 follows four full areas, so it has 4 * 8 + 1 = 33. The count
// stops at 40 for later levels, up to INT_MAX.
TEST(PlayerProgress, UnlockedSeedCountForLevel_GrowsByAreaUpToForty)
{
    const struct
    {
        int32_t level;
        int32_t expected;
    } cases[] = {
        {1, 1},  {2, 2},  {3, 3},   {4, 4},   {5, 4},   {6, 5},   {7, 6},       {8, 7},       {9, 8}, {10, 8},
        {11, 9}, {41, 33}, {49, 40}, {50, 40}, {51, 40}, {60, 40}, {INT_MAX, 40},
        // A level below 1 counts as 1, never as a negative count.
        {0, 1},  {-5, 1}, {INT_MIN, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(UnlockedSeedCountForLevel(c.level), c.expected);
    }
}

// Either condition is enough by itself: level 51 has no finished flag, and the finished player is
// at level 1. Level 50 still counts by level and gives 40, so the jump to 49 comes on passing it.
TEST(PlayerProgress, GetUnlockedSeedCount_AllOnceAdventureFinishedOrPassed)
{
    const PlayerProfile level5 = PlayerAtLevel(5);
    const PlayerProfile level50 = PlayerAtLevel(50);
    const PlayerProfile level51 = PlayerAtLevel(51);
    const PlayerProfile finished = PlayerAtLevel(1, true);
    EXPECT_EQ(GetUnlockedSeedCount(&level5), 4);
    EXPECT_EQ(GetUnlockedSeedCount(&level50), 40);
    EXPECT_EQ(GetUnlockedSeedCount(&level51), 49);
    EXPECT_EQ(GetUnlockedSeedCount(&finished), 49);
    // Without a player: a new player at level 1.
    EXPECT_EQ(GetUnlockedSeedCount(nullptr), 1);
}

// Types count from 0, so a count of 4 at level 5 covers types 0 to 3. The seed count alone does
// not decide: a finished player has a count of 49, yet type 44 is refused until item 4 is bought.
// That purchase opens type 44 and not its neighbour 45.
TEST(PlayerProgress, HasSeedType_ByProgressOrStorePurchase)
{
    struct Case
    {
        const char* name;
        int32_t level;
        bool finished;
        bool boughtItem4;
        int32_t seedType;
        bool expected;
    };
    const Case cases[] = {
        {"level 5 type 3", 5, false, false, 3, true},
        {"level 5 type 4", 5, false, false, 4, false},
        {"level 6 type 4", 6, false, false, 4, true},
        {"level 41 type 32", 41, false, false, 32, true},
        {"level 41 type 33", 41, false, false, 33, false},
        {"level 50 type 39", 50, false, false, 39, true},
        {"level 51 type 39", 51, false, false, 39, true},
        {"finished type 0", 1, true, false, 0, true},
        {"finished type 39", 1, true, false, 39, true},
        // The upgrade plants come from the store only.
        {"item 4 at level 1", 1, false, true, 44, true},
        {"item 4 finished", 1, true, true, 44, true},
        {"no item 4 finished", 1, true, false, 44, false},
        {"no item 4 past 50", 60, false, false, 44, false},
        {"item 4 other upgrade", 60, false, true, 45, false},
        // Progress never unlocks 49 to 52, and there is no type outside 0 to 52.
        {"type 49", 60, true, true, 49, false},
        {"type 52", 60, true, true, 52, false},
        {"type 53", 60, true, true, 53, false},
        {"type -1", 60, true, true, -1, false},
        {"type INT_MIN", 60, true, true, INT_MIN, false},
        {"level 0 type 0", 0, false, false, 0, true},
        {"level 0 type 1", 0, false, false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayerProfile player = PlayerAtLevel(c.level, c.finished);
        player.mPurchases[4] = c.boughtItem4 ? 1 : 0;
        EXPECT_EQ(HasSeedType(&player, c.seedType), c.expected);
    }
}

// Null acts as level 1 with no purchases: one seed, which is type 0, and no type 44.
TEST(PlayerProgress, HasSeedType_WithoutPlayerIsANewPlayer)
{
    EXPECT_TRUE(HasSeedType(nullptr, 0));
    EXPECT_FALSE(HasSeedType(nullptr, 1));
    EXPECT_FALSE(HasSeedType(nullptr, 44));
}

// The record needed depends on the mode: 5 for modes 1 and 5, 10 for modes 9 and 10, and 1 for
// modes 16, 59 and 72. Modes 11, 13, 15, 60 and 70 give no trophy, whatever large record a row
// passes.
TEST(PlayerProgress, HasTrophyForMode_ByRecordOfMode)
{
    struct Case
    {
        int32_t mode;
        int32_t record;
        bool expected;
    };
    const Case cases[] = {
        {1, 4, false},   {1, 5, true},     {5, 5, true},   {6, 9, false},  {9, 9, false},
        {9, 10, true},   {10, 10, true},   {11, 1000, false}, {15, 1000, false}, {60, 5, false},
        {70, 5, false},  {16, 0, false},   {16, 1, true},  {59, 1, true},  {72, 1, true},
        // Records are unsigned counts: the highest is a trophy everywhere it can be.
        {1, kUnsignedMax, true}, {6, kUnsignedMax, true}, {35, kUnsignedMax, true}, {13, kUnsignedMax, false},
        {INT_MIN, 1, false}, {-1, 1, false}, {PlayerProfile::kNumChallengeRecords, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " record " << c.record);
        PlayerProfile player;
        // Some rows hold modes outside the array on purpose. Writing their record would go out of
        // bounds, so they only ask the function, which has to answer false without reading there.
        if (c.mode >= 0 && c.mode < PlayerProfile::kNumChallengeRecords)
            player.mChallengeRecords[c.mode] = c.record;
        EXPECT_EQ(HasTrophyForMode(&player, c.mode), c.expected);
    }
    EXPECT_FALSE(HasTrophyForMode(nullptr, 16));
}

TEST(PlayerProgress, CountTrophiesOnPage_CountsThePageRowsHeld)
{
    PlayerProfile player;
    // A record of 10 meets the highest requirement, so each count below is the number of modes on
    // that page able to give a trophy.
    std::fill(std::begin(player.mChallengeRecords), std::end(player.mChallengeRecords), 10);
    // Pages: survival holds ten trophies and one endless mode; limbo's endless modes give none.
    EXPECT_EQ(CountTrophiesOnPage(&player, CHALLENGE_PAGE_SURVIVAL), 10);
    EXPECT_EQ(CountTrophiesOnPage(&player, CHALLENGE_PAGE_CHALLENGE), 20);
    EXPECT_EQ(CountTrophiesOnPage(&player, CHALLENGE_PAGE_LIMBO), 16);
    EXPECT_EQ(CountTrophiesOnPage(&player, CHALLENGE_PAGE_PUZZLE), 18);
    EXPECT_EQ(CountTrophiesOnPage(&player, 4), 0);
    EXPECT_EQ(CountTrophiesOnPage(&player, -1), 0);
    EXPECT_EQ(CountTrophiesOnPage(nullptr, CHALLENGE_PAGE_CHALLENGE), 0);

    // One below the 10 this mode needs, so exactly one trophy is lost. The Gemrot record does the
    // same to the challenge page, from 20 to 19.
    player.mChallengeRecords[GAMEMODE_SURVIVAL_FOG_HARD] = 9;
    player.mChallengeRecords[GAMEMODE_GEMROT] = 0;
    EXPECT_EQ(CountTrophiesOnPage(&player, CHALLENGE_PAGE_SURVIVAL), 9);
    EXPECT_EQ(CountTrophiesOnPage(&player, CHALLENGE_PAGE_CHALLENGE), 19);
}

// The 48 are the 10 survival, 20 challenge and 18 puzzle trophies.
TEST(PlayerProgress, HasAllTrophies_NeedsFinishedAdventureAndFortyEight)
{
    PlayerProfile player;
    std::fill(std::begin(player.mChallengeRecords), std::end(player.mChallengeRecords), 10);
    // The profile has to count as having finished the adventure here although the test does not
    // set that by itself; the unfinished copy below clears it explicitly.
    EXPECT_TRUE(HasAllTrophies(&player));

    // The limbo page does not count.
    PlayerProfile noLimbo = player;
    for (const ChallengeDefinition& row : ChallengeTable)
        if (row.mPage == CHALLENGE_PAGE_LIMBO)
            noLimbo.mChallengeRecords[row.mChallengeMode] = 0;
    EXPECT_TRUE(HasAllTrophies(&noLimbo));

    PlayerProfile unfinished = player;
    unfinished.FinishedAdventure() = 0;
    EXPECT_FALSE(HasAllTrophies(&unfinished));

    // Each variant is a fresh copy of the full profile, so only one thing differs. Here 47 of 48
    // trophies are left.
    PlayerProfile onePuzzleShort = player;
    onePuzzleShort.mChallengeRecords[GAMEMODE_I_ZOMBIE_9] = 0;
    EXPECT_FALSE(HasAllTrophies(&onePuzzleShort));

    EXPECT_FALSE(HasAllTrophies(nullptr));
}

} // namespace
