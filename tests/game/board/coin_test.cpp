/*
 * Steps coins by hand and checks how they fall, bounce, expire, get collected and pay out. Most
 * tests start a board through the fixture, make a coin through NewCoin, overwrite the fields that
 * matter and call Update a counted number of times, then read the outcome from the coin, the
 * board's counters or the player's profile. Collect starts a pick-up, while Score pays at once, so
 * tests of the amount alone can skip the flight. The profile outlives a board, so flags that one
 * case sets have to be cleared before the next.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/util/id_pool.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/player/player_profile.h"
#include "tests/game/board/board_play_fixture.h"

namespace
{

using TestSupport::BoardPlayFixture;

constexpr int32_t kCoinStreakAchievement = 11;
constexpr int32_t kRichAchievement = 12;

class CoinTest : public BoardPlayFixture
{
protected:
    Coin& NewCoin(Board& board, int32_t x, int32_t y, int32_t type, int32_t motion)
    {
        Coin* coin = board.AddCoin(x, y, type, motion);
        EXPECT_NE(coin, nullptr);
        return *coin;
    }

    // Updates the coin until it dies; the updates taken, or -1 past the limit.
    static int UpdatesUntilDead(Coin& coin, int limit)
    {
        // Counting starts at 1, so a coin that dies in its first update gives 1. A result of -1
        // means exactly limit updates have run, and the caller can go on from there.
        for (int i = 1; i <= limit; ++i)
        {
            coin.Update();
            if (coin.mDead)
                return i;
        }
        return -1;
    }
};

TEST_F(CoinTest, LandedCoinLiesItsTimeThenFadesFifteenUpdates)
{
    struct Case
    {
        GameMode mode;
        int32_t type;
        int expected;
    };
    for (const Case& c : {Case{GAMEMODE_ADVENTURE, COIN_SUN, 750 + 15}, Case{GAMEMODE_ADVENTURE, COIN_SILVER, 750 + 15},
                          Case{GAMEMODE_ADVENTURE, COIN_DIAMOND, 1500 + 15},
                          Case{GAMEMODE_ZEN_GARDEN, COIN_SUN, 6000 + 15}})
    {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(int(c.mode));
        Board& board = c.mode == GAMEMODE_ADVENTURE ? PlayAdventure(20, 1) : PlayMode(c.mode);
        Coin& coin = NewCoin(board, 300, 400, c.type, COIN_MOTION_FROM_SKY);
        // Landed at ground y 400.
        coin.mPosY = 400.0f;
        // The ground is put at the coin's own height, so no falling time enters the count.
        coin.mGroundY = 400;
        coin.mVelY = 0.67f;
        // For a sun in adventure this runs 764 updates and leaves the coin one step from the end
        // of its fade; the single update below is the 765th and kills it.
        EXPECT_EQ(UpdatesUntilDead(coin, c.expected - 1), -1);
        EXPECT_EQ(coin.mFadeCountdown, 1);
        coin.Update();
        EXPECT_TRUE(coin.mDead);
        // The lying time stops counting once the fade begins: for that sun it still reads 750 at
        // death, not 765.
        EXPECT_EQ(coin.mDisappearCounter, c.expected - 15);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(CoinTest, SunFromTheSkyFallsToItsGroundAndStops)
{
    Board& board = PlayAdventure(20, 1);
    Coin& coin = NewCoin(board, 200, 60, COIN_SUN, COIN_MOTION_FROM_SKY);
    EXPECT_GE(coin.mGroundY, 300);
    EXPECT_LT(coin.mGroundY, 550);
    EXPECT_FLOAT_EQ(coin.mVelY, 0.67f);
    // Enough for the longest fall and too few for expiry. At 0.67 an update, the drop from 60 to
    // the lowest ground, 549, takes about 730 updates. The shortest, to 300, takes about 359 and
    // leaves some 441 on the ground, short of the 750 a sun lies there.
    for (int i = 0; i < 800; ++i)
        coin.Update();
    EXPECT_FLOAT_EQ(coin.mPosY, float(coin.mGroundY));
    EXPECT_TRUE(coin.mLanded);
    EXPECT_FALSE(coin.mDead);
}

TEST_F(CoinTest, CoinBouncingOffTheRightEdgeKeepsItsFallAndTurnsLeftSlowly)
{
    Board& board = PlayAdventure(20, 1);
    // The speed after the bounce is checked as a range, not one value, so the bounce is repeated
    // on 40 coins.
    for (int i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        Coin& coin = NewCoin(board, 100, 300, COIN_SILVER, COIN_MOTION_DROP);
        // One step at speed 10 would put the coin at 745, too far right for its width, so it is
        // set back until its right side touches 800.
        coin.mPosX = 735.0f;
        coin.mPosY = 200.0f;
        coin.mGroundY = 500;
        coin.mVelX = 10.0f;
        coin.mVelY = -2.0f;
        coin.Update();
        EXPECT_FLOAT_EQ(coin.mPosX, 800.0f - float(coin.mWidth));
        EXPECT_GE(coin.mVelX, -0.8f);
        EXPECT_LE(coin.mVelX, -0.4f);
        // The position moves by the old speed, 200 - 2 = 198, and only then does gravity add 0.15
        // to the speed. The bounce touches neither.
        EXPECT_FLOAT_EQ(coin.mPosY, 198.0f);
        EXPECT_FLOAT_EQ(coin.mVelY, -2.0f + 0.15f);
    }
}

TEST_F(CoinTest, BurstCoinCollectsItselfAtAge80EvenInTheAir)
{
    Board& board = PlayAdventure(20, 1);
    Coin& coin = NewCoin(board, 300, 100, COIN_GOLD, COIN_MOTION_BURST);
    coin.mVelY = -5.0f;
    for (int i = 0; i < 79; ++i)
        coin.Update();
    EXPECT_FALSE(coin.mCollected);
    // Smaller y is higher: the coin is still above its starting point, so the collection that
    // follows cannot come from landing.
    EXPECT_LT(coin.mPosY, 100.0f);
    coin.Update();
    EXPECT_TRUE(coin.mCollected);
    EXPECT_EQ(board.mCoinBankCountdown, 1000);
}

TEST_F(CoinTest, AwardDropsAFanOfBurstCoinsThatFlyUpwards)
{
    Board& board = PlayAdventure(20, 1);
    Coin& bag = NewCoin(board, 300, 300, COIN_AWARD_MONEY_BAG, COIN_MOTION_DROP);
    bag.Collect();
    int golds = 0;
    for (const Coin& coin : board.mCoins)
    {
        // The bag comes from the same pool as the coins it drops, so the count goes by type.
        if (coin.mType != COIN_GOLD)
            continue;
        ++golds;
        EXPECT_EQ(coin.mMotion, COIN_MOTION_BURST);
        EXPECT_LT(coin.mVelY, 0.0f);
    }
    EXPECT_EQ(golds, 5);
    EXPECT_GE(board.mLevelEndCountdown, 0);
}

TEST_F(CoinTest, ThirtiethSilverOrGoldCoinGrantsTheStreakAchievementOnce)
{
    Board& board = PlayAdventure(20, 1);
    // A diamond does not count toward it.
    NewCoin(board, 300, 300, COIN_DIAMOND, COIN_MOTION_FROM_SKY).Score();
    for (int i = 1; i <= 30; ++i)
    {
        SCOPED_TRACE(i);
        NewCoin(board, 300, 300, i % 2 == 0 ? COIN_GOLD : COIN_SILVER, COIN_MOTION_FROM_SKY).Score();
        EXPECT_EQ(profile->mAchievements[kCoinStreakAchievement], i == 30);
    }
    // Clearing the flag makes a second grant visible; left set, it would look the same whether or
    // not the 31st coin granted it again.
    profile->mAchievements[kCoinStreakAchievement] = false;
    NewCoin(board, 300, 300, COIN_SILVER, COIN_MOTION_FROM_SKY).Score();
    EXPECT_FALSE(profile->mAchievements[kCoinStreakAchievement]) << "granted again by the 31st";
    EXPECT_EQ(board.mCoinsInARow, 31);
    EXPECT_EQ(board.mDiamondsCollected, 1);
    // The diamond pays 100. Odd turns of the loop give 15 silvers, the 31st coin makes 16, and the
    // even turns give 15 golds at 5 each: 191 in all.
    EXPECT_EQ(board.mMoneyCollected, 100 + 16 * 1 + 15 * 5);
}

TEST_F(CoinTest, ScoredSunStopsAtTheCapAndGrantsTheRichAchievementFrom8000)
{
    struct Case
    {
        int32_t start;
        int32_t type;
        int32_t expected;
        bool rich;
    };
    // 7990 + 25 passes 8000 and grants the achievement, while 7950 + 25 = 7975 falls short. The
    // large sun from 9980 is cut off at 9990.
    for (const Case& c : {Case{7990, COIN_SUN, 8015, true}, Case{7950, COIN_SUN, 7975, false},
                          Case{9980, COIN_LARGESUN, 9990, true}, Case{100, COIN_SMALLSUN, 115, false}})
    {
        SCOPED_TRACE(c.start);
        // The first case grants this on the shared profile, so without the reset the second would
        // fail.
        profile->mAchievements[kRichAchievement] = false;
        Board& board = PlayAdventure(20, 1);
        board.mSun = c.start;
        Coin& coin = NewCoin(board, 300, 300, c.type, COIN_MOTION_FROM_SKY);
        coin.Collect();
        // The sun is added when the flight ends, not in Collect. The bound makes a coin that never
        // arrives fail the test instead of hanging it.
        for (int i = 0; i < 400 && !coin.mDead; ++i)
            coin.Update();
        EXPECT_TRUE(coin.mDead);
        EXPECT_EQ(board.mSun, c.expected);
        EXPECT_EQ(profile->mAchievements[kRichAchievement], c.rich);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(CoinTest, CollectedSunFliesToTheCounterFadingAndShrinking)
{
    Board& board = PlayAdventure(20, 1);
    board.mSun = 50;
    Coin& coin = NewCoin(board, 400, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
    coin.Collect();
    // Sun in flight is counted apart from the board's total: 25 here while mSun is still 50, then
    // 0 once the total is 75.
    EXPECT_EQ(board.CountSunBeingCollected(), 25);
    coin.Update();
    EXPECT_LT(coin.mPosX, 400.0f);
    EXPECT_EQ(coin.GetColor().alpha, 255);
    // Stops just inside 15 of the target with the coin still alive, since the fade and the
    // shrinking are looked for on this last stretch.
    for (int i = 0; i < 400 && coin.mFlightDistance >= 15.0f; ++i)
        coin.Update();
    ASSERT_FALSE(coin.mDead);
    EXPECT_LT(coin.GetColor().alpha, 255);
    EXPECT_LT(coin.mScale, 1.0f);
    for (int i = 0; i < 400 && !coin.mDead; ++i)
        coin.Update();
    EXPECT_TRUE(coin.mDead);
    EXPECT_EQ(board.mSun, 75);
    EXPECT_EQ(board.CountSunBeingCollected(), 0);
}

TEST_F(CoinTest, StoreCoinWithoutABoardPaysTheExistingPlayerOnly)
{
    // The store's own pool: no board exists while it makes and flies its coins.
    ASSERT_EQ(app.mBoard, nullptr);
    Tavo::IdPool<Coin> pool;
    pool.Init(4, "store coins");
    Coin* coin = pool.Alloc();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->mBoard, nullptr);
    // Init is called directly because AddCoin needs a board. This motion marks the coin collected
    // from the start, so updates alone bring it to its payment, 10 + 5 = 15.
    coin->Init(300, 300, COIN_GOLD, COIN_MOTION_COLLECT_AT_ONCE);
    EXPECT_TRUE(coin->mCollected);
    profile->mMoney = 10;
    for (int i = 0; i < 600 && !coin->mDead; ++i)
        coin->Update();
    EXPECT_TRUE(coin->mDead);
    EXPECT_EQ(profile->mMoney, 15);

    // The fixture's own pointer still names the profile, so the checks below can show that neither
    // the present nor the silver changed it.
    app.mProfile = nullptr;
    Coin* orphan = pool.Alloc();
    ASSERT_NE(orphan, nullptr);
    orphan->Init(300, 300, COIN_PRESENT_SURVIVAL, COIN_MOTION_DROP);
    orphan->Collect();
    Coin* silver = pool.Alloc();
    silver->Init(300, 300, COIN_SILVER, COIN_MOTION_COLLECT_AT_ONCE);
    silver->Score();
    EXPECT_TRUE(silver->mDead);
    app.mProfile = profile;
    EXPECT_EQ(profile->mMoney, 15);
    EXPECT_EQ(profile->mSurvivalUnlocked, 0);
    pool.Release();
}

TEST_F(CoinTest, LevelEndCollectsTheMoneyAndSunLeftOnTheGround)
{
    Board& board = PlayAdventure(20, 1);
    Coin& sun = NewCoin(board, 300, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
    Coin& silver = NewCoin(board, 300, 300, COIN_SILVER, COIN_MOTION_FROM_SKY);
    Coin& packet = NewCoin(board, 300, 300, COIN_SEED_PACKET, COIN_MOTION_FROM_SKY);
    board.BeginLevelEnd();
    EXPECT_TRUE(sun.mCollected);
    EXPECT_TRUE(silver.mCollected);
    EXPECT_FALSE(packet.mCollected);
}

TEST_F(CoinTest, PresentUnlocksItsPageForThePlayer)
{
    Board& board = PlayAdventure(20, 1);
    struct Case
    {
        int32_t type;
        // A pointer to member lets one loop check a different unlock field for each present.
        int32_t PlayerProfile::* flag;
    };
    for (const Case& c : {Case{COIN_PRESENT_MINIGAMES, &PlayerProfile::mMiniGamesUnlocked},
                          Case{COIN_PRESENT_PUZZLE, &PlayerProfile::mPuzzlesUnlocked},
                          Case{COIN_PRESENT_SURVIVAL, &PlayerProfile::mSurvivalUnlocked}})
    {
        SCOPED_TRACE(c.type);
        Coin& present = NewCoin(board, 300, 300, c.type, COIN_MOTION_DROP);
        EXPECT_TRUE(present.mNeedsArrow);
        present.Collect();
        EXPECT_EQ(profile->*c.flag, 1);
    }
}

} // namespace

namespace
{

// With 80 sun and none in flight, a collected 25 makes ready only the packets it makes affordable:
// their activation moves the first level's lesson from waiting for the refresh back to the pick-up.
TEST_F(CoinTest, CollectedSunActivatesOnlyThePacketsItMakesAffordable)
{
    struct Case
    {
        int32_t seedType;
        int32_t cost;
        bool activated;
    };
    // The collected 25 lifts the usable sun from 80 to 105. A cost of 75 was already within reach,
    // 100 comes within reach now, and 150 stays out of it.
    for (const Case& c : {Case{FUME_SHROOM, 75, false}, Case{PEASHOOTER, 100, true}, Case{CHERRY_BOMB, 150, false}})
    {
        SCOPED_TRACE(c.cost);
        Board& board = PlayAdventure(12, 1);
        // With a single packet in the bank, a change of the lesson can come from this packet
        // alone.
        board.mSeedBank->mNumPackets = 1;
        SeedPacket& packet = board.mSeedBank->mSeedPackets[0];
        packet.mSeedType = c.seedType;
        packet.mImitaterType = SEED_NONE;
        // Active and not refreshing, the packet has only its cost left to decide whether it can be
        // picked up.
        packet.mActive = true;
        packet.mRefreshing = false;
        ASSERT_EQ(board.GetSeedCost(c.seedType, SEED_NONE), c.cost);
        board.mSun = 80;
        board.mTutorialState = TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER;
        NewCoin(board, 300, 300, COIN_SUN, COIN_MOTION_FROM_SKY).Collect();
        EXPECT_EQ(board.mTutorialState == TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER, c.activated);
        // No update has run since Collect, so the 25 is still in flight; the packet at 100 can be
        // picked up only because flying sun counts as spendable.
        EXPECT_EQ(packet.CanPickUp(), c.cost <= 105);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
