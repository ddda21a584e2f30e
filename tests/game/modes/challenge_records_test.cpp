/*
 * Checks what winning a level writes into a player's profile: adventure progress, challenge
 * records, the news flags of the mode pages and the achievements. Each test describes the win in a
 * WonLevel, passes it through Win and then reads the profile. Win's result tells whether the game
 * has a new trophy or record to report, which is separate from the news flags. Some achievements
 * are set in the profile directly, while others go through a callback that the fixture collects in
 * mGranted. Adventure wins also save the profile, so the fixture directs user data to a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "game/modes/challenge_records.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{
// All 32 bits set. The records are stored as signed numbers but count as unsigned, so this is the
// largest count although it reads as -1.
constexpr int32_t kUnsignedMax = static_cast<int32_t>(0xFFFFFFFFu);

class ChallengeRecordsTest : public testing::Test
{
protected:
    ChallengeRecordsTest() { gUserDataFolder = mFolder.Path(); }

    // Records the win; the achievements granted through the application are collected.
    bool Win(const WonLevel& won)
    {
        return UpdateChallengeRecords(mPlayer, won, [this](int32_t achievement) { mGranted.push_back(achievement); });
    }

    // The game mode is left at WonLevel's default, which these tests rely on being the adventure.
    static WonLevel Adventure(int32_t level, BackgroundType background = BACKGROUND_DAY)
    {
        WonLevel won;
        won.mLevel = level;
        won.mBackground = background;
        return won;
    }
    static WonLevel Mode(GameMode mode)
    {
        WonLevel won;
        won.mGameMode = mode;
        // A backdrop that none of the achievement cases below uses, to keep the mode tests apart
        // from the achievements that depend on the background.
        won.mBackground = BACKGROUND_TREE_OF_WISDOM;
        return won;
    }

    TestSupport::ScopedAppFolders mFolders;
    TestSupport::TempFolder mFolder;
    TestSupport::LogCapture mLog;
    PlayerProfile mPlayer;
    std::vector<int32_t> mGranted;
};

TEST_F(ChallengeRecordsTest, AdventureMovesOnAndLevelFiftyFinishesIt)
{
    // The id decides which profile file is written; the loading step at the end uses the same one.
    mPlayer.mId = 4;
    mPlayer.mLevel = 12;
    EXPECT_FALSE(Win(Adventure(12)));
    EXPECT_EQ(mPlayer.mLevel, 13);

    // The profile stood at level 13, so the outcome follows from the level that was won, not from
    // the profile's own. Level 50 wraps to 1 instead of moving on to 51.
    EXPECT_FALSE(Win(Adventure(50)));
    EXPECT_EQ(mPlayer.mLevel, 1);
    EXPECT_EQ(mPlayer.FinishedAdventure(), 1);
    EXPECT_EQ(mPlayer.mNeedsFinishedAdventureMessage, 1);
    EXPECT_TRUE(mPlayer.mAchievements[kAchievementFinishedAdventure]);

    // A second completion counts but does not announce the first one again.
    mPlayer.mNeedsFinishedAdventureMessage = 0;
    EXPECT_FALSE(Win(Adventure(50)));
    EXPECT_EQ(mPlayer.FinishedAdventure(), 2);
    EXPECT_EQ(mPlayer.mNeedsFinishedAdventureMessage, 0);

    // The progress was saved.
    PlayerProfile loaded;
    // The new profile knows nothing but its id, so the values checked below must come from the
    // file.
    loaded.mId = 4;
    loaded.LoadDetails();
    EXPECT_EQ(loaded.FinishedAdventure(), 2);
    EXPECT_EQ(loaded.mLevel, 1);
}

TEST_F(ChallengeRecordsTest, LevelThirtyFourSendsToTheStoreOnlyOnTheFirstRun)
{
    Win(Adventure(34));
    EXPECT_EQ(mPlayer.mNeedsStoreVisit, 1);
    EXPECT_EQ(mPlayer.mLevel, 35);

    // The whole profile is replaced, which also clears the store flag set by the first win.
    // FinishedAdventure returns a reference, so the count can be assigned directly.
    PlayerProfile finished;
    finished.FinishedAdventure() = 1;
    mPlayer = finished;
    Win(Adventure(34));
    EXPECT_EQ(mPlayer.mNeedsStoreVisit, 0);
}

TEST_F(ChallengeRecordsTest, AdventureLevelAtItsLargestDoesNotOverflow)
{
    // Adding one to INT_MAX would be signed overflow, which is undefined behaviour, so the level
    // has to stay where it is.
    Win(Adventure(INT_MAX));
    EXPECT_EQ(mPlayer.mLevel, INT_MAX);
}

TEST_F(ChallengeRecordsTest, SurvivalRecordsTheLastStageOnly)
{
    // Six flags are completed but the stage is not the last one, so neither the record nor the
    // result may change.
    WonLevel won = Mode(GAMEMODE_SURVIVAL_FOG_HARD);
    won.mSurvivalFlagsCompleted = 6;
    EXPECT_FALSE(Win(won));
    EXPECT_EQ(mPlayer.mChallengeRecords[GAMEMODE_SURVIVAL_FOG_HARD], 0);

    won.mLastSurvivalStage = true;
    won.mSurvivalFlagsCompleted = 10;
    EXPECT_TRUE(Win(won));
    EXPECT_EQ(mPlayer.mChallengeRecords[GAMEMODE_SURVIVAL_FOG_HARD], 10);
    // Not finished: no news on the survival page.
    EXPECT_EQ(mPlayer.mHasNewSurvival, 0);

    // A worse run keeps the record and earns nothing new.
    won.mSurvivalFlagsCompleted = 4;
    EXPECT_FALSE(Win(won));
    EXPECT_EQ(mPlayer.mChallengeRecords[GAMEMODE_SURVIVAL_FOG_HARD], 10);
}

TEST_F(ChallengeRecordsTest, SurvivalNewsUnlessTheNewTrophyMakesEightOrNine)
{
    // Trophies are filled in from the hard modes first, up to five at 10 flags, then from the
    // normal ones at 5. Holding 7 means five hard and two normal. At most four normal modes are
    // filled, which leaves the roof free to be the new trophy. Holding 7 or 8 gives 8 or 9 after
    // the win, hence no news; holding 6 or 9 gives 7 or 10, hence news.
    for (int32_t held : {0, 6, 7, 8, 9})
    {
        SCOPED_TRACE(held);
        mPlayer = PlayerProfile();
        mPlayer.FinishedAdventure() = 1;
        for (int32_t mode = GAMEMODE_SURVIVAL_DAY_HARD; mode < GAMEMODE_SURVIVAL_DAY_HARD + std::min(held, 5); ++mode)
            mPlayer.mChallengeRecords[mode] = 10;
        for (int32_t mode = GAMEMODE_SURVIVAL_DAY_NORMAL; mode < GAMEMODE_SURVIVAL_DAY_NORMAL + held - 5; ++mode)
            mPlayer.mChallengeRecords[mode] = 5;
        // Confirms the setup before the win; with a wrong starting count the expected flag would
        // mean nothing.
        ASSERT_EQ(CountTrophiesOnPage(&mPlayer, 0), held);
        WonLevel won = Mode(GAMEMODE_SURVIVAL_ROOF_NORMAL);
        won.mLastSurvivalStage = true;
        won.mSurvivalFlagsCompleted = 5;
        EXPECT_TRUE(Win(won));
        const int32_t after = held + 1;
        EXPECT_EQ(mPlayer.mHasNewSurvival, after != 8 && after != 9 ? 1 : 0);
    }
}

TEST_F(ChallengeRecordsTest, PuzzleThreeBeforeFinishingCountsWithoutNews)
{
    for (GameMode mode : {GAMEMODE_SPOOKY_POTS_3, GAMEMODE_I_ZOMBIE_3})
    {
        SCOPED_TRACE(mode);
        mPlayer = PlayerProfile();
        EXPECT_FALSE(Win(Mode(mode)));
        EXPECT_EQ(mPlayer.mChallengeRecords[mode], 1);
        EXPECT_EQ(mPlayer.mHasNewSpookyPots + mPlayer.mHasNewIZombie, 0);

        // The record goes back to 0 so that the same win earns its trophy afresh. This time the
        // adventure is finished, and the win is reported.
        mPlayer.mChallengeRecords[mode] = 0;
        mPlayer.FinishedAdventure() = 1;
        EXPECT_TRUE(Win(Mode(mode)));
    }
    // The profile is renewed in each round, so what remains here is the state left by the last
    // mode, the I, Zombie one.
    EXPECT_EQ(mPlayer.mHasNewIZombie, 1);
}

TEST_F(ChallengeRecordsTest, PuzzleNewsByKindOfPuzzle)
{
    EXPECT_TRUE(Win(Mode(GAMEMODE_SPOOKY_POTS_1)));
    EXPECT_EQ(mPlayer.mHasNewSpookyPots, 1);
    EXPECT_EQ(mPlayer.mHasNewIZombie, 0);
    // The trophy is already held, so nothing new is reported, yet the win still counts and the
    // record rises to 2.
    EXPECT_FALSE(Win(Mode(GAMEMODE_SPOOKY_POTS_1)));
    EXPECT_EQ(mPlayer.mChallengeRecords[GAMEMODE_SPOOKY_POTS_1], 2);

    EXPECT_TRUE(Win(Mode(GAMEMODE_I_ZOMBIE_9)));
    EXPECT_EQ(mPlayer.mHasNewIZombie, 1);
    // The endless puzzles have no trophy: every win reports a new one.
    EXPECT_TRUE(Win(Mode(GAMEMODE_SPOOKY_POTS_ENDLESS)));
    EXPECT_TRUE(Win(Mode(GAMEMODE_SPOOKY_POTS_ENDLESS)));
}

TEST_F(ChallengeRecordsTest, RecordAtUnsignedMaximumStaysThere)
{
    // One more win would wrap the count to 0 and take the trophy away. The record must stay at its
    // maximum, and must still count as a trophy despite its negative sign.
    mPlayer.mChallengeRecords[GAMEMODE_GEMROT] = kUnsignedMax;
    mPlayer.mChallengeRecords[GAMEMODE_I_ZOMBIE_1] = kUnsignedMax;
    EXPECT_FALSE(Win(Mode(GAMEMODE_GEMROT)));
    EXPECT_FALSE(Win(Mode(GAMEMODE_I_ZOMBIE_1)));
    EXPECT_EQ(mPlayer.mChallengeRecords[GAMEMODE_GEMROT], kUnsignedMax);
    EXPECT_EQ(mPlayer.mChallengeRecords[GAMEMODE_I_ZOMBIE_1], kUnsignedMax);
    EXPECT_TRUE(HasTrophyForMode(&mPlayer, GAMEMODE_GEMROT));
}

TEST_F(ChallengeRecordsTest, MiniGameNewsAndAllMiniGamesAchievement)
{
    // The adventure counts as finished and sixteen consecutive modes hold a trophy, so the wins
    // below bring the seventeenth to the twentieth.
    mPlayer.FinishedAdventure() = 1;
    for (int32_t mode = GAMEMODE_WAR_AND_PEAS; mode < GAMEMODE_WAR_AND_PEAS + 16; ++mode)
        mPlayer.mChallengeRecords[mode] = 1;
    // The seventeenth trophy is news; the eighteenth no longer.
    EXPECT_TRUE(Win(Mode(GAMEMODE_WAR_AND_PEAS_2)));
    EXPECT_EQ(mPlayer.mHasNewMiniGame, 1);
    // Cleared by hand so that the next win shows whether it raises the flag again.
    mPlayer.mHasNewMiniGame = 0;
    EXPECT_TRUE(Win(Mode(GAMEMODE_WALL_NUT_BOWLING_EXTREME)));
    EXPECT_EQ(mPlayer.mHasNewMiniGame, 0);
    EXPECT_TRUE(Win(Mode(GAMEMODE_POGO_PARTY)));
    EXPECT_FALSE(mPlayer.mAchievements[kAchievementAllMiniGames]);
    // The twentieth trophy completes the set, and the achievement must not come before it. Winning
    // the same game again earns no trophy, so the result turns false.
    EXPECT_TRUE(Win(Mode(GAMEMODE_FINAL_BOSS)));
    EXPECT_TRUE(mPlayer.mAchievements[kAchievementAllMiniGames]);
    EXPECT_FALSE(Win(Mode(GAMEMODE_FINAL_BOSS)));
}

TEST_F(ChallengeRecordsTest, LevelAchievementsByBackgroundAndPlanting)
{
    // One won level and its expected awards. The earned numbers are read from the profile, the
    // granted ones come through the callback, and both are in the order in which they are found or
    // reported.
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t level;
        BackgroundType background;
        bool peaShooter;
        bool conveyor;
        bool catapult;
        bool onlyMushrooms;
        bool mushroom;
        std::vector<int32_t> earned;
        std::vector<int32_t> granted;
    };
    constexpr GameMode kAdventure = GAMEMODE_ADVENTURE;
    // The awards are independent of each other. The night roof gives 9, because no catapult was
    // planted and there is no conveyor, and also 15, because no mushroom was planted. Neighbouring
    // rows change one condition at a time: a pea shooter loses the 7 of the pool, and a conveyor
    // or a catapult loses the 9 of the roof.
    const Case cases[] = {
        {"pool without pea shooter", kAdventure, 21, BACKGROUND_POOL, false, false, false, false, false, {7}, {}},
        {"pool with pea shooter", kAdventure, 21, BACKGROUND_POOL, true, false, false, false, false, {}, {}},
        {"roof without catapult", kAdventure, 41, BACKGROUND_ROOF, false, false, false, false, false, {}, {9}},
        {"roof on the conveyor", kAdventure, 41, BACKGROUND_ROOF, false, true, false, false, false, {}, {}},
        {"roof with catapult", kAdventure, 41, BACKGROUND_ROOF, false, false, true, false, false, {}, {}},
        {"night roof", kAdventure, 49, BACKGROUND_NIGHT_ROOF, false, false, false, false, false, {15}, {9}},
        {"day with only mushrooms", kAdventure, 2, BACKGROUND_DAY, false, false, false, true, true, {}, {14}},
        {"night without mushrooms", kAdventure, 11, BACKGROUND_NIGHT, false, false, false, false, false, {15}, {}},
        {"fog with a mushroom", kAdventure, 31, BACKGROUND_FOG, false, false, false, false, true, {}, {}},
        {"garden backdrop", kAdventure, 3, BACKGROUND_MUSHROOM_GARDEN, false, false, false, false, false, {15}, {}},
        {"greenhouse", kAdventure, 3, BACKGROUND_GREENHOUSE, false, false, false, false, false, {}, {}},
        // Levels 15 and 35 play as other modes; only the adventure and survival earn these.
        {"adventure 15", kAdventure, 15, BACKGROUND_NIGHT, false, false, false, false, false, {}, {}},
        {"adventure 35", kAdventure, 35, BACKGROUND_FOG, false, false, false, false, false, {}, {}},
        {"mini-game at night", GAMEMODE_INVISIGHOUL, 1, BACKGROUND_NIGHT, false, false, false, false, false, {}, {}},
        {"survival", GAMEMODE_SURVIVAL_POOL_NORMAL, 1, BACKGROUND_POOL, false, false, false, false, false, {7}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Achievements stay set in a profile and the callback's list only grows, so both are
        // emptied before each case.
        mPlayer = PlayerProfile();
        mGranted.clear();
        WonLevel won;
        won.mGameMode = c.mode;
        won.mLevel = c.level;
        won.mBackground = c.background;
        won.mPlantedPeaShooter = c.peaShooter;
        won.mHasConveyorBeltSeedBank = c.conveyor;
        won.mPlantedCatapult = c.catapult;
        won.mOnlyMushrooms = c.onlyMushrooms;
        won.mPlantedMushroom = c.mushroom;
        Win(won);
        std::vector<int32_t> earned;
        for (int32_t i = 1; i < PlayerProfile::kNumAchievements; ++i)
            if (mPlayer.mAchievements[i])
                earned.push_back(i);
        EXPECT_EQ(earned, c.earned);
        EXPECT_EQ(mGranted, c.granted);
    }
}

} // namespace
