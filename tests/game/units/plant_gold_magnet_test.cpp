#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/sound_effects.h"
#include "game/board/board_hash.h"
#include "game/board/board_records.h"
#include "game/player/player_files.h"
#include "game/player/player_profile.h"
#include "game/save/saved_game.h"
#include "tests/game/units/magnet_fixture.h"

namespace
{
using TestSupport::MagnetFixture;

class PlantGoldMagnetTest : public MagnetFixture
{
protected:
    // A coin lying on the ziro, old enough for the magnet.
    Coin& CoinAt(Board& board, int32_t x, int32_t y, int32_t type)
    {
        Coin* coin = board.AddCoin(x, y, type, COIN_MOTION_DROP);
        EXPECT_NE(coin, nullptr);
        coin->mAge = 50;
        return *coin;
    }

    int CountLiveCoins(const Board& board) const
    {
        int count = 0;
        for (const Coin& coin : board.mCoins)
            count += coin.mDead ? 0 : 1;
        return count;
    }

    // Updates until the magnet has attracted what it will this pull (its clip passed 40 %).
    bool Attract(Plant& magnet)
    {
        return UpdateUntil(magnet, [&] { return magnet.mState == PLANT_STATE_MAGNET_PULLING; }) &&
               UpdateUntil(magnet, [&] { return CountItems(magnet) > 0; });
    }

    // An item so far from its rest point that it is still on its way when the pull is over.
    static void HoldFarItem(Plant& magnet, int slot)
    {
        magnet.mMagnetItems[slot] = {float(magnet.mX) + 4000.0f, float(magnet.mY), 20.0f, 0.0f,
                                     MAGNET_ITEM_SILVER_COIN};
    }

    // The pull begins as the magnet's own start begins it.
    static void StartPull(Plant& magnet)
    {
        magnet.mState = PLANT_STATE_MAGNET_PULLING;
        magnet.PlayBodyAnim("anim_attract", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    }
};

// The magnet starts only when a coin is there, then shows the money counter and plays its pull.
TEST_F(PlantGoldMagnetTest, ItStartsOnlyWithACoinAndShowsTheCounter)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
    for (int i = 0; i < 500; ++i)
        magnet.Update();
    EXPECT_EQ(magnet.mState, PLANT_STATE_IDLE);
    EXPECT_EQ(board.mCoinBankCountdown, 0);

