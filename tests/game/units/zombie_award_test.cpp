#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board_records.h"
#include "game/board/zen_garden.h"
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

    // The coins the call added to the board, in pool order.
    template <typename Call>
    static std::vector<const Coin*> CoinsAddedBy(Board& board, Call call)
    {
        std::vector<uint32_t> before;
        for (const Coin& coin : board.mCoins)
            before.push_back(board.mCoins.IdOf(&coin));
        call();
        std::vector<const Coin*> added;
        for (const Coin& coin : board.mCoins)
        {
            if (!coin.mDead && std::find(before.begin(), before.end(), board.mCoins.IdOf(&coin)) == before.end())
                added.push_back(&coin);
        }
        return added;
    }

    static std::vector<int32_t> TypesOf(const std::vector<const Coin*>& coins)
    {
        std::vector<int32_t> types;
        for (const Coin* coin : coins)
            types.push_back(coin->mType);
        return types;
    }

    // Seeds the generator so that the drop's roll out of 30000 lands in lo .. hi - 1; the roll.
    static int32_t SeedLootRoll(int32_t lo, int32_t hi)
    {
        for (uint32_t seed = 1; seed < 200000; ++seed)
        {
            Tavo::MersenneTwister peek(seed);
            const int32_t roll = int32_t(peek.NextRange(30000));
            if (roll >= lo && roll < hi)
            {
                SeedRandom(seed);
                return roll;
            }
        }
        ADD_FAILURE() << "no seed rolls " << lo << " .. " << hi - 1;
        return -1;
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

// Once the level is on its way out, by any of its four signs, a zombie that loses its head drops
// nothing and dies at once, and the last one ends nothing more.
TEST_F(ZombieAwardTest, AnEndingLevelTakesNoLootAndGivesNoSecondAward)
{
    struct Case
    {
        const char* mName;
        bool mEnding;
        void (*mSet)(Board&);
    };
    const Case cases[] = {
        {"playing", false, [](Board&) {}},
        {"stage cleared", true, [](Board& b) { b.mStageCleared = true; }},
        {"level complete", true, [](Board& b) { b.mLevelComplete = true; }},
        {"level end countdown at 0", true, [](Board& b) { b.mLevelEndCountdown = 0; }},
        {"next stage coming", true, [](Board& b) { b.mNextStageCountdown = 1; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const bool playing = !c.mEnding;
        Board& board = LastWave(3, 1);
        Zombie& headless = Standing(board, ZOMBIE, 1);
        Zombie& last = Standing(board, ZOMBIE, 3);
        c.mSet(board);
        headless.TakeDamage(200, 0);
        EXPECT_FALSE(headless.mHasHead);
        EXPECT_EQ(headless.mDroppedLoot, playing);
        EXPECT_EQ(headless.mPhase, playing ? PHASE_NORMAL : PHASE_DYING);
        const size_t loot = CoinTypes(board).size();
        last.TakeDamage(1000, 0);
        EXPECT_EQ(last.mDroppedLoot, playing);
        EXPECT_EQ(CoinTypes(board).size(), loot + (playing ? 1u : 0u));
        EXPECT_EQ(app.mBoardResult == BOARDRESULT_WON, playing);
        app.mBoardResult = BOARDRESULT_NONE;
    }
}

// The bands of a drop, with the roll held at 1000 (the first play of level 11 from wave 6 on) and
// the zombie's value moving the bands over it: chocolate below 36 per value point while the snail
// is owned and fewer than ten chocolates were found, then 14 points of diamonds (with bought seed
// slots) or gold, 250 of gold, 2500 of silver.
TEST_F(ZombieAwardTest, TheDropsBandsScaleWithTheZombiesValue)
{
    constexpr int kSnail = 20;
    constexpr int kSlots = 21;
    constexpr int kChocolate = 26;
    struct Case
    {
        int32_t mValue;
        int32_t mSnail;
        int32_t mChocolates;
        int32_t mSlots;
        int32_t mCoin;
    };
    const Case cases[] = {
        {28, 1, 0, 0, COIN_CHOCOLATE},    {28, 1, 1009, 0, COIN_CHOCOLATE}, {28, 1, 1010, 0, COIN_GOLD},
        {27, 1, 0, 0, COIN_GOLD},         {27, 1, 0, 3, COIN_DIAMOND},      {28, 0, 0, 0, COIN_GOLD},
        {72, 0, 0, 0, COIN_GOLD},         {72, 0, 0, 3, COIN_DIAMOND},      {71, 0, 0, 3, COIN_GOLD},
        {5, 0, 0, 0, COIN_GOLD},          {4, 0, 0, 3, COIN_SILVER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "value " << c.mValue << " snail " << c.mSnail << " chocolates "
                                        << c.mChocolates << " slots " << c.mSlots);
        profile->mMoney = 0;
        profile->mPurchases[kSnail] = c.mSnail;
        profile->mPurchases[kChocolate] = c.mChocolates;
        profile->mPurchases[kSlots] = c.mSlots;
        Board& board = NewAdventureBoard(11, 0);
        BeginPlay();
        board.mCurrentWave = 6;
        board.DropLoot(300, 300, c.mValue);
        EXPECT_EQ(CoinTypes(board), std::vector<int32_t>{c.mCoin});
    }
}

// Without a player: the award is the one of a first play, no chocolate drops (no snail is owned),
// and level 11's money cap counts money 0 with the mowers and the coins being collected.
TEST_F(ZombieAwardTest, WithoutAPlayerLootIsAsOnAFirstPlay)
{
    struct AwardCase
    {
        int32_t mLevel;
        int32_t mCoin;
    };
    for (const AwardCase& c : {AwardCase{4, COIN_SHOVEL}, AwardCase{9, COIN_NOTE}, AwardCase{12, COIN_AWARD_SEED_PACKET}})
    {
        SCOPED_TRACE(c.mLevel);
        Board& board = LastWave(c.mLevel, 1);
        app.mProfile = nullptr;
        Standing(board).TakeDamage(1000, 0);
        EXPECT_EQ(CoinTypes(board).back(), c.mCoin);
        app.mProfile = profile;
    }

    struct LootCase
    {
        const char* mName;
        int32_t mValue;
        int32_t mCollectedGold;
        std::vector<int32_t> mCoins;
    };
    const LootCase loot[] = {
        {"silver", 1, 0, {COIN_SILVER}},
        {"gold, not chocolate", 28, 0, {COIN_GOLD}},
        {"under the cap", 1, 14, {COIN_SILVER}},
        {"at the cap", 1, 15, {}},
    };
    for (const LootCase& c : loot)
    {
        SCOPED_TRACE(c.mName);
        profile->mPurchases[20] = 1;
        Board& board = NewAdventureBoard(11, 0);
        BeginPlay();
        app.mProfile = nullptr;
        board.mCurrentWave = 6;
        // No mower stands yet: the cap of 75 counts the money being collected.
        ASSERT_EQ(board.mZiroMowers.LiveCount(), 0u);
        for (int32_t i = 0; i < c.mCollectedGold; ++i)
        {
            Coin* gold = board.AddCoin(100, 100, COIN_GOLD, COIN_MOTION_DROP);
            ASSERT_NE(gold, nullptr);
            gold->mCollected = true;
        }
        const size_t before = CoinTypes(board).size();
        board.DropLoot(300, 300, c.mValue);
        std::vector<int32_t> added = CoinTypes(board);
        added.erase(added.begin(), added.begin() + std::ptrdiff_t(before));
        EXPECT_EQ(added, c.mCoins);
        app.mProfile = profile;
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

// The presents that open the mini-game and puzzle pages: the first play-through only, on level 22
// (mini-games) and 36 (puzzles) once wave 5 has passed, while the page is locked and no such present
// still lies on the board. One takes the place of any other loot and lands where the zombie died.
TEST_F(ZombieAwardTest, PagePresentsDropOnLevelsTwentyTwoAndThirtySix)
{
    struct Case
    {
        const char* mName;
        int32_t mLevel;
        int32_t mWave;
        int32_t mFinished;
        bool mUnlocked;
        int32_t mLying;
        int32_t mPresent;
    };
    const Case cases[] = {
        {"mini-games after wave 5", 22, 6, 0, false, 0, COIN_PRESENT_MINIGAMES},
        {"mini-games at wave 5", 22, 5, 0, false, 0, 0},
        {"mini-games on a replay", 22, 6, 1, false, 0, 0},
        {"mini-games unlocked already", 22, 6, 0, true, 0, 0},
        {"mini-games present still lying", 22, 6, 0, false, COIN_PRESENT_MINIGAMES, 0},
        {"puzzles after wave 5", 36, 9, 0, false, 0, COIN_PRESENT_PUZZLE},
        {"puzzles with the other present lying", 36, 6, 0, false, COIN_PRESENT_MINIGAMES, COIN_PRESENT_PUZZLE},
        {"puzzle present still lying", 36, 6, 0, false, COIN_PRESENT_PUZZLE, 0},
        {"another level", 23, 6, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        profile->mMiniGamesUnlocked = c.mUnlocked ? 1 : 0;
        profile->mPuzzlesUnlocked = c.mUnlocked ? 1 : 0;
        Board& board = NewAdventureBoard(c.mLevel, c.mFinished);
        BeginPlay();
        board.mCurrentWave = c.mWave;
        if (c.mLying != 0)
        {
            ASSERT_NE(board.AddCoin(100, 100, c.mLying, COIN_MOTION_DROP), nullptr);
        }
        app.sounds.clear();
        const std::vector<const Coin*> added = CoinsAddedBy(board, [&] { board.DropLoot(300, 320, 1); });
        const std::vector<int32_t> types = TypesOf(added);
        if (c.mPresent == 0)
        {
            for (int32_t present : {COIN_PRESENT_MINIGAMES, COIN_PRESENT_PUZZLE})
                EXPECT_EQ(std::count(types.begin(), types.end(), present), 0);
            EXPECT_EQ(std::count(app.sounds.begin(), app.sounds.end(), SFX_DIAMOND), 0);
            continue;
        }
        ASSERT_EQ(types, std::vector<int32_t>{c.mPresent});
        EXPECT_EQ(added[0]->mPosX, 300.0f);
        EXPECT_EQ(added[0]->mMotion, COIN_MOTION_DROP);
        // The present's own chime follows; the thrown-loot sound does not play.
        EXPECT_EQ(app.sounds, (std::vector<int32_t>{SFX_DIAMOND, SFX_CHIME}));
    }
}

// Whack-a-zombie levels turn part of the money band into three suns, the band reaching further the
// less sun the player holds: up to 2800, 3100, 3700 or 5000 rolls per value point above 500, 350 and
// 200 sun and at or below 200. The suns are decided before the cut at 70 waves.
TEST_F(ZombieAwardTest, WhackAZombieSunBandsWidenAsTheSunRunsLow)
{
    struct Case
    {
        GameMode mMode;
        int32_t mSun;
        int32_t mValue;
        int32_t mRollLo;
        int32_t mRollHi;
        bool mSuns;
        int32_t mWavesSpawned = 0;
    };
    const Case cases[] = {
        {GAMEMODE_WHACK_A_ZOMBIE, 501, 1, 2500, 2501, true},
        {GAMEMODE_WHACK_A_ZOMBIE, 501, 1, 2800, 2801, true},
        {GAMEMODE_WHACK_A_ZOMBIE, 501, 1, 2801, 3101, false},
        {GAMEMODE_WHACK_A_ZOMBIE, 500, 1, 2801, 3101, true},
        {GAMEMODE_WHACK_A_ZOMBIE, 351, 1, 3101, 3701, false},
        {GAMEMODE_WHACK_A_ZOMBIE, 350, 1, 3101, 3701, true},
        {GAMEMODE_WHACK_A_ZOMBIE, 201, 1, 3701, 5001, false},
        {GAMEMODE_WHACK_A_ZOMBIE, 200, 1, 3701, 5001, true},
        {GAMEMODE_WHACK_A_ZOMBIE, 0, 1, 5001, 30000, false},
        {GAMEMODE_WHACK_A_ZOMBIE, 0, 1, 0, 2500, false},
        {GAMEMODE_WHACK_A_ZOMBIE, 501, 2, 5000, 5601, true},
        {GAMEMODE_WHACK_A_ZOMBIE, 501, 2, 4000, 5000, false},
        {GAMEMODE_WHACK_A_ZOMBIE, 501, 1, 2500, 2801, true, 71},
        {GAMEMODE_ADVENTURE, 200, 1, 3701, 5001, true},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 200, 1, 2500, 5001, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mMode << " sun " << c.mSun << " value " << c.mValue
                                        << " rolls " << c.mRollLo << " .. " << c.mRollHi - 1 << " waves "
                                        << c.mWavesSpawned);
        Board& board = c.mMode == GAMEMODE_ADVENTURE ? NewAdventureBoard(15, 1) : NewBoard(c.mMode);
        BeginPlay();
        board.mSun = c.mSun;
        board.mWavesSpawned = c.mWavesSpawned;
        app.sounds.clear();
        SeedLootRoll(c.mRollLo, c.mRollHi);
        const std::vector<const Coin*> added = CoinsAddedBy(board, [&] { board.DropLoot(300, 320, c.mValue); });
        std::vector<float> sunX;
        for (const Coin* coin : added)
        {
            if (coin->mType == COIN_SUN)
                sunX.push_back(coin->mPosX);
        }
        if (!c.mSuns)
        {
            EXPECT_TRUE(sunX.empty());
            continue;
        }
        EXPECT_EQ(TypesOf(added), (std::vector<int32_t>{COIN_SUN, COIN_SUN, COIN_SUN}));
        EXPECT_EQ(sunX, (std::vector<float>{280.0f, 260.0f, 240.0f}));
        EXPECT_EQ(app.sounds, std::vector<int32_t>{SFX_THROW_B});
    }
}

// The plant present's weight in the roll: none before the adventure was finished or while the garden
// is full (outside the garden only the stored plants count), 3 per value point in the endless
// survival modes, 24 in the adventure and 12 elsewhere, where the column mode rolls five times as far.
// A roll just inside the band gives the present, one value point less the gold above it.
TEST_F(ZombieAwardTest, ThePlantPresentsWeightFollowsTheModeAndTheGarden)
{
    enum Garden
    {
        kNoGarden,
        kRoom,
        kFull,
        kOneSpotAndAPresentLying,
    };
    struct Case
    {
        const char* mName;
        GameMode mMode;
        int32_t mFinished;
        Garden mGarden;
        int32_t mWeight;
        int32_t mRollScale = 1;
    };
    const Case cases[] = {
        {"adventure", GAMEMODE_ADVENTURE, 1, kRoom, 24},
        {"adventure, first play", GAMEMODE_ADVENTURE, 0, kRoom, 0},
        {"adventure, full garden", GAMEMODE_ADVENTURE, 1, kFull, 0},
        {"adventure, no garden yet", GAMEMODE_ADVENTURE, 1, kNoGarden, 0},
        {"adventure, a present lying", GAMEMODE_ADVENTURE, 1, kOneSpotAndAPresentLying, 24},
        {"endless survival", GAMEMODE_SURVIVAL_DAY_ENDLESS, 1, kRoom, 3},
        {"survival", GAMEMODE_SURVIVAL_DAY_NORMAL, 1, kRoom, 12},
        {"survival, not finished", GAMEMODE_SURVIVAL_DAY_NORMAL, 0, kRoom, 0},
        {"column mode", GAMEMODE_COLUMN_AS_YOU_SEE_EM, 1, kRoom, 12, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        profile->mNumPottedPlants = 0;
        const int32_t stored = c.mGarden == kFull ? ZenGarden::kMainSpots
                               : c.mGarden == kOneSpotAndAPresentLying ? ZenGarden::kMainSpots - 1
                                                                       : 3;
        for (int32_t i = 0; i < stored; ++i)
        {
            PottedPlant& plant = profile->mPottedPlants[profile->mNumPottedPlants++];
            plant = {};
            plant.mWhichZenGarden = GARDEN_MAIN;
            plant.mX = i % ZenGarden::kMainColumns;
            plant.mY = i / ZenGarden::kMainColumns;
        }
        if (c.mGarden == kNoGarden)
            app.mZenGarden.reset();
        else
            app.mZenGarden = std::make_unique<ZenGarden>(app.GetBoardHost());
        SetProgress(12, c.mFinished);
        Board& board = c.mMode == GAMEMODE_ADVENTURE ? NewAdventureBoard(12, c.mFinished) : NewBoard(c.mMode);
        BeginPlay();
        if (c.mGarden == kOneSpotAndAPresentLying)
        {
            ASSERT_NE(board.AddCoin(100, 100, COIN_PRESENT_PLANT, COIN_MOTION_DROP), nullptr);
        }

        const int32_t roll = SeedLootRoll(3000, 6000);
        const int32_t e = roll * c.mRollScale;
        if (c.mWeight == 0)
        {
            // A zombie worth 30000 would take any present band there is.
            const std::vector<const Coin*> added = CoinsAddedBy(board, [&] { board.DropLoot(300, 320, 30000); });
            EXPECT_EQ(TypesOf(added), std::vector<int32_t>{COIN_GOLD});
            continue;
        }
        const int32_t inside = e / c.mWeight + 1;
        std::vector<const Coin*> added = CoinsAddedBy(board, [&] { board.DropLoot(300, 320, inside); });
        EXPECT_EQ(TypesOf(added), std::vector<int32_t>{COIN_PRESENT_PLANT}) << "value " << inside;
        SeedLootRoll(roll, roll + 1);
        added = CoinsAddedBy(board, [&] { board.DropLoot(300, 320, inside - 1); });
        EXPECT_EQ(TypesOf(added), std::vector<int32_t>{COIN_GOLD}) << "value " << inside - 1;
    }
    profile->mNumPottedPlants = 0;
}
} // namespace
