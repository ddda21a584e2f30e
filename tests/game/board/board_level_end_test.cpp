#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "effects/text/text_table.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/player/player_profile.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardPlayFixture;
using TestSupport::LogCapture;

class BoardLevelEndTest : public BoardPlayFixture
{
};

// A won level ends 600 updates later with the light-fill sound 300 before the end; the levels with
// a note end after 500 and play no light fill.
TEST_F(BoardLevelEndTest, AWonLevelEndsAfterItsCountdown)
{
    struct Case
    {
        int32_t level;
        int32_t ticks;
        bool lightFill;
    };
    for (const Case& c : {Case{18, 600, true}, Case{19, 500, false}})
    {
        SCOPED_TRACE(c.level);
        Board& board = PlayAdventure(c.level, 1);
        board.BeginLevelEnd();
        EXPECT_EQ(board.mLevelEndCountdown, c.ticks);
        EXPECT_TRUE(board.IsLevelEnding());
        EXPECT_EQ(app.sounds.back(), 59);
        app.samples.clear();
        Tick(c.ticks - 301);
        EXPECT_EQ(CountSamples(kLightFill), 0);
        Tick();
        EXPECT_EQ(CountSamples(kLightFill), c.lightFill ? 1 : 0);
        Tick(299);
        EXPECT_FALSE(board.mLevelComplete);
        Tick();
        EXPECT_TRUE(board.mLevelComplete);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The ziro mowers pay out only where dying zombies may drop loot: never on a first play before
// level 11.
TEST_F(BoardLevelEndTest, MowerBonusOnlyWhereLootMayDrop)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        int32_t bonus;
    };
    for (const Case& c : {Case{5, 0, 0}, Case{10, 0, 0}, Case{5, 1, 200}, Case{12, 0, 200}})
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " finished " << c.finished);
        Board& board = PlayAdventure(c.level, c.finished);
        board.BeginLevelEnd();
        EXPECT_EQ(board.mMowerBonusCountdown, c.bonus);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// A survival stage that is not the last ends into the next one: a 500-update countdown, the ice
// of every row held for it, the huge-wave sound, and no level end.
TEST_F(BoardLevelEndTest, ASurvivalStageEndsIntoTheNext)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    board.BeginLevelEnd();
    EXPECT_EQ(board.mNextStageCountdown, 500);
    EXPECT_EQ(board.mLevelEndCountdown, -1);
    EXPECT_EQ(board.mIceCountdown[0], 500);
    EXPECT_EQ(CountSamples(kHugeWave), 1);
    EXPECT_TRUE(board.IsLevelEnding());
    EXPECT_TRUE(app.sounds.empty());
    Tick(499);
    EXPECT_FALSE(board.mLevelComplete);
    EXPECT_EQ(board.mChallenge->mSurvivalStage, 0);
    // The stage completes, and the application's level-won flow goes on into the next stage on the
    // same board in the same update.
    Tick();
    EXPECT_EQ(app.mBoard, &board);
    EXPECT_EQ(board.mChallenge->mSurvivalStage, 1);
    EXPECT_FALSE(board.mLevelComplete);
}

