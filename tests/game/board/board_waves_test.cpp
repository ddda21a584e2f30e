#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/board/board.h"
#include "tests/game/board/board_play_fixture.h"

namespace
{

using TestSupport::BoardPlayFixture;

constexpr int32_t kFinalWaveReanim = 3;

class BoardWavesTest : public BoardPlayFixture
{
};

// The first level of a first play: once the tutorial is done the first wave comes 99 updates later,
// then the level's four small waves of plain zombies on its one row of grass, with no flag, and the
// last is announced as the final wave.
TEST_F(BoardWavesTest, FirstLevelSendsItsFourWavesOnTheSodAfterTheTutorial)
{
    Board& board = PlayAdventure(1);
    Tick();
    ASSERT_EQ(board.mTutorialState, TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER);
    // The tutorial holds the wave clock.
    const int32_t held = board.mZombieCountdown;
    Tick(50);
    EXPECT_EQ(board.mZombieCountdown, held);

    board.SetTutorialState(TUTORIAL_LEVEL_1_COMPLETED);
    EXPECT_EQ(TicksUntilWaveAfter(board, 0, 200), 99);
    ASSERT_EQ(board.mNumWaves, 4);
    const std::vector<size_t> sizes{1, 1, 1, 2};
    for (int32_t wave = 1; wave < 4; ++wave)
    {
        SCOPED_TRACE(wave);
        const int ticks = TicksUntilWaveAfter(board, wave, 3200);
        EXPECT_GE(ticks, 2500);
        EXPECT_LE(ticks, 3099);
    }
    for (int32_t wave = 0; wave < 4; ++wave)
    {
        SCOPED_TRACE(wave);
        const std::vector<int32_t> types = TypesOfWave(board, wave);
        EXPECT_EQ(types.size(), sizes[size_t(wave)]);
        for (int32_t type : types)
            EXPECT_EQ(type, ZOMBIE);
    }
    for (const Zombie& zombie : board.mZombies)
        EXPECT_EQ(zombie.mRow, 2);
    EXPECT_EQ(board.mFlagRaiseCountdown, 0);
    EXPECT_EQ(board.mHugeWaveCountdown, 0);
    EXPECT_EQ(CountSamples(kSiren), 0);
    EXPECT_EQ(CountReanimations(kFinalWaveReanim), 1);
    // Its sound follows 60 updates after the announcement, five before the wave.
    Tick(54);
    EXPECT_EQ(CountSamples(kFinalWave), 0);
    Tick();
    EXPECT_EQ(CountSamples(kFinalWave), 1);
    EXPECT_EQ(board.mCurrentWave, 4);
}

// A plain level: the first wave 1800 updates into play, each later one 2500 to 3099 after the one
// before while the zombies of the last wave stand unharmed.
TEST_F(BoardWavesTest, TheWaveClockWaitsEighteenHundredThenTwentyFiveHundredToThirtyOneHundred)
{
    Board& board = PlayAdventure(3, 1);
    EXPECT_EQ(TicksUntilWaveAfter(board, 0, 2000), 1800);
    EXPECT_EQ(CountSamples(kAwooga), 1);
    for (int32_t wave = 1; wave < 6; ++wave)
    {
        SCOPED_TRACE(wave);
        const int ticks = TicksUntilWaveAfter(board, wave, 3200);
        EXPECT_GE(ticks, 2500);
        EXPECT_LE(ticks, 3099);
        EXPECT_EQ(board.mZombieCountdown, board.mZombieCountdownStart);
        EXPECT_GT(board.mWaveHealthThreshold, 0);
    }
}

// A replay of level 9 has flag waves 9, 19 and 29: five updates before each the huge-wave warning
// shows, its sound plays 25 updates in, and the siren and the wave come 750 updates after it began.
TEST_F(BoardWavesTest, FlagWavesOfALevelReplayComeAfterTheHugeWaveWarning)
{
    for (int32_t flagWave : {9, 19, 29})
    {
        SCOPED_TRACE(flagWave);
        Board& board = PlayAdventure(9, 1);
        ASSERT_EQ(board.mNumWaves, 30);
        board.mCurrentWave = flagWave;
        board.mZombieCountdown = 6;
        app.samples.clear();
        Tick();
        EXPECT_EQ(board.mAdviceShown, 41);
        EXPECT_EQ(board.mHugeWaveCountdown, 750);
        Tick(24);
        EXPECT_EQ(CountSamples(kHugeWave), 0);
        Tick();
        EXPECT_EQ(CountSamples(kHugeWave), 1);
        Tick(724);
        EXPECT_EQ(board.mCurrentWave, flagWave);
        EXPECT_EQ(CountSamples(kSiren), 0);
        Tick();
        EXPECT_EQ(CountSamples(kSiren), 1);
        EXPECT_EQ(board.mCurrentWave, flagWave + 1);
        EXPECT_EQ(board.mAdviceShown, -1);
        // Raised to 100 with the wave, and lowered by the meter in the same update.
        EXPECT_EQ(board.mFlagRaiseCountdown, 99);
        const std::vector<int32_t> types = TypesOfWave(board, flagWave);
        EXPECT_EQ(std::count(types.begin(), types.end(), FLAG_ZOMBIE), 1);
        // The last flag wave is the final one: announced, and nothing follows it.
        EXPECT_EQ(CountReanimations(kFinalWaveReanim), flagWave == 29 ? 1 : 0);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Once 400 updates of a countdown have passed, the next wave comes early as soon as the last wave
// has lost enough health: the countdown drops to 200.
TEST_F(BoardWavesTest, AWaveBroughtDownToItsThresholdBringsTheNextEarly)
{
    Board& board = PlayAdventure(3, 1);
    board.mZombieCountdown = 1;
    Tick();
    ASSERT_EQ(board.mCurrentWave, 1);
    const int32_t start = board.mZombieCountdownStart;
    ASSERT_GT(start, 2000);
    const int32_t health = board.TotalZombiesHealthInWave(0);
    ASSERT_GT(health, 0);
    EXPECT_EQ(board.mWaveHealth, health);
    EXPECT_GE(board.mWaveHealthThreshold, health / 2);
    EXPECT_LE(board.mWaveHealthThreshold, health * 65 / 100);

    // Every zombie of the wave loses what it had above the threshold's share.
    for (Zombie& zombie : board.mZombies)
    {
        zombie.mHelmHealth = 0;
        zombie.mShieldHealth = 0;
        zombie.mBodyHealth = 1;
    }
    ASSERT_LE(board.TotalZombiesHealthInWave(0), board.mWaveHealthThreshold);
    Tick(400);
    EXPECT_EQ(board.mZombieCountdown, start - 400);
    Tick();
    EXPECT_EQ(board.mZombieCountdown, 200);
}

// The progress meter of a level with one wave, and a countdown that starts at 0, move without a
// division by zero.
TEST_F(BoardWavesTest, TheMeterOfOneWaveAndAZeroCountdownStaysInRange)
{
    for (bool flags : {false, true})
    {
        SCOPED_TRACE(flags);
        Board& board = PlayAdventure(flags ? 3 : 1, flags ? 1 : 0);
        board.mNumWaves = 1;
        board.mCurrentWave = 1;
        board.mZombieCountdownStart = 0;
        board.mZombieCountdown = 0;
        board.mPlayTicks = 19;
        board.UpdateProgressMeter();
        EXPECT_GE(board.mProgressMeter, 0);
        EXPECT_LE(board.mProgressMeter, 150);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
