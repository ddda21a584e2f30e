#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/services/game_button.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardPlayFixture;

class BoardUpdateTest : public BoardPlayFixture
{
protected:
    // The updates between one fallen sun and the next, for the first count suns of the level.
    std::vector<int> SunGaps(Board& board, int count)
    {
        std::vector<int> gaps;
        int since = 0;
        int32_t fallen = board.mSunsFallen;
        while (int(gaps.size()) < count && since < 5000)
        {
            Tick();
            ++since;
            if (board.mSunsFallen != fallen)
            {
                fallen = board.mSunsFallen;
                gaps.push_back(since);
                since = 0;
            }
        }
        return gaps;
    }
};

// The sky drops the first sun 425 to 700 updates into play, the next ones 435 to 709 apart, and the
// gap grows by 10 a sun: the eleventh comes 525 to 799 after the tenth.
TEST_F(BoardUpdateTest, SunFallsFromTheSkyAtGrowingGaps)
{
    Board& board = PlayAdventure(3, 1);
    // No wave comes: walking zombies would reach the house and end play before the eleventh sun.
    board.mZombieCountdown = 1000000;
    const std::vector<int> gaps = SunGaps(board, 11);
    ASSERT_EQ(gaps.size(), 11u);
    EXPECT_GE(gaps[0], 425);
    EXPECT_LE(gaps[0], 700);
    for (size_t i = 1; i < gaps.size(); ++i)
    {
        SCOPED_TRACE(i);
        const int least = 435 + 10 * int(i - 1);
        EXPECT_GE(gaps[i], least);
        EXPECT_LE(gaps[i], least + 274);
    }
    EXPECT_GE(gaps[10], 525);
    EXPECT_LE(gaps[10], 799);
}

// A sun from the sky makes five draws from the game's generator, in this order: the next countdown,
// x, the coin's potted plant (facing, then waterings) and the line it lands on. The draws are
// repeated from a copy of the generator taken just before the update that drops the sun.
TEST_F(BoardUpdateTest, SkySunDrawsCountdownXPottedPlantAndGroundInThisOrder)
{
    Board& board = PlayAdventure(3, 1);
    board.mZombieCountdown = kHeldUpdates;
    board.mSunsFallen = 4;
    board.mSunCountdown = 1;
    for (const Coin& coin : board.mCoins)
        ASSERT_TRUE(coin.mDead);
    SeedRandom(97531);
    Tavo::MersenneTwister copy = gRandom;
    const int32_t countdownDraw = int32_t(copy.NextRange(275));
    const int32_t xDraw = int32_t(copy.NextRange(550));
    const int32_t facing = int32_t(copy.NextRange(2));
    const int32_t waterings = int32_t(copy.NextRange(3)) + 3;
    const int32_t groundDraw = int32_t(copy.NextRange(250));
    {
        // The seed tells the orders apart: with the potted plant's draws first, the countdown and x
        // would come out otherwise.
        Tavo::MersenneTwister other = gRandom;
        other.NextRange(2);
        other.NextRange(3);
        const int32_t otherCountdown = int32_t(other.NextRange(275));
        const int32_t otherX = int32_t(other.NextRange(550));
        EXPECT_TRUE(otherCountdown != countdownDraw || otherX != xDraw);
    }
    Tick();
    ASSERT_EQ(board.mSunsFallen, 5);
    // The countdown is counted down again in the updates that follow, not in this one.
    EXPECT_EQ(board.mSunCountdown, 435 + 10 * 4 + countdownDraw);
    const Coin* sun = nullptr;
    for (const Coin& coin : board.mCoins)
    {
        if (!coin.mDead)
        {
            ASSERT_EQ(sun, nullptr);
            sun = &coin;
        }
    }
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->mType, COIN_SUN);
    EXPECT_EQ(sun->mMotion, COIN_MOTION_FROM_SKY);
    EXPECT_EQ(int32_t(sun->mPosX), 100 + xDraw);
    EXPECT_EQ(sun->mPottedPlant.mFacing, facing);
    EXPECT_EQ(sun->mPottedPlant.mFeedingsPerGrow, waterings);
    EXPECT_EQ(sun->mGroundY, 300 + groundDraw);
}

