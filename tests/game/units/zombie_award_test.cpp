#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/board/board_records.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
using TestSupport::ZombieFixture;

class ZombieAwardTest : public ZombieFixture
{
protected:
    // An adventure level in play whose waves have all come.
    Board& LastWave(int32_t level, int32_t finished)
    {
        Board& board = NewAdventureBoard(level, finished);
        BeginPlay();
        board.mCurrentWave = board.mNumWaves;
        return board;
    }

    Zombie& Standing(Board& board, int32_t type = ZOMBIE, int32_t row = 2)
    {
        Zombie& zombie = AddZombie(board, type, row);
        zombie.mPosX = 400.0f;
        zombie.mX = 400;
        return zombie;
    }

    static std::vector<int32_t> CoinTypes(const Board& board)
    {
        std::vector<int32_t> types;
        for (const Coin& coin : board.mCoins)
        {
            if (!coin.mDead)
                types.push_back(coin.mType);
        }
        return types;
    }

    static std::vector<const Coin*> AwardCoins(const Board& board)
    {
        std::vector<const Coin*> awards;
        for (const Coin& coin : board.mCoins)
        {
            if (!coin.mDead && coin.mType != COIN_SILVER && coin.mType != COIN_GOLD && coin.mType != COIN_DIAMOND)
                awards.push_back(&coin);
        }
        return awards;
    }
};

TEST_F(ZombieAwardTest, TheLastZombieDropsTheLevelsAward)
{
    struct Case
    {
        int32_t mLevel;
        int32_t mFinished;
        int32_t mCoin;
    };
    const Case cases[] = {
        {1, 0, COIN_AWARD_SEED_PACKET}, {4, 0, COIN_SHOVEL},  {9, 0, COIN_NOTE},
        {14, 0, COIN_ALMANAC},           {24, 0, COIN_CARKEYS}, {34, 0, COIN_TACO},
        {44, 0, COIN_WATERING_CAN},      {3, 1, COIN_AWARD_MONEY_BAG}, {19, 1, COIN_NOTE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.mLevel << " finished " << c.mFinished);
        Board& board = LastWave(c.mLevel, c.mFinished);
        Zombie& zombie = Standing(board);
        zombie.TakeDamage(1000, 0);
        EXPECT_EQ(CoinTypes(board), std::vector<int32_t>{c.mCoin});
        EXPECT_TRUE(board.mStageCleared);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    }
}

// On the last level only the boss's death ends it; its award comes in from the right, a trophy the
// first time and money after.
TEST_F(ZombieAwardTest, OnlyTheBossEndsTheLastLevel)
{
    for (int32_t finished : {0, 1})
    {
        SCOPED_TRACE(finished);
        Board& board = LastWave(50, finished);
        Standing(board).TakeDamage(1000, 0);
        EXPECT_FALSE(board.mStageCleared);
        // The zombie's own loot may fall; the award is what the last level holds back.
        EXPECT_TRUE(AwardCoins(board).empty());
        // A record of the boss's kind stands in for the boss, whose own end is not part of this.
        Zombie& boss = Standing(board);
        boss.mZombieType = BOSS;
        EXPECT_TRUE(boss.CheckLevelWon());
        const std::vector<const Coin*> awards = AwardCoins(board);
        ASSERT_EQ(awards.size(), 1u);
        EXPECT_EQ(awards[0]->mType, finished == 0 ? COIN_AWARD_SUNFLOWER_TROPHY : COIN_AWARD_MONEY_BAG);
        EXPECT_EQ(awards[0]->mMotion, COIN_MOTION_FROM_RIGHT);
        EXPECT_FALSE(boss.CheckLevelWon());
    }
}

// Waves still to come, or another zombie with its head, keep the level going.
TEST_F(ZombieAwardTest, TheLevelGoesOnWhileZombiesOrWavesRemain)
{
    Board& board = LastWave(3, 0);
    Zombie& first = Standing(board, ZOMBIE, 1);
    Zombie& second = Standing(board, ZOMBIE, 3);
    first.TakeDamage(1000, 0);
    EXPECT_FALSE(board.mStageCleared);
    EXPECT_TRUE(CoinTypes(board).empty());
    // A headless zombie no longer counts.
    second.TakeDamage(200, 0);
    EXPECT_FALSE(second.mHasHead);
    EXPECT_TRUE(board.mStageCleared);
    EXPECT_EQ(CoinTypes(board).size(), 1u);

    Board& early = LastWave(3, 0);
    early.mCurrentWave = early.mNumWaves - 1;
    Standing(early).TakeDamage(1000, 0);
    EXPECT_FALSE(early.mStageCleared);
}

