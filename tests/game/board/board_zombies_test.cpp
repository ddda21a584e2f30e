#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/util/random.h"
#include "game/board/board.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardPlayFixture;
using TestSupport::LogCapture;

class BoardZombiesTest : public BoardPlayFixture
{
protected:
    // Fills the zombies pool with plain records up to the live count.
    void FillZombies(Board& board, uint32_t live)
    {
        while (board.mZombies.LiveCount() < live)
            ASSERT_NE(board.mZombies.Alloc(), nullptr);
    }
};

// The pool rows of a pool level take only the swimmers before wave 5 and every pool kind from then
// on; the grass rows never take the swimmers.
TEST_F(BoardZombiesTest, PoolRowsOpenToPlainZombiesFromWaveFive)
{
    Board& board = PlayAdventure(25, 1);
    ASSERT_EQ(board.mRowTypes[2], ROW_POOL);
    struct Case
    {
        int32_t wave;
        int32_t row;
        int32_t type;
        bool allowed;
    };
    const Case cases[] = {
        {4, 2, ZOMBIE, false},          {4, 3, CONEHEAD_ZOMBIE, false}, {4, 2, SNORKEL_ZOMBIE, true},
        {5, 2, ZOMBIE, true},           {5, 3, BUCKETHEAD_ZOMBIE, true}, {5, 2, FOOTBALL_ZOMBIE, false},
        {5, 2, ZOMBIE_BOBSLED_TEAM, false}, {0, 0, SNORKEL_ZOMBIE, false}, {0, 0, ZOMBIE, true},
        {0, 6, ZOMBIE, false},          {0, -1, ZOMBIE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << " row " << c.row << " type " << c.type);
        board.mCurrentWave = c.wave;
        EXPECT_EQ(board.CanZombieSpawnInRow(c.row, c.type), c.allowed);
    }
}