// No sun falls at night, nor while the first tutorial waits for its first plant.
TEST_F(BoardUpdateTest, NoSunAtNightNorInTheFirstTutorialWithoutAPlant)
{
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t finished;
        bool plant;
        bool falls;
    };
    const Case cases[] = {
        {"night", 12, 1, false, false},
        {"first tutorial, nothing planted", 1, 0, false, false},
        {"first tutorial, a plant stands", 1, 0, true, true},
        {"day", 3, 1, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayAdventure(c.level, c.finished);
        if (c.plant)
            board.mPlants.Alloc()->mSeedType = PEASHOOTER;
        board.mSunCountdown = 50;
        Tick(60);
        EXPECT_EQ(board.mSunsFallen, c.falls ? 1 : 0);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The records that died in one update go back to their pools at the start of the next.
TEST_F(BoardUpdateTest, DeadRecordsAreFreedBeforeTheNextUpdate)
{
    Board& board = PlayAdventure(3, 1);
    Zombie* zombie = board.AddZombieInRow(ZOMBIE, 1, 0);
    ASSERT_NE(zombie, nullptr);
    GridItem* item = board.mGridItems.Alloc();
    board.mPlants.Alloc()->mDead = true;
    const uint32_t zombies = board.mZombies.LiveCount();
    zombie->mDead = true;
    item->mDead = true;
    Tick();
    EXPECT_EQ(board.mZombies.LiveCount(), zombies - 1);
    EXPECT_EQ(board.mPlants.LiveCount(), 0u);
    EXPECT_EQ(board.mGridItems.LiveCount(), 0u);
}

// Ice melts away: the row's sparkle follows the ice and fades, and at the end the row has no ice.
TEST_F(BoardUpdateTest, IceTrailsMeltAndLeaveTheRowClear)
{
    Board& board = PlayAdventure(26, 1);
    board.mIceX[3] = 400;
    board.mIceCountdown[3] = 3;
    EXPECT_TRUE(board.HasIceTrail());
    Tick();
    EXPECT_NE(board.mIceSparkleId[3], 0u);
    Tick(2);
    EXPECT_EQ(board.mIceCountdown[3], 0);
    EXPECT_EQ(board.mIceX[3], 800);
    EXPECT_FALSE(board.HasIceTrail());
}

// Zombies at the house end the level: the board is lost, the one that got in is placed at the
// door, and the zombies that had got past the left edge go without loot.
TEST_F(BoardUpdateTest, ZombiesReachingTheHouseEndTheLevel)
{
    Board& board = PlayAdventure(3, 1);
    Zombie* intruder = board.AddZombieInRow(ZOMBIE, 2, 0);
    Zombie* past = board.AddZombieInRow(ZOMBIE, 3, 0);
    Zombie* far = board.AddZombieInRow(ZOMBIE, 4, 0);
    ASSERT_TRUE(intruder != nullptr && past != nullptr && far != nullptr);
    past->mX = -200;
    past->mHitRect.x = 0;
    far->mX = 600;
    board.ZombiesWon(intruder);
    EXPECT_EQ(app.mGameScene.load(), SCENE_ZOMBIES_WON);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
    EXPECT_EQ(intruder->mFromWave, kZombieFromWaveHouse);
    EXPECT_EQ(intruder->mPosY, 290.0f);
    EXPECT_EQ(intruder->mRenderOrder, 323000);
    EXPECT_TRUE(past->mDead);
    EXPECT_FALSE(far->mDead);
    EXPECT_TRUE(board.mMenuButton->mHidden);
    EXPECT_EQ(CountSamples(kLoseMusic), 1);
    // A second call changes nothing.
    board.ZombiesWon(far);
    EXPECT_EQ(CountSamples(kLoseMusic), 1);
}

// The same seed and the same updates give the same board, in every build: a day level replay
// played 6000 updates with its waves coming in.
class BoardPlayHashTest : public BoardPlayFixture
{
protected:
    uint64_t Run()
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
        // The zombies reach the house within the run; the lost level must not follow the next run
        // into its new board.
        app.mBoardResult = BOARDRESULT_NONE;
        SeedRandom(kSeed);
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        Board& board = PlayAdventure(6, 1);
        Tick(6000);
        // The first wave's zombies come in and, the mowers spent, one reaches the house.
        EXPECT_GE(board.mCurrentWave, 1);
        EXPECT_EQ(app.mGameScene, SCENE_ZOMBIES_WON);
        return StateHash();
    }
};

TEST_F(BoardPlayHashTest, SixThousandUpdatesGiveTheRecordedHashTwice)
{
    constexpr uint64_t kRecorded = 0x34955564459ad411ull;
    const uint64_t first = Run();
    EXPECT_EQ(Run(), first);
    EXPECT_EQ(first, kRecorded) << std::hex << first;
}

} // namespace
