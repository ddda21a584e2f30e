#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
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
    void TearDown() override
    {
        // The effects go before the definitions a test loaded for them.
        BossFixture::TearDown();
        for (int32_t trail : {PARTICLE_FIREBALL_TRAIL, PARTICLE_ICEBALL_TRAIL})
            FreeParticleDefinition(g_particleDefinitions[trail]);
    }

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
    EXPECT_EQ(StateHash(), 13663697537029533463u);
}

// A boss saved with its ball rolling and its trail of puffs behind it comes back with every field
// of its fight (the phase, the countdowns, the ball's row, kind and id) and plays on from there as
// the boss that was saved does.
TEST_F(BoardBossTest, ABossSavedMidBallLoadsWithItsFightAndPlaysOnAlike)
{
    // The trails' puffs: an emitter that keeps a few particles alive.
    ASSERT_TRUE(resources.Write("particles/TestBallTrail.xml",
                                "<Emitter><Name>puff</Name><SpawnMinActive>2</SpawnMinActive>"
                                "<SystemDuration>200</SystemDuration></Emitter>"));
    for (int32_t trail : {PARTICLE_FIREBALL_TRAIL, PARTICLE_ICEBALL_TRAIL})
        ASSERT_TRUE(LoadParticleDefinition(g_particleDefinitions[trail], "particles/TestBallTrail.xml"));
    Zombie& boss = StartBossLevel();
    Board& board = *app.mBoard;
    ASSERT_TRUE(TickUntil([&] { return boss.mPhase == PHASE_BOSS_IDLE; }));
    boss.mBossHeadCountdown = 0;
    ASSERT_TRUE(TickUntil([&] { return boss.mBossBallReanimId != 0; }));
    const auto trailParticles = [&] {
        uint32_t particles = 0;
        for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
            if (system.mParticleType == PARTICLE_FIREBALL_TRAIL || system.mParticleType == PARTICLE_ICEBALL_TRAIL)
                for (const IdListNode* node = system.mEmitterList.mHead; node != nullptr; node = node->mNext)
                    particles += uint32_t(system.FindEmitter(node->mId)->mParticleList.mSize);
        return particles;
    };
    ASSERT_TRUE(TickUntil([&] { return trailParticles() > 0; }));
    Tick(15);
    ASSERT_NE(FindReanimationById(boss.mBossBallReanimId), nullptr);
    ASSERT_GT(trailParticles(), 0u);
    const uint32_t savedTrail = trailParticles();
    // The skipped intro would have ended with the board in place, where a loaded board starts: the
    // board keeps the mouse in its own coordinates.
    board.Move(0, 0);
    const Zombie saved = boss;
    std::vector<uint8_t> file;
    ASSERT_TRUE(BuildSavedGame(board, app.mMusicPlayer.get(), file));
    const uint64_t savedHash = SavedStateHash(board);
    constexpr uint32_t kPlaySeed = 4242;
    constexpr int kPlayUpdates = 2000;
    SeedRandom(kPlaySeed);
    Tick(kPlayUpdates);
    ASSERT_EQ(app.mBoard, &board);
    // The update count is not saved: the state less it, and the generator by its next number.
    const uint64_t playedHash = SavedStateHash(board);
    const uint32_t playedDraw = Tavo::MersenneTwister(gRandom).Next();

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
    EXPECT_NE(FindReanimationById(loaded->mBossBallReanimId), nullptr);
    EXPECT_EQ(trailParticles(), savedTrail);

    SeedRandom(kPlaySeed);
    Tick(kPlayUpdates);
    EXPECT_EQ(SavedStateHash(*app.mBoard), playedHash);
    EXPECT_EQ(Tavo::MersenneTwister(gRandom).Next(), playedDraw);
}
} // namespace