    CoinAt(board, 500, 300, COIN_SILVER);
    ASSERT_TRUE(UpdateUntil(magnet, [&] { return magnet.mState == PLANT_STATE_MAGNET_PULLING; }));
    EXPECT_EQ(board.mCoinBankCountdown, 1000);
}

// Which coins it may take: money only, lying still for 50 updates, not flying to the counter and
// not bursting from a bag.
TEST_F(PlantGoldMagnetTest, ItFindsOnlyMoneyThatLiesStillLongEnough)
{
    struct Case
    {
        const char* mWhat;
        int32_t mType;
        int32_t mAge;
        int32_t mMotion;
        bool mCollected;
        bool mFound;
    };
    const Case cases[] = {
        {"silver", COIN_SILVER, 50, COIN_MOTION_DROP, false, true},
        {"gold", COIN_GOLD, 50, COIN_MOTION_DROP, false, true},
        {"diamond", COIN_DIAMOND, 50, COIN_MOTION_FROM_SKY, false, true},
        {"sun", COIN_SUN, 50, COIN_MOTION_DROP, false, false},
        {"too young", COIN_GOLD, 49, COIN_MOTION_DROP, false, false},
        {"collected", COIN_GOLD, 50, COIN_MOTION_DROP, true, false},
        {"bursting", COIN_GOLD, 50, COIN_MOTION_BURST, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
        Coin& coin = CoinAt(board, 500, 300, c.mType);
        coin.mAge = c.mAge;
        coin.mMotion = c.mMotion;
        coin.mCollected = c.mCollected;
        EXPECT_EQ(magnet.FindNearestMoneyCoin(), c.mFound ? &coin : nullptr);
        app.KillBoard();
    }
}

TEST_F(PlantGoldMagnetTest, TheNearestCoinByCentresIsFound)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
    CoinAt(board, magnet.mX + 300, magnet.mY, COIN_GOLD);
    Coin& near = CoinAt(board, magnet.mX - 100, magnet.mY + 50, COIN_SILVER);
    CoinAt(board, magnet.mX, magnet.mY + 200, COIN_DIAMOND);
    EXPECT_EQ(magnet.FindNearestMoneyCoin(), &near);
}

// One pull takes as many coins as the magnet has free slots, each coin once: the rest stay on the
// ziro.
TEST_F(PlantGoldMagnetTest, APullTakesOneCoinPerFreeSlotAndEachCoinOnce)
{
    struct Case
    {
        int mHeld;
        int mCoins;
        int mTaken;
    };
    const Case cases[] = {{0, 1, 1}, {0, 7, 5}, {3, 5, 2}, {4, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mHeld << " held, " << c.mCoins << " coins");
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
        for (int slot = 0; slot < c.mHeld; ++slot)
            HoldFarItem(magnet, slot);
        for (int i = 0; i < c.mCoins; ++i)
            CoinAt(board, 300 + 40 * i, 400, COIN_GOLD);
        StartPull(magnet);
        ASSERT_TRUE(UpdateUntil(magnet, [&] { return CountItems(magnet) > c.mHeld; }));
        EXPECT_EQ(CountItems(magnet), c.mHeld + c.mTaken);
        EXPECT_EQ(CountLiveCoins(board), c.mCoins - c.mTaken);
        app.KillBoard();
    }
}

// Each coin banks its money once it has come to rest, with the coin sound; the pull ends 200 to 300
// updates after the last one is in.
TEST_F(PlantGoldMagnetTest, ABankedCoinPaysItsMoneyToThePlayerAndTheLevel)
{
    struct Case
    {
        int32_t mCoin;
        int32_t mItem;
        int32_t mMoney;
    };
    const Case cases[] = {{COIN_SILVER, MAGNET_ITEM_SILVER_COIN, 1},
                          {COIN_GOLD, MAGNET_ITEM_GOLD_COIN, 5},
                          {COIN_DIAMOND, MAGNET_ITEM_DIAMOND, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mMoney);
        Board& board = PlayingBoard();
        profile->mMoney = 1000;
        Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
        Coin& coin = CoinAt(board, 600, 100, c.mCoin);
        const float coinX = coin.mPosX;
        const float coinY = coin.mPosY;
        ASSERT_TRUE(Attract(magnet));
        const MagnetItem& item = magnet.mMagnetItems[0];
        EXPECT_EQ(item.mItemType, c.mItem);
        EXPECT_EQ(item.mX, coinX + 15.0f);
        EXPECT_EQ(item.mY, coinY + 15.0f);
        EXPECT_TRUE(magnet.HasMovingMagnetItems());
        app.sounds.clear();
        ASSERT_TRUE(UpdateUntil(magnet, [&] { return CountItems(magnet) == 0; }));
        EXPECT_EQ(profile->mMoney, 1000 + c.mMoney);
        EXPECT_EQ(board.mMoneyCollected, c.mMoney);
        EXPECT_EQ(CountSound(SFX_COIN), 1);
        EXPECT_FALSE(magnet.HasMovingMagnetItems());
        ASSERT_TRUE(UpdateUntil(magnet, [&] { return magnet.mState == PLANT_STATE_MAGNET_RECHARGING; }));
        EXPECT_GE(magnet.mStateCountdown, 200);
        EXPECT_LE(magnet.mStateCountdown, 300);
        app.KillBoard();
    }
}

TEST_F(PlantGoldMagnetTest, BankedMoneyNeverTakesThePlayerAbove99999)
{
    Board& board = PlayingBoard();
    profile->mMoney = PlayerProfile::kMaxMoney - 10;
    Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
    CoinAt(board, 600, 100, COIN_DIAMOND);
    ASSERT_TRUE(Attract(magnet));
    ASSERT_TRUE(UpdateUntil(magnet, [&] { return CountItems(magnet) == 0; }));
    EXPECT_EQ(profile->mMoney, 99999);
    EXPECT_EQ(board.mMoneyCollected, 100);
}

// Without a player the money still counts for the level.
TEST_F(PlantGoldMagnetTest, WithoutAPlayerOnlyTheLevelsTallyGrows)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
    CoinAt(board, 600, 100, COIN_GOLD);
    ASSERT_TRUE(Attract(magnet));
    app.mProfile = nullptr;
    ASSERT_TRUE(UpdateUntil(magnet, [&] { return CountItems(magnet) == 0; }));
    EXPECT_EQ(board.mMoneyCollected, 5);
    app.mProfile = profile;
    EXPECT_EQ(profile->mMoney, 0);
}