// Zombies that die on one update (a blast) end the level once, with one award; the win removes the
// others.
TEST_F(ZombieAwardTest, ManyDeathsEndTheLevelOnce)
{
    Board& board = LastWave(6, 0);
    for (int32_t row = 0; row < 5; ++row)
        Standing(board, ZOMBIE, row);
    const int32_t hit = board.KillZombiesInRadius(2, 450, 300, 1000, 5, false, TARGETFLAG_GROUND);
    EXPECT_GE(hit, 1);
    EXPECT_EQ(CoinTypes(board), std::vector<int32_t>{COIN_AWARD_SEED_PACKET});
    for (const Zombie& zombie : board.mZombies)
        EXPECT_TRUE(zombie.mDead);
}

// With no room for the award coin the level still ends, and says why.
TEST_F(ZombieAwardTest, ARefusedAwardEndsTheLevelAtOnce)
{
    Board& board = LastWave(7, 0);
    Zombie& zombie = Standing(board);
    while (board.mCoins.Alloc() != nullptr)
    {
    }
    TestSupport::LogCapture log;
    zombie.TakeDamage(1000, 0);
    EXPECT_TRUE(log.Contains("The level's award could not be placed"));
    EXPECT_TRUE(board.IsLevelEnding());
    EXPECT_TRUE(zombie.mDroppedLoot);
}

// Loot by the roll against the zombie's value: on the first play of level 11 the first zombie from
// wave 6 on always drops money, silver for small zombies and gold for large ones, until the cap.
TEST_F(ZombieAwardTest, LevelElevenGuaranteesMoneyUpToItsCap)
{
    struct Case
    {
        int32_t mValue;
        int32_t mMoney;
        std::vector<int32_t> mCoins;
    };
    const Case cases[] = {
        {1, 0, {COIN_SILVER}},
        {4, 0, {COIN_SILVER}},
        {5, 0, {COIN_GOLD}},
        {1, 74, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "value " << c.mValue << " money " << c.mMoney);
        profile->mMoney = c.mMoney;
        Board& board = NewAdventureBoard(11, 0);
        BeginPlay();
        board.mCurrentWave = 6;
        // Every mower counts 5 toward the cap.
        for (ZiroMower& mower : board.mZiroMowers)
            mower.mDead = true;
        board.RemoveDeadObjects();
        board.DropLoot(300, 300, c.mValue);
        EXPECT_EQ(CoinTypes(board), c.mCoins);
        EXPECT_EQ(board.mLootGiftDropped, !c.mCoins.empty());
    }
}

// No loot past 70 waves; a zombie of value 100 would otherwise always drop money.
TEST_F(ZombieAwardTest, NoLootPastSeventyWaves)
{
    for (int32_t waves : {70, 71})
    {
        SCOPED_TRACE(waves);
        Board& board = NewBoard(GAMEMODE_SURVIVAL_DAY_ENDLESS);
        BeginPlay();
        board.mWavesSpawned = waves;
        board.DropLoot(300, 300, 100);
        EXPECT_EQ(CoinTypes(board).size(), waves <= 70 ? 1u : 0u);
    }
}

// The first play of the adventure gives no loot before level 11; the head's loss drops nothing then.
TEST_F(ZombieAwardTest, EarlyLevelsOfTheFirstPlayDropNoLoot)
{
    Board& board = NewAdventureBoard(3, 0);
    BeginPlay();
    Zombie& zombie = Standing(board);
    AddZombie(board, ZOMBIE, 4);
    zombie.TakeDamage(200, 0);
    EXPECT_FALSE(zombie.mDroppedLoot);
    EXPECT_TRUE(CoinTypes(board).empty());
}
} // namespace