// A survival record that grows is written to the player's file at once; one that does not grow
// leaves the file as it was.
TEST_F(BoardLevelEndTest, AGrownSurvivalRecordIsWrittenToThePlayersFile)
{
    struct Case
    {
        const char* name;
        int32_t record;
        int32_t kept;
        int32_t written;
    };
    // Two flags are completed: one stage of the normal survival.
    const Case cases[] = {
        {"grows", 1, 2, 2},
        {"equal", 2, 2, 0},
        {"higher", 5, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        profile->DeleteFiles();
        Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
        profile->mChallengeRecords[GAMEMODE_SURVIVAL_DAY_NORMAL] = c.record;
        board.mChallenge->mSurvivalStage = 1;
        board.mCurrentWave = 0;
        ASSERT_EQ(board.GetSurvivalFlagsCompleted(), 2);
        board.UpdateSurvivalRecord();
        EXPECT_EQ(profile->mChallengeRecords[GAMEMODE_SURVIVAL_DAY_NORMAL], c.kept);
        PlayerProfile saved;
        saved.mId = profile->mId;
        saved.LoadDetails();
        EXPECT_EQ(saved.mChallengeRecords[GAMEMODE_SURVIVAL_DAY_NORMAL], c.written);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The endless modes' streak record grows to the stage just won and is written at once; a longer
// streak already held is left, and the file with it.
TEST_F(BoardLevelEndTest, AGrownStreakIsWrittenToThePlayersFile)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t record;
        int32_t kept;
        int32_t written;
    };
    const Case cases[] = {
        {"vases grow", GAMEMODE_SPOOKY_POTS_ENDLESS, 2, 4, 4},
        {"vases held", GAMEMODE_SPOOKY_POTS_ENDLESS, 4, 4, 0},
        {"zombie side grows", GAMEMODE_I_ZOMBIE_ENDLESS, 0, 4, 4},
        {"zombie side held", GAMEMODE_I_ZOMBIE_ENDLESS, 9, 9, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        profile->DeleteFiles();
        Board& board = PlayMode(c.mode);
        profile->mChallengeRecords[c.mode] = c.record;
        board.mChallenge->mSurvivalStage = 3;
        board.BeginLevelEnd();
        EXPECT_EQ(board.mNextStageCountdown, 500);
        EXPECT_EQ(profile->mChallengeRecords[c.mode], c.kept);
        PlayerProfile saved;
        saved.mId = profile->mId;
        saved.LoadDetails();
        EXPECT_EQ(saved.mChallengeRecords[c.mode], c.written);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Numbered advice shows once a level, unnumbered advice every time, and numbers the board does not
// keep change nothing.
TEST_F(BoardLevelEndTest, NumberedAdviceShowsOnce)
{
    Board& board = PlayAdventure(3, 1);
    board.DisplayAdvice("first", 1, 7);
    EXPECT_EQ(board.mAdviceShown, 7);
    EXPECT_STREQ(board.mMessageBanner->mText, "first");
    board.ClearAdvice();
    EXPECT_EQ(board.mAdviceShown, -1);
    board.DisplayAdvice("again", 1, 7);
    EXPECT_EQ(board.mAdviceShown, -1);
    board.DisplayAdvice("plain", 1, -1);
    board.DisplayAdvice("plain", 1, -1);
    EXPECT_EQ(board.mAdviceShown, -1);
    for (int32_t id : {-2, 66, 1000})
    {
        SCOPED_TRACE(id);
        LogCapture log;
        board.ClearAdvice();
        board.DisplayAdvice("out of range", 1, id);
        EXPECT_EQ(board.mAdviceShown, -1);
        EXPECT_TRUE(log.Contains("no advice"));
    }
}

// Giving back what the cursor holds makes a bank packet usable again.
TEST_F(BoardLevelEndTest, CancellingAHeldPacketMakesItUsableAgain)
{
    Board& board = PlayAdventure(3, 1);
    SeedPacket& packet = board.mSeedBank->mSeedPackets[1];
    packet.mActive = false;
    board.mCursorObject->mCursorType = 1;
    board.mCursorObject->mPacketIndex = 1;
    board.mCursorObject->mSeedType = IMITATER;
    board.mCursorObject->mImitaterType = SUNFLOWER;
    EXPECT_EQ(board.GetSeedTypeInCursor(), SUNFLOWER);
    board.CancelCursorItem();
    EXPECT_TRUE(packet.mActive);
    board.mCursorObject->mCursorType = 0;
    EXPECT_EQ(board.GetSeedTypeInCursor(), -1);
}

// An achievement earned in play is shown on the banner and counted as shown.
TEST_F(BoardLevelEndTest, AnAchievementInPlayIsAnnounced)
{
    Board& board = PlayAdventure(3, 1);
    app.GrantAchievement(3, true);
    EXPECT_TRUE(profile->mAchievements[3]);
    EXPECT_TRUE(profile->mAchievementsShown[3]);
    EXPECT_EQ(board.mMessageBanner->mStyle, 18);
    EXPECT_EQ(CountSamples(kAchievement), 1);
}

} // namespace

namespace
{

using TestSupport::BoardPlayFixture;

class BoardLevelStateTest : public BoardPlayFixture
{
};

// One rule tells the rest of the game that the level is on its way out.
TEST_F(BoardLevelStateTest, TheLevelIsEndingByAnyOfItsFourSigns)
{
    Board& board = PlayAdventure(3, 1);
    EXPECT_FALSE(board.IsLevelEnding());
    struct Case
    {
        const char* name;
        void (*set)(Board&);
    };
    const Case cases[] = {
        {"stage cleared", [](Board& b) { b.mStageCleared = true; }},
        {"level complete", [](Board& b) { b.mLevelComplete = true; }},
        {"level end at 0", [](Board& b) { b.mLevelEndCountdown = 0; }},
        {"next stage coming", [](Board& b) { b.mNextStageCountdown = 1; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set(board);
        EXPECT_TRUE(board.IsLevelEnding());
        board.mStageCleared = false;
        board.mLevelComplete = false;
        board.mLevelEndCountdown = -1;
        board.mNextStageCountdown = 0;
        EXPECT_FALSE(board.IsLevelEnding());
    }
}

// An endless survival run that has come through twenty flags earns its achievement when the next
// stage starts.
TEST_F(BoardLevelStateTest, TwentyEndlessFlagsEarnTheirAchievementAtTheStageStart)
{
    for (int32_t stage : {9, 10})
    {
        SCOPED_TRACE(stage);
        Board& board = NewBoard(GAMEMODE_SURVIVAL_POOL_ENDLESS);
        BeginPlay();
        board.mChallenge->mSurvivalStage = stage;
        board.StartLevel();
        EXPECT_EQ(profile->mAchievements[17], stage == 10);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
