/*
 * Checks what producing plants drop, when they drop it, and what holds them back: an ending level,
 * a bungee's grip, sleep, growth or a full coin pool. The usual pattern is to plant, empty the
 * coin pool, set mLaunchCountdown to 1 so that production falls due on the next update, and then
 * compare the live coins with the expected list. Where production is blocked, some tests also read
 * the countdown, which tells a drop that is put off from one that is lost.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "tests/game/units/shooter_fixture.h"

namespace
{
using TestSupport::ShooterFixture;

class PlantProduceTest : public ShooterFixture
{
protected:
    // The defaulted comparison lets a whole vector of these be checked at once, so the number of
    // coins and their order count as well as their kinds.
    struct Made
    {
        int32_t type;
        int32_t motion;
        bool operator==(const Made&) const = default;
    };

    static std::vector<Made> Coins(const Board& board)
    {
        std::vector<Made> coins;
        for (const Coin& coin : board.mCoins)
            coins.push_back({coin.mType, coin.mMotion});
        return coins;
    }
};

TEST_F(PlantProduceTest, ASunflowerGlowsUpAndDropsItsSunWhenItsCountdownRunsOut)
{
    Board& board = NightBoard();
    Plant& sunflower = AddPlant(board, 2, 2, SUNFLOWER);
    // Three updates are needed: the first leaves 2, where the glow is 98 and then loses one to
    // make 97, the second leaves 1 with no coin, and the third makes the sun.
    sunflower.mLaunchCountdown = 3;
    sunflower.Update();
    // The glow rises from 0 at countdown 100 to 100 at 0; the plant's own update then takes one off.
    EXPECT_EQ(sunflower.mFlashCountdown, 97);
    sunflower.Update();
    EXPECT_TRUE(Coins(board).empty());
    sunflower.Update();
    EXPECT_EQ(Coins(board), (std::vector<Made>{{COIN_SUN, COIN_MOTION_FROM_PLANT}}));
    EXPECT_EQ(CountSounds(SFX_THROW_B), 1);
    // The countdown restarts up to 150 short of 2500, so it lies between 2350 and 2500.
    EXPECT_GE(sunflower.mLaunchCountdown, 2500 - 150);
    EXPECT_LE(sunflower.mLaunchCountdown, 2500);
    const Coin& sun = *board.mCoins.begin();
    EXPECT_FLOAT_EQ(sun.mPosX, float(sunflower.mX));
}

TEST_F(PlantProduceTest, EachProducerDropsItsCoins)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        GameMode mode;
        std::vector<Made> coins;
    };
    const Case cases[] = {
        {"sunflower", SUNFLOWER, GAMEMODE_ADVENTURE, {{COIN_SUN, COIN_MOTION_FROM_PLANT}}},
        {"twin sunflower", TWIN_SUNFLOWER, GAMEMODE_ADVENTURE,
         {{COIN_SUN, COIN_MOTION_FROM_PLANT}, {COIN_SUN, COIN_MOTION_FROM_PLANT}}},
        {"small sun-shroom", SUN_SHROOM, GAMEMODE_ADVENTURE, {{COIN_SMALLSUN, COIN_MOTION_FROM_PLANT}}},
        {"sunflower on the big-time level", SUNFLOWER, GAMEMODE_BIG_TIME,
         {{COIN_SUN, COIN_MOTION_FROM_PLANT}, {COIN_SUN, COIN_MOTION_FROM_PLANT}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The adventure cases share the night board, while the big-time case needs a board made
        // for its own mode, because there the same sunflower gives two suns instead of one.
        Board& board = c.mode == GAMEMODE_ADVENTURE ? NightBoard() : NewBoard(c.mode);
        BeginPlay();
        board.mBackground = BACKGROUND_NIGHT;
        Plant& plant = AddPlant(board, 2, 2, c.seedType);
        // Emptying the pool after planting means that the list read below holds just what the one
        // update made.
        board.mCoins.FreeAll();
        plant.mLaunchCountdown = 1;
        plant.Update();
        EXPECT_EQ(Coins(board), c.coins);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlantProduceTest, AMarigoldDropsSilverOrNowAndThenGoldAndStopsAfterTheLastWave)
{
    Board& board = NightBoard();
    board.mNumWaves = 10;
    // Wave 3 of 10 keeps the marigold clear of its last-wave state during the sixty drops.
    board.mCurrentWave = 3;
    Plant& marigold = AddPlant(board, 2, 2, MARIGOLD);
    int gold = 0;
    for (int i = 0; i < 60; ++i)
    {
        board.mCoins.FreeAll();
        marigold.mLaunchCountdown = 1;
        marigold.Update();
        const std::vector<Made> coins = Coins(board);
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0].motion, COIN_MOTION_DROP);
        EXPECT_TRUE(coins[0].type == COIN_SILVER || coins[0].type == COIN_GOLD);
        gold += coins[0].type == COIN_GOLD ? 1 : 0;
    }
    // The kind is random, so the test sets a bound rather than a count: gold must stay under half
    // of the 60 drops.
    EXPECT_LT(gold, 30);
    // The last wave: one more long while of coins, then none.
    board.mCurrentWave = board.mNumWaves;
    board.mCoins.FreeAll();
    marigold.mLaunchCountdown = 1;
    marigold.Update();
    EXPECT_EQ(marigold.mState, PLANT_STATE_MARIGOLD_LAST_WAVE);
    EXPECT_EQ(Coins(board).size(), 1u);
    // Both countdowns run out on the same update. The pool must still be empty after it and after
    // one more, so a coin falling due just as the last-wave time ends is not dropped.
    marigold.mStateCountdown = 1;
    marigold.mLaunchCountdown = 1;
    board.mCoins.FreeAll();
    marigold.Update();
    marigold.Update();
    EXPECT_TRUE(Coins(board).empty());
}

TEST_F(PlantProduceTest, NoSunWhileTheLevelIsEnding)
{
    struct Case
    {
        const char* name;
        // Called once the sunflower stands and the pool is empty; each case changes one board
        // field, so that field alone has to stop the sun.
        std::function<void(Board&)> end;
    };
    const Case cases[] = {
        {"stage cleared", [](Board& board) { board.mStageCleared = true; }},
        {"level complete", [](Board& board) { board.mLevelComplete = true; }},
        {"level end countdown at 0", [](Board& board) { board.mLevelEndCountdown = 0; }},
        {"next stage counting down", [](Board& board) { board.mNextStageCountdown = 5; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = NightBoard();
        Plant& sunflower = AddPlant(board, 2, 2, SUNFLOWER);
        board.mCoins.FreeAll();
        c.end(board);
        sunflower.mLaunchCountdown = 1;
        sunflower.Update();
        EXPECT_TRUE(Coins(board).empty());
        // The countdown stands at 1 instead of restarting, so the sun is held back rather than
        // used up.
        EXPECT_EQ(sunflower.mLaunchCountdown, 1);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlantProduceTest, ASunflowerInABungeesGripMakesNoSun)
{
    Board& board = NightBoard();
    Plant& sunflower = AddPlant(board, 2, 2, SUNFLOWER);
    board.mCoins.FreeAll();
    // One sunflower serves both grip values, since a blocked update leaves no coin behind.
    for (int32_t grip : {1, 2})
    {
        SCOPED_TRACE(grip);
        sunflower.mBungeeState = grip;
        sunflower.mLaunchCountdown = 1;
        sunflower.Update();
        EXPECT_TRUE(Coins(board).empty());
        EXPECT_EQ(sunflower.mLaunchCountdown, 1);
    }
}

TEST_F(PlantProduceTest, ASleepingSunShroomMakesNoSun)
{
    Board& board = NewAdventureBoard(14, 1);
    // The day background must be set before planting, as the shroom is expected to be asleep as
    // soon as it is added.
    board.mBackground = BACKGROUND_DAY;
    BeginPlay();
    Plant& shroom = AddPlant(board, 2, 2, SUN_SHROOM);
    ASSERT_TRUE(shroom.mAsleep);
    board.mCoins.FreeAll();
    shroom.mLaunchCountdown = 1;
    shroom.Update();
    EXPECT_TRUE(Coins(board).empty());
}

TEST_F(PlantProduceTest, ASunShroomGrowsAndThenMakesFullSun)
{
    Board& board = NightBoard();
    Plant& shroom = AddPlant(board, 2, 2, SUN_SHROOM);
    ASSERT_EQ(shroom.mState, PLANT_STATE_SUN_SHROOM_SMALL);
    shroom.mStateCountdown = 1;
    // A countdown of 1000 keeps sun from falling due, so the update shows the growth alone.
    shroom.mLaunchCountdown = 1000;
    shroom.Update();
    EXPECT_EQ(shroom.mState, PLANT_STATE_SUN_SHROOM_GROWING);
    EXPECT_EQ(CountSounds(SFX_PLANTGROW), 1);
    const Reanimation* body = shroom.BodyReanim();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->CountVisibleFrames("anim_grow"));
    // Growing it makes nothing: its countdown stands.
    EXPECT_EQ(shroom.mLaunchCountdown, 1000);
    int updates = 0;
    // The cap of 200 updates ends the loop if growth never finishes; the assertion after it then
    // reports the wrong state.
    while (shroom.mState == PLANT_STATE_SUN_SHROOM_GROWING && updates++ < 200)
        shroom.Update();
    ASSERT_EQ(shroom.mState, PLANT_STATE_SUN_SHROOM_BIG);
    EXPECT_TRUE(body->CountVisibleFrames("anim_bigidle"));
    board.mCoins.FreeAll();
    shroom.mLaunchCountdown = 1;
    shroom.Update();
    EXPECT_EQ(Coins(board), (std::vector<Made>{{COIN_SUN, COIN_MOTION_FROM_PLANT}}));
}

TEST_F(PlantProduceTest, AFullCoinPoolSkipsTheSun)
{
    Board& board = NightBoard();
    Plant& sunflower = AddPlant(board, 2, 2, SUNFLOWER);
    // Takes slots until the pool has none left, so the sunflower's own request for a coin must
    // fail.
    while (board.mCoins.Alloc() != nullptr)
    {
    }
    const uint32_t full = board.mCoins.LiveCount();
    sunflower.mLaunchCountdown = 1;
    sunflower.Update();
    EXPECT_EQ(board.mCoins.LiveCount(), full);
    // The countdown restarts although no coin was made: the sun is skipped for this period, not
    // tried again on the next update.
    EXPECT_GT(sunflower.mLaunchCountdown, 2000);
}

} // namespace