// Rules of single kinds on a day level.
TEST_F(BoardZombiesTest, RowRulesOfSingleKinds)
{
    Board& board = PlayAdventure(8, 1);
    struct Case
    {
        const char* name;
        int32_t row;
        int32_t type;
        int32_t iceCountdown;
        bool allowed;
    };
    const Case cases[] = {
        {"dancer on the top row", 0, DANCING_ZOMBIE, 0, false},
        {"dancer on the bottom row, no row below", 4, DANCING_ZOMBIE, 0, false},
        {"dancer in the middle", 2, DANCING_ZOMBIE, 0, true},
        {"gargantuar on the top row", 0, GARGANTUAR, 0, false},
        {"gargantuar below", 1, GARGANTUAR, 0, true},
        {"bobsleds without ice", 1, ZOMBIE_BOBSLED_TEAM, 0, false},
        {"bobsleds on ice", 1, ZOMBIE_BOBSLED_TEAM, 300, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        board.mIceCountdown[c.row] = c.iceCountdown;
        EXPECT_EQ(board.CanZombieSpawnInRow(c.row, c.type), c.allowed);
        board.mIceCountdown[c.row] = 0;
    }
}

// A row whose ziro mower went off rests: 0.01 in that wave and the next, 0.5 in the one after,
// then 1 again.
TEST_F(BoardZombiesTest, ARowRestsForTwoWavesAfterItsMower)
{
    Board& board = PlayAdventure(8, 1);
    board.mMowerWave[1] = 4;
    const float expected[] = {0.01f, 0.01f, 0.5f, 1.0f, 1.0f};
    for (int32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        board.mCurrentWave = 4 + i;
        const int32_t row = board.PickRowForNewZombie(ZOMBIE);
        EXPECT_GE(row, 0);
        EXPECT_LT(row, 5);
        EXPECT_FLOAT_EQ(board.mRowPick[1].mWeight, expected[i]);
        EXPECT_FLOAT_EQ(board.mRowPick[0].mWeight, 1.0f);
    }
}

// A kind that no row of the level takes gives no zombie and draws nothing, so the game's random
// numbers go on as if it had not been asked for.
TEST_F(BoardZombiesTest, AKindNoRowTakesGivesNothingAndDrawsNothing)
{
    Board& board = PlayAdventure(8, 1);
    const uint32_t live = board.mZombies.LiveCount();
    Tavo::MersenneTwister before = gRandom;
    EXPECT_EQ(board.PickRowForNewZombie(SNORKEL_ZOMBIE), -1);
    EXPECT_EQ(board.AddZombie(SNORKEL_ZOMBIE, 0), nullptr);
    EXPECT_EQ(board.AddZombieInRow(ZOMBIE, 6, 0), nullptr);
    EXPECT_EQ(board.mZombies.LiveCount(), live);
    EXPECT_EQ(gRandom.Next(), before.Next());
}

// A waiting rake catches the first zombie that may use its row; the zombie after it picks freely.
TEST_F(BoardZombiesTest, AWaitingRakeTakesTheFirstZombie)
{
    Board& board = PlayAdventure(8, 1);
    GridItem* rake = board.mGridItems.Alloc();
    rake->mType = GRIDITEM_RAKE;
    rake->mState = 26;
    rake->mRow = 3;
    rake->mColumn = 7;
    EXPECT_EQ(board.PickRowForNewZombie(SNORKEL_ZOMBIE), -1);
    EXPECT_EQ(rake->mState, 26);
    // The table moves on as a drawn row would, from the weights of the last choice.
    board.mRowPick[3].mLastPicked = 4;
    board.mRowPick[3].mWeight = 1;
    EXPECT_EQ(board.PickRowForNewZombie(ZOMBIE), 3);
    EXPECT_EQ(rake->mState, 27);
    EXPECT_EQ(board.mRowPick[3].mLastPicked, 0.0f);
    EXPECT_EQ(board.mRowPick[3].mSecondLastPicked, 5.0f);
}

// Without ice a bobsled team of a wave walks in as four plain zombies; on ice it comes as a team.
TEST_F(BoardZombiesTest, ABobsledTeamWithoutIceComesAsFourPlainZombies)
{
    for (bool ice : {false, true})
    {
        SCOPED_TRACE(ice);
        Board& board = PlayAdventure(26, 1);
        board.mCurrentWave = 0;
        board.mWaves[0][0] = ZOMBIE_BOBSLED_TEAM;
        board.mWaves[0][1] = ZOMBIE_INVALID;
        if (ice)
        {
            board.mIceX[1] = 300;
            board.mIceCountdown[1] = 3000;
        }
        board.SpawnZombieWave();
        const std::vector<int32_t> types = TypesOfWave(board, 0);
        EXPECT_EQ(types.size(), 4u);
        for (int32_t type : types)
            EXPECT_EQ(type, ice ? ZOMBIE_BOBSLED_TEAM : ZOMBIE);
        EXPECT_EQ(board.mCurrentWave, 1);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// Near a full pool: one zombie still fits below 1023 live, a team of four does not, and the team is
// refused whole (logged) instead of leaving riders out.
TEST_F(BoardZombiesTest, APoolNearlyFullRefusesATeamWhole)
{
    struct Case
    {
        uint32_t live;
        int32_t type;
        bool added;
        uint32_t liveAfter;
    };
    const Case cases[] = {
        {1022, ZOMBIE_BOBSLED_TEAM, false, 1022},
        {1019, ZOMBIE_BOBSLED_TEAM, true, 1023},
        {1020, ZOMBIE_BOBSLED_TEAM, false, 1020},
        {1022, ZOMBIE, true, 1023},
        {1023, ZOMBIE, false, 1023},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.live << " live, type " << c.type);
        Board& board = PlayAdventure(26, 1);
        board.mIceCountdown[1] = 3000;
        board.mIceX[1] = 300;
        FillZombies(board, c.live);
        LogCapture log;
        Zombie* zombie = board.AddZombieInRow(c.type, 1, 0);
        EXPECT_EQ(zombie != nullptr, c.added);
        EXPECT_EQ(board.mZombies.LiveCount(), c.liveAfter);
        EXPECT_EQ(log.Contains("Too many zombies!!"), !c.added);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// A wave's health counts what still stands between the player and the house: body, helm, a fifth
// of the shield and the balloon, of the wave's own living zombies that lead themselves.
TEST_F(BoardZombiesTest, WaveHealthCountsTheWavesOwnStandingZombies)
{
    Board& board = PlayAdventure(8, 1);
    const auto add = [&](int32_t wave, int32_t body, int32_t helm, int32_t shield, int32_t flying) {
        Zombie* zombie = board.mZombies.Alloc();
        zombie->mFromWave = wave;
        zombie->mBodyHealth = body;
        zombie->mHelmHealth = helm;
        zombie->mShieldHealth = shield;
        zombie->mFlyingHealth = flying;
        return zombie;
    };
    add(2, 270, 370, 1100, 0);
    add(2, 270, 0, 0, 20);
    add(3, 500, 0, 0, 0);
    add(2, 270, 0, 0, 0)->mHypnotized = true;
    add(2, 270, 0, 0, 0)->mPhase = PHASE_DYING;
    add(2, 270, 0, 0, 0)->mZombieType = BUNGEE_ZOMBIE;
    add(2, 270, 0, 0, 0)->mPartnerId = 12345;
    add(2, 270, 0, 0, 0)->mDead = true;
    EXPECT_EQ(board.TotalZombiesHealthInWave(2), 270 + 370 + 220 + 270 + 20);
    EXPECT_EQ(board.TotalZombiesHealthInWave(3), 500);
    EXPECT_EQ(board.TotalZombiesHealthInWave(7), 0);
}

// The last wave of a level starts the ground spawn; on a night level the grown graves then each
// send up a zombie of a ground kind.
TEST_F(BoardZombiesTest, GrownGravesSendUpZombiesAfterTheLastWave)
{
    Board& board = PlayAdventure(12, 1);
    board.mCurrentWave = board.mNumWaves - 1;
    board.mWaves[board.mCurrentWave][0] = ZOMBIE;
    board.mWaves[board.mCurrentWave][1] = ZOMBIE_INVALID;
    board.SpawnZombieWave();
    EXPECT_EQ(board.mGroundSpawnCountdown, 200);
    int32_t grown = 0;
    for (GridItem& item : board.mGridItems)
    {
        if (item.mType == GRIDITEM_GRAVESTONE)
        {
            item.mCounter = 100;
            ++grown;
        }
    }
    ASSERT_GT(grown, 0);
    const uint32_t before = board.mZombies.LiveCount();
    board.SpawnZombiesFromGround();
    EXPECT_EQ(board.mZombies.LiveCount(), before + uint32_t(grown));
    for (const Zombie& zombie : board.mZombies)
    {
        if (zombie.mFromWave != board.mCurrentWave)
            continue;
        EXPECT_TRUE(zombie.mZombieType == ZOMBIE || zombie.mZombieType == CONEHEAD_ZOMBIE) << zombie.mZombieType;
    }
}

} // namespace

namespace
{

// On the roof the last wave's extra zombies drop from bungees. When the pool is too full for the
// zombie, its bungee leaves at once without loot instead of hanging there empty.
TEST_F(BoardZombiesTest, ABungeeWithoutItsZombieLeaves)
{
    Board& board = PlayAdventure(43, 1);
    ASSERT_EQ(board.mBackground, BACKGROUND_ROOF);
    FillZombies(board, 1022);
    std::vector<const Zombie*> before;
    for (const Zombie& zombie : board.mZombies)
        before.push_back(&zombie);
    LogCapture log;
    board.SpawnZombiesFromGround();
    EXPECT_EQ(board.mZombies.LiveCount(), 1023u);
    for (const Zombie& zombie : board.mZombies)
    {
        if (std::find(before.begin(), before.end(), &zombie) != before.end())
            continue;
        EXPECT_EQ(zombie.mZombieType, BUNGEE_ZOMBIE);
        EXPECT_TRUE(zombie.mDead);
    }
    EXPECT_TRUE(log.Contains("Too many zombies!!"));
}

} // namespace
