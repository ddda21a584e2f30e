#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/save/saved_game.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_boss_fixture.h"

namespace
{
using TestSupport::BossFixture;

class BoardBossTest : public BossFixture
{
protected:
    void Type(Board& board, char c)
    {
        app.mCheatKeysEnabled = true;
        board.KeyChar(c);
    }

    // Whole game updates until the condition holds; false when it never did.
    template <typename Condition>
    bool TickUntil(Condition done, int limit = 3000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Tick();
        return done();
    }
};

// The debug display shows the boss's counters and health after the wave lines.
TEST_F(BoardBossTest, TheSpawningDebugTextEndsWithTheBossesCounters)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    boss.mBossStompCountdown = 12;
    boss.mBossBungeeCountdown = 34;
    boss.mBodyHealth = 39000;
    board.mDebugDisplay = 1;
    const std::string text = board.DebugText();
    const std::string tail = "\nSpawn: 500\nStomp: 12\nBungee: 34\nHead: 5000\nHealth: 39000 of 40000\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

// Mid-stomp the foot of the stomped row comes before that row's plants: stomp 1 moves the inner
// leg to row 2, stomp 3 the outer leg to row 4. A rolling ball is a fifth part at its own order.
TEST_F(BoardBossTest, TheStompedRowsLegAndTheBallHaveTheirRenderOrders)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    const auto orders = [&] {
        std::vector<int32_t> result;
        for (const RenderItem& item : board.BuildRenderList())
        {
            if (item.mKind == RENDER_ITEM_BOSS_PART)
                result.push_back(item.mRenderOrder);
        }
        std::sort(result.begin(), result.end());
        return result;
    };
    boss.mPhase = PHASE_BOSS_STOMPING;
    boss.BodyReanim()->mAnimTime = 0.5f;
    boss.mBossVariant = 1;
    EXPECT_EQ(orders(), (std::vector<int32_t>{2 * 10000 + 304002, 3 * 10000 + 304002, 344002, 4 * 10000 + 304003}));
    boss.mBossVariant = 3;
    EXPECT_EQ(orders(), (std::vector<int32_t>{1 * 10000 + 304002, 4 * 10000 + 304002, 344002, 4 * 10000 + 304003}));
    boss.BodyReanim()->mAnimTime = 0.8f;
    EXPECT_EQ(orders(), (std::vector<int32_t>{1 * 10000 + 304002, 3 * 10000 + 304002, 344002, 4 * 10000 + 304003}));

    boss.mPhase = PHASE_BOSS_HEAD_BALL;
    boss.mBossBallRow = 2;
    boss.BossLaunchBall();
    const std::vector<int32_t> withBall = orders();
    ASSERT_EQ(withBall.size(), 5u);
    EXPECT_EQ(withBall[4], boss.mRenderOrder + 1);
}

// Without the developer flag the boss keys do nothing; with it each starts its action, and the
// heavy hits beat the lowered head: the head leaves, the machine dies and the award comes.
TEST_F(BoardBossTest, TheBossKeysDriveTheFightToTheWin)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_IDLE; }));
    board.KeyChar('r');
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_IDLE);

    Type(board, 'r');
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_RV_THROW);
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_IDLE; }));

    Plant& target = PutPlant(board, WALL_NUT, 7, 1);
    Type(board, 's');
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase != PHASE_BOSS_IDLE; }));
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_STOMPING);
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_IDLE; }));
    EXPECT_TRUE(target.mSquished);

    Type(board, 'b');
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase != PHASE_BOSS_IDLE; }));
    EXPECT_TRUE(boss.mPhase == PHASE_BOSS_BUNGEE_ARM_DOWN || boss.mPhase == PHASE_BOSS_RV_THROW);
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_IDLE; }));

    Type(board, 'u');
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase != PHASE_BOSS_IDLE; }));
    EXPECT_EQ(boss.mPhase, PHASE_BOSS_SUMMONING);
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_IDLE; }));

    Type(board, 'h');
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_HEAD_WAITING; }));
    for (int i = 0; i < 4; ++i)
        Type(board, 'd');
    EXPECT_EQ(boss.mBodyHealth, 1);
    ASSERT_TRUE(TickUntil([&] { return boss.mDroppedLoot; }));
    EXPECT_EQ(boss.mPhase, PHASE_DYING);
    EXPECT_TRUE(board.mStageCleared);
    int others = 0;
    for (const Zombie& zombie : board.mZombies)
        others += !zombie.mDead && &zombie != &boss ? 1 : 0;
    EXPECT_EQ(others, 0);
    // The whole board after the fight, in both builds.
    EXPECT_EQ(StateHash(), 10255261751872488473u);
}

// A boss saved with its ball rolling comes back with every field of its fight: the phase, the
// countdowns, the ball's row, kind and id.
// waiting: the effect sections of the saved game; once they carry the ball's animation the loaded
// boss can be played on and compared with the one that was saved.
TEST_F(BoardBossTest, ABossSavedMidBallLoadsWithItsFight)
{
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_IDLE; }));
    boss.mBossHeadCountdown = 0;
    ASSERT_TRUE(TickUntil([&] { return boss.mBossBallReanimId != 0; }));
    Tick(60);
    ASSERT_NE(FindReanimationById(boss.mBossBallReanimId), nullptr);
    const Zombie saved = boss;
    std::vector<uint8_t> file;
    ASSERT_TRUE(BuildSavedGame(board, app.mMusicPlayer.get(), file));
    const uint64_t savedHash = SavedStateHash(board);

    app.MakeNewBoard();
    app.ProcessSafeDeleteList();
    std::string failure;
    ASSERT_TRUE(LoadSavedGame(*app.mBoard, file, app.mMusicPlayer.get(), failure)) << failure;
    EXPECT_EQ(SavedStateHash(*app.mBoard), savedHash);
    const Zombie* loaded = app.mBoard->GetBossZombie();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mPhase, saved.mPhase);
    EXPECT_EQ(loaded->mPhaseCountdown, saved.mPhaseCountdown);
    EXPECT_EQ(loaded->mSpecialCounter, saved.mSpecialCounter);
    EXPECT_EQ(loaded->mBossHeadCountdown, saved.mBossHeadCountdown);
    EXPECT_EQ(loaded->mBossStompCountdown, saved.mBossStompCountdown);
    EXPECT_EQ(loaded->mBossBungeeCountdown, saved.mBossBungeeCountdown);
    EXPECT_EQ(loaded->mBossStage, saved.mBossStage);
    EXPECT_EQ(loaded->mBossBallRow, saved.mBossBallRow);
    EXPECT_EQ(loaded->mBossBallIsFire, saved.mBossBallIsFire);
    EXPECT_EQ(loaded->mBossBallReanimId, saved.mBossBallReanimId);
    EXPECT_EQ(loaded->mSpecialReanimId, saved.mSpecialReanimId);
}
} // namespace