// Two gold magnets do not start at once: one early in its pull holds the others back.
TEST_F(PlantGoldMagnetTest, AnotherMagnetEarlyInItsPullHoldsThisOneBack)
{
    Board& board = PlayingBoard();
    Plant& first = Magnet(board, 3, 2, GOLD_MAGNET);
    Plant& second = Magnet(board, 5, 2, GOLD_MAGNET);
    CoinAt(board, 600, 100, COIN_GOLD);
    ASSERT_TRUE(UpdateUntil(first, [&] { return first.mState == PLANT_STATE_MAGNET_PULLING; }));
    first.BodyReanim()->mAnimRate = 0.0f;
    first.BodyReanim()->mAnimTime = 0.3f;
    for (int i = 0; i < 500; ++i)
        second.Update();
    EXPECT_EQ(second.mState, PLANT_STATE_IDLE);
    first.BodyReanim()->mAnimTime = 0.5f;
    EXPECT_TRUE(UpdateUntil(second, [&] { return second.mState == PLANT_STATE_MAGNET_PULLING; }));
}

// A gold magnet with coins on their way is saved and read back whole, and banks them afterwards.
TEST_F(PlantGoldMagnetTest, AMagnetWithCoinsOnTheirWaySurvivesTheSavedGame)
{
    Board& board = PlayingBoard();
    profile->mMoney = 0;
    Plant& magnet = Magnet(board, 3, 2, GOLD_MAGNET);
    CoinAt(board, 600, 100, COIN_SILVER);
    CoinAt(board, 650, 100, COIN_GOLD);
    CoinAt(board, 700, 100, COIN_DIAMOND);
    ASSERT_TRUE(Attract(magnet));
    for (int i = 0; i < 5; ++i)
        magnet.Update();
    ASSERT_EQ(CountItems(magnet), 3);
    const uint32_t id = board.mPlants.IdOf(&magnet);
    std::vector<MagnetItem> held(std::begin(magnet.mMagnetItems), std::end(magnet.mMagnetItems));
    const uint64_t savedHash = SavedStateHash(board);
    const std::string path = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    board.SaveGame();

    app.MakeNewBoard();
    app.ProcessSafeDeleteList();
    ASSERT_TRUE(LoadGameV4(app.mSavedGameHost, *app.mBoard, path));
    Board& loaded = *app.mBoard;
    EXPECT_EQ(SavedStateHash(loaded), savedHash);
    Plant* restored = loaded.mPlants.Find(id);
    ASSERT_NE(restored, nullptr);
    for (size_t slot = 0; slot < held.size(); ++slot)
    {
        SCOPED_TRACE(slot);
        const MagnetItem& item = restored->mMagnetItems[slot];
        EXPECT_EQ(item.mItemType, held[slot].mItemType);
        EXPECT_EQ(item.mX, held[slot].mX);
        EXPECT_EQ(item.mY, held[slot].mY);
        EXPECT_EQ(item.mRestOffsetX, held[slot].mRestOffsetX);
        EXPECT_EQ(item.mRestOffsetY, held[slot].mRestOffsetY);
    }
    ASSERT_TRUE(UpdateUntil(*restored, [&] { return CountItems(*restored) == 0; }));
    EXPECT_EQ(profile->mMoney, 106);
}
} // namespace
