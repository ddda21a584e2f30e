/*
 * Checks how the intro fills the street with waiting zombies from the level's wave lists. Each
 * test builds a board whose waves are overwritten with known entries, calls PlaceStreetZombies,
 * and reads the result back from the board's zombie pool by the street marker in mFromWave. The
 * tests cover how many of each kind appear, where they stand and in what order they draw, and the
 * limits: a repeated call, a full zombie pool and more spots asked for than exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/board/board.h"
#include "game/board/cut_scene.h"
#include "tests/game/board/cut_scene_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::CutSceneFixture;

class CutSceneStreetTest : public CutSceneFixture
{
protected:
    // A board in its intro whose waves hold exactly the given entries (wave by wave), with no
    // street placed yet.
    Board& BoardWithWaves(GameMode mode, int32_t level, const std::vector<std::vector<int32_t>>& waves)
    {
        // A level above 0 decides the board and the mode is then ignored, so a test of another
        // mode passes level 0.
        Board& board = level > 0 ? NewAdventureBoard(level) : NewBoard(mode);
        // Entries the new board already holds would mix with the test's own and change the shares,
        // so all slots are emptied first.
        for (auto& wave : board.mWaves)
            std::fill(std::begin(wave), std::end(wave), int32_t(ZOMBIE_INVALID));
        board.mNumWaves = int32_t(waves.size());
        for (size_t w = 0; w < waves.size(); ++w)
        {
            for (size_t i = 0; i < waves[w].size(); ++i)
                board.mWaves[w][i] = waves[w][i];
        }
        return board;
    }

    static std::vector<int32_t> Many(int32_t type, int count) { return std::vector<int32_t>(size_t(count), type); }

    // Kinds with no street zombie get no key, so comparing the whole map also fails on a kind that
    // was not expected.
    std::map<int32_t, int> StreetCounts(const Board& board) const
    {
        std::map<int32_t, int> counts;
        for (const Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && zombie.mFromWave == kZombieFromWaveStreet)
                ++counts[zombie.mZombieType];
        }
        return counts;
    }

    // The pointers lead into the board's own zombie pool, so they must not be used after
    // KillBoard.
    std::vector<const Zombie*> StreetZombiesOf(const Board& board, int32_t type) const
    {
        std::vector<const Zombie*> found;
        for (const Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && zombie.mFromWave == kZombieFromWaveStreet && zombie.mZombieType == type)
                found.push_back(&zombie);
        }
        return found;
    }
};

TEST_F(CutSceneStreetTest, SharesFollowTheWaves)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<int32_t>> waves;
        std::map<int32_t, int> expected;
    };
    // A kind's share is capacity times its entries over all counted entries, rounded down. With 30
    // and 10 entries at capacity 10 that is 7.5 and 2.5, giving 7 and 2, so the street may hold
    // fewer than its capacity. One entry in 40 gives 0.25 but is raised to 1.
    const std::vector<Case> cases = {
        {"30:10 at capacity 10", {Many(ZOMBIE, 10), Many(ZOMBIE, 10), Many(ZOMBIE, 10), Many(CONEHEAD_ZOMBIE, 10)},
         {{ZOMBIE, 7}, {CONEHEAD_ZOMBIE, 2}}},
        {"a kind met once still shows", {Many(ZOMBIE, 39), {NEWSPAPER_ZOMBIE}}, {{ZOMBIE, 9}, {NEWSPAPER_ZOMBIE, 1}}},
        {"flags are not counted", {{FLAG_ZOMBIE, ZOMBIE, ZOMBIE}}, {{ZOMBIE, 2}}},
        {"few zombies show as they are", {{ZOMBIE, CONEHEAD_ZOMBIE}}, {{ZOMBIE, 1}, {CONEHEAD_ZOMBIE, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = BoardWithWaves(GAMEMODE_ADVENTURE, 6, c.waves);
        board.mCutScene->PlaceStreetZombies();
        EXPECT_EQ(StreetCounts(board), c.expected);
        app.KillBoard();
    }
}

TEST_F(CutSceneStreetTest, PoolLevelShowsADuckyEvenWithNoCountedEntry)
{
    Board& board = BoardWithWaves(GAMEMODE_ADVENTURE, 26, {{FLAG_ZOMBIE}});
    ASSERT_EQ(board.mBackground, BACKGROUND_POOL);
    board.mCutScene->PlaceStreetZombies();
    EXPECT_EQ(StreetCounts(board), (std::map<int32_t, int>{{DUCKY_TUBE_ZOMBIE, 1}}));
}

TEST_F(CutSceneStreetTest, EachSpotPlacesItsZombieInTheSpotsRow)
{
    Board& board = BoardWithWaves(GAMEMODE_ADVENTURE, 6, {Many(ZOMBIE, 10)});
    board.mCutScene->PlaceStreetZombies();
    const std::vector<const Zombie*> zombies = StreetZombiesOf(board, ZOMBIE);
    ASSERT_EQ(zombies.size(), 10u);
    for (const Zombie* zombie : zombies)
    {
        // The jitter adds less than 15 to each coordinate of the spot's corner.
        const int spotX = int(zombie->mPosX - 830.0f) / 56;
        // Odd columns stand 30 lower, which must come off before dividing by the row height. In
        // column 1 a zombie at y 290 gives (290 - 100) / 90, row 2; the jitter is far below 90 and
        // cannot tip it into the next row.
        const float top = 70.0f + (spotX % 2 == 1 ? 30.0f : 0.0f);
        const int spotY = int(zombie->mPosY - top) / 90;
        SCOPED_TRACE(spotX * 10 + spotY);
        EXPECT_EQ(zombie->mRow, spotY);
        EXPECT_LT(zombie->mPosX - float(830 + 56 * spotX), 15.0f);
        // Rows are 4 apart and an odd column adds 2, so column 3 in row 2 has order 300010, still
        // below row 3's 300012.
        EXPECT_EQ(zombie->mRenderOrder, 300000 + 4 * spotY + 2 * (spotX % 2));
        EXPECT_FALSE(spotX == 4 && spotY == 0) << "the corner spot stays free";
    }
}

TEST_F(CutSceneStreetTest, BungeeBlitzHangsThreeBungeesOverTheStreet)
{
    Board& board = BoardWithWaves(GAMEMODE_BUNGEE_BLITZ, 0, {Many(BUNGEE_ZOMBIE, 5), Many(ZOMBIE, 5)});
    board.mCutScene->PlaceStreetZombies();
    const std::vector<const Zombie*> bungees = StreetZombiesOf(board, BUNGEE_ZOMBIE);
    // The waves hold five bungees, but the street shows three at fixed places.
    ASSERT_EQ(bungees.size(), 3u);
    const float xs[] = {950.0f, 1000.0f, 1050.0f};
    for (size_t i = 0; i < bungees.size(); ++i)
    {
        EXPECT_FLOAT_EQ(bungees[i]->mPosX, xs[i]);
        EXPECT_FLOAT_EQ(bungees[i]->mPosY, 50.0f);
        EXPECT_EQ(bungees[i]->mRow, 0);
        EXPECT_EQ(bungees[i]->mRenderOrder, 200000);
    }
    EXPECT_EQ(StreetZombiesOf(board, ZOMBIE).size(), 5u) << "the bungees take no spot";
}

TEST_F(CutSceneStreetTest, BigZombiesKeepToTheirColumns)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(seed);
        // Spots are picked at random, so one seed could pass by luck. Seeding comes before the
        // board is built, so that any draws made there repeat too.
        gRandom.Seed(seed);
        Board& board = BoardWithWaves(GAMEMODE_ADVENTURE, 6,
                                      {{ZOMBONI, GARGANTUAR, REDEYED_GARGANTUAR, ZOMBIE, ZOMBIE, ZOMBIE, ZOMBIE}});
        board.mCutScene->PlaceStreetZombies();
        const std::vector<const Zombie*> zombonis = StreetZombiesOf(board, ZOMBONI);
        ASSERT_EQ(zombonis.size(), 1u);
        EXPECT_FLOAT_EQ(zombonis[0]->mPosX, float(830 + 56 * 4 - 30)) << "column 4, never jittered";
        for (int32_t type : {GARGANTUAR, REDEYED_GARGANTUAR})
        {
            for (const Zombie* giant : StreetZombiesOf(board, type))
            {
                // Column 1 begins at 886 and a giant stands 20 to its left, at 866. From column 0
                // it would reach at most 825 even with the full jitter, so the bound tells the two
                // apart.
                EXPECT_GE(giant->mPosX, float(830 + 56 - 20)) << "never column 0";
                EXPECT_GE(giant->mRow, 1) << "never row 0";
            }
        }
        app.KillBoard();
    }
}

TEST_F(CutSceneStreetTest, FinalBossLevelAndASecondCallPlaceNothing)
{
    Board& finalBoss = BoardWithWaves(GAMEMODE_ADVENTURE, 50, {Many(ZOMBIE, 10)});
    finalBoss.mCutScene->PlaceStreetZombies();
    EXPECT_EQ(CountStreetZombies(finalBoss), 0);
    app.KillBoard();

    Board& board = BoardWithWaves(GAMEMODE_ADVENTURE, 6, {Many(ZOMBIE, 10)});
    board.mCutScene->PlaceStreetZombies();
    // The second call must leave the count at 10 rather than double it.
    board.mCutScene->PlaceStreetZombies();
    EXPECT_EQ(CountStreetZombies(board), 10);
}

// With the zombie pool full no street zombie can be made: each is skipped, and the intro still runs
// to play.
TEST_F(CutSceneStreetTest, AFullZombiePoolPlacesNoneAndTheIntroGoesOn)
{
    // The bungee and the icecart are placed by rules of their own, so they are included to meet
    // the full pool as well.
    Board& board = BoardWithWaves(GAMEMODE_ADVENTURE, 6, {Many(ZOMBIE, 10), {BUNGEE_ZOMBIE, ZOMBONI}});
    // Adds zombies, with the live count choosing rows 0 to 4 in turn, until the pool returns null.
    while (board.AddZombieInRow(ZOMBIE, int32_t(board.mZombies.LiveCount() % 5), 0) != nullptr)
    {
    }
    const uint32_t full = board.mZombies.LiveCount();
    board.mCutScene->PlaceStreetZombies();
    EXPECT_EQ(CountStreetZombies(board), 0);
    EXPECT_EQ(board.mZombies.LiveCount(), full);
    board.mCutScene->Skip();
    Tick(4);
    EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
}

TEST_F(CutSceneStreetTest, AFullStreetLogsAndUsesTheMiddleSpot)
{
    TestSupport::LogCapture log;
    // Level 10 shows 18: with the icecart, two giants of four spots each and two kinds met once,
    // 25 spots are asked of the 24 there are.
    std::vector<int32_t> wave = {ZOMBONI, GARGANTUAR, REDEYED_GARGANTUAR, CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE};
    const std::vector<int32_t> plain = Many(ZOMBIE, 18);
    wave.insert(wave.end(), plain.begin(), plain.end());
    Board& board = BoardWithWaves(GAMEMODE_ADVENTURE, 10, {wave});
    board.mCutScene->PlaceStreetZombies();
    EXPECT_TRUE(log.Contains("No place for street zombie!!"));
    // Of 23 entries the 18 plain ones get 18 * 18 / 23, rounded down to 14, and the five single
    // kinds one each, making 19. The zombie left without a free spot is therefore still placed,
    // not dropped.
    EXPECT_EQ(CountStreetZombies(board), 19);
}

} // namespace
