/*
 * Checks how a board's sun is added, spent and counted while in flight, and how saving during a
 * level's end pays rewards out instead of writing a file. Each test gets a running board from the
 * fixture, writes the fields it needs, calls one board or app method and reads back the board, the
 * profile and the test app's counters. The profile is shared by all boards of a test, so looped
 * cases reset the profile fields they check, and each takes its board down before the next is
 * made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "tests/game/board/board_play_fixture.h"

namespace
{

using TestSupport::BoardPlayFixture;

constexpr int kBuzzer = 120;
constexpr int32_t kCoinStreakAchievement = 11;
constexpr int32_t kRichAchievement = 12;

class BoardSunTest : public BoardPlayFixture
{
protected:
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        // Gives the buzzer a known number, by which CountSamples(kBuzzer) finds its plays.
        SOUND_BUZZER = kBuzzer;
    }

    // The coin lives in the board's pool, so the reference must not be used once the board is
    // gone. Only type and collected flag are set; the coin is given no position.
    Coin& AddTestCoin(Board& board, int32_t type, bool collected)
    {
        Coin* coin = board.mCoins.Alloc();
        EXPECT_NE(coin, nullptr);
        coin->mType = type;
        coin->mCollected = collected;
        return *coin;
    }

    ZiroMower& AddTestMower(Board& board, int32_t state)
    {
        ZiroMower* mower = board.mZiroMowers.Alloc();
        EXPECT_NE(mower, nullptr);
        mower->mState = state;
        return *mower;
    }

    // A saved game of any mode in the player's folder.
    bool HasSavedGame() const
    {
        // With an error code the iterator does not throw on a missing folder but starts at its
        // end, so a player without a folder has no saved game.
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(saves.Path(), error))
        {
            if (entry.path().filename().string().starts_with("game"))
                return true;
        }
        return false;
    }
};

TEST_F(BoardSunTest, AddedSunStopsAtTheCapAndGrantsTheRichAchievementFrom8000)
{
    struct Case
    {
        int32_t start;
        int32_t amount;
        int32_t expected;
        bool rich;
    };
    // 9950 + 100 would be 10050 and is cut to 9990; 7975 + 25 just reaches 8000, while 7950 + 25
    // falls short. The last amount would overflow 32 bits if simply added to 100, and must still
    // give the cap.
    for (const Case& c : {Case{9950, 100, 9990, true}, Case{7975, 25, 8000, true}, Case{7950, 25, 7975, false},
                          Case{100, 2147483647, 9990, true}})
    {
        SCOPED_TRACE(c.start);
        // Without this the achievement granted in the second case would still be set in the third,
        // which expects none.
        profile->mAchievements[kRichAchievement] = false;
        Board& board = PlayAdventure(20, 1);
        board.mSun = c.start;
        board.AddSunMoney(c.amount);
        EXPECT_EQ(board.mSun, c.expected);
        EXPECT_EQ(profile->mAchievements[kRichAchievement], c.rich);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(BoardSunTest, OnlyCollectedLiveSunCountsAsBeingCollected)
{
    Board& board = PlayAdventure(20, 1);
    AddTestCoin(board, COIN_SUN, true);
    AddTestCoin(board, COIN_SMALLSUN, true);
    AddTestCoin(board, COIN_LARGESUN, true);
    AddTestCoin(board, COIN_GOLD, true);
    AddTestCoin(board, COIN_LARGESUN, false);
    AddTestCoin(board, COIN_SUN, true).mDead = true;
    // The gold coin, the uncollected large sun and the dead sun add nothing, which leaves 90.
    EXPECT_EQ(board.CountSunBeingCollected(), 25 + 15 + 50);
}

// Sun still flying to the counter may pay: the counter dips below zero until the coin lands.
TEST_F(BoardSunTest, SunInFlightPaysAndLandsAfterwards)
{
    Board& board = PlayAdventure(20, 1);
    board.mSun = 40;
    Coin& coin = AddTestCoin(board, COIN_SUN, true);
    // The counter's 40 and the 25 in flight make 65, enough for 50.
    EXPECT_TRUE(board.TakeSunMoney(50));
    EXPECT_EQ(board.mSun, -10);
    // The coin dies as its 25 reaches the counter, so the same sun is not counted twice: -10 + 25
    // = 15.
    coin.mDead = true;
    board.AddSunMoney(25);
    EXPECT_EQ(board.mSun, 15);
    EXPECT_EQ(CountSamples(kBuzzer), 0);
}

TEST_F(BoardSunTest, TooLittleSunBuzzesFlashesAndKeepsTheSun)
{
    Board& board = PlayAdventure(20, 1);
    board.mSun = 40;
    EXPECT_FALSE(board.TakeSunMoney(50));
    EXPECT_EQ(board.mSun, 40);
    EXPECT_EQ(CountSamples(kBuzzer), 1);
    EXPECT_EQ(board.mSunFlashCountdown, 70);
    // The flash loses one per update, so 69 updates leave 1 of the 70.
    Tick(69);
    EXPECT_EQ(board.mSunFlashCountdown, 1);
    Tick();
    EXPECT_EQ(board.mSunFlashCountdown, 0);
}

// Quitting while the level is being won writes no saved game: the collected coins and the idle
// mowers are paid to the player at once and the rest vanishes.
TEST_F(BoardSunTest, QuittingDuringTheLevelEndBanksTheRewardsAndWritesNoFile)
{
    app.forwardLevelSaves = true;
    Board& board = PlayAdventure(20, 1);
    profile->mMoney = 10;
    profile->mAchievements[kCoinStreakAchievement] = false;
    board.mZiroMowers.FreeAll();
    board.mSun = 100;
    // Two short of the 30 expected after banking, where the streak achievement is granted.
    board.mCoinsInARow = 28;
    AddTestMower(board, MOWER_READY);
    AddTestMower(board, MOWER_READY);
    AddTestMower(board, MOWER_TRIGGERED);
    AddTestCoin(board, COIN_SILVER, true);
    AddTestCoin(board, COIN_GOLD, true);
    AddTestCoin(board, COIN_DIAMOND, true);
    AddTestCoin(board, COIN_SUN, true);
    Coin& lying = AddTestCoin(board, COIN_GOLD, false);
    board.mLevelEndCountdown = 300;

    // The board is read afterwards, so this call must leave it alive.
    app.PreShutdown();

    EXPECT_EQ(app.levelSaves, 1);
    // Two ready mowers pay 5 each and the triggered one nothing; with silver 1, gold 5 and diamond
    // 100 that is 116 on top of the 10 held. The sun coin goes to the sun counter instead, and the
    // uncollected gold pays nothing.
    EXPECT_EQ(profile->mMoney, 10 + 2 * 5 + 1 + 5 + 100);
    EXPECT_EQ(board.mMoneyCollected, 2 * 5 + 1 + 5 + 100);
    EXPECT_EQ(board.mDiamondsCollected, 1);
    EXPECT_EQ(board.mCoinsInARow, 30);
    EXPECT_TRUE(profile->mAchievements[kCoinStreakAchievement]);
    EXPECT_EQ(board.mSun, 125);
    EXPECT_TRUE(lying.mDead);
    for (const Coin& coin : board.mCoins)
        EXPECT_TRUE(coin.mDead);
    EXPECT_FALSE(HasSavedGame());
}

// Where dying zombies drop no loot (a first play before level 11) the mowers pay nothing; the
// purse stays within its limit.
TEST_F(BoardSunTest, BankingPaysMowersOnlyWhereLootDropsAndKeepsThePurseWithinItsLimit)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        int32_t money;
        int32_t expected;
    };
    // Level 5 pays only once the adventure has been finished, level 12 on a first play too. In the
    // last case 99998 + 5 is cut to 99999.
    for (const Case& c : {Case{5, 0, 0, 0}, Case{5, 1, 0, 5}, Case{12, 0, 0, 5}, Case{20, 1, 99998, 99999}})
    {
        SCOPED_TRACE(c.level * 10 + c.finished);
        Board& board = PlayAdventure(c.level, c.finished);
        // Only the test's own mower: the intro may have placed the level's.
        board.mZiroMowers.FreeAll();
        profile->mMoney = c.money;
        AddTestMower(board, MOWER_READY);
        // One remaining update is enough to count as the level's end.
        board.mLevelEndCountdown = 1;
        board.SaveGame();
        EXPECT_EQ(profile->mMoney, c.expected);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(BoardSunTest, SavingDoesNothingInTheModesWithoutSavesOrOutsidePlay)
{
    // The first four are refused for their mode, the last for its scene, which is set back to the
    // level intro below.
    for (GameMode mode : {GAMEMODE_ICE_LEVEL, GAMEMODE_ZEN_GARDEN, GAMEMODE_TREE_OF_WISDOM, GAMEMODE_INTRO,
                          GAMEMODE_SURVIVAL_DAY_NORMAL})
    {
        SCOPED_TRACE(int(mode));
        Board& board = PlayMode(mode);
        // The intro starts the first level while its own scenes are not there: the mode is set.
        app.mGameMode = mode;
        if (mode == GAMEMODE_SURVIVAL_DAY_NORMAL)
            app.mGameScene = SCENE_LEVEL_INTRO;
        profile->mMoney = 0;
        // The mower, the collected gold and the running countdown would all lead to a payout in
        // ordinary play, so unchanged money and a live coin show that SaveGame stopped before
        // banking.
        AddTestMower(board, MOWER_READY);
        Coin& coin = AddTestCoin(board, COIN_GOLD, true);
        board.mLevelEndCountdown = 100;
        board.SaveGame();
        EXPECT_EQ(profile->mMoney, 0);
        EXPECT_FALSE(coin.mDead);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(BoardSunTest, TheFreeSunDialogGivesAHundredSun)
{
    Board& board = PlayAdventure(20, 1);
    board.mSun = 50;
    // The dialog's button reaches the app as 2000 plus the dialog's id.
    app.ButtonDepress(2000 + DIALOG_RESERVED_20);
    EXPECT_EQ(board.mSun, 150);
}

} // namespace
