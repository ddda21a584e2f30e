#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/widget_manager.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/choose_seeds.h"
#include "tests/support/test_reanim_xml.h"

namespace
{

constexpr int kCheckpointUpdates = 500;
constexpr int kIntroLimit = 3000;
constexpr int kClipFrames = 4;

// What a played level showed on its way, read from the board after every update.
struct PlayLog
{
    std::vector<uint64_t> hashes;
    int updates = 0;
    int shotsFired = 0;
    bool armLost = false;
    bool headLost = false;
    int zombiesKilled = 0;
    bool mowerMowed = false;
    bool awardDropped = false;
    bool awardCollected = false;
    bool levelEndBegan = false;
};

// Adventure level 1 played through the board's own mouse: coins are clicked as they fall, the
// peashooter packet is taken whenever it can be and planted on the next cell of the script.
class LevelOnePlayTest : public TestSupport::ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        MakeImage(IMAGE_SEEDBANK, 446, 87, 0xff806040);
        MakeImage(IMAGE_SHOVELBANK, 70, 72, 0xff604020);
        // The peashooter's body: its clips, each a run of frames of its own, and the stem its head
        // stands on, where a real peashooter's is.
        const std::vector<std::string> clips = {"anim_idle", "anim_head_idle", "anim_shooting", "anim_blink"};
        const int frames = int(clips.size()) * kClipFrames;
        std::vector<ReanimXmlTest::TestTrack> tracks;
        for (size_t i = 0; i < clips.size(); ++i)
            tracks.push_back({clips[i], int(i) * kClipFrames, int(i + 1) * kClipFrames - 1});
        tracks.push_back({"anim_stem", 0, frames - 1, 30.0f, 41.0f});
        ASSERT_TRUE(resources.Write(gReanimFileTable[gPlantDefs[PEASHOOTER].mReanimType].mFileName,
                                    ReanimXmlTest::TestReanimXml(12, frames, tracks)));
        // The final wave's banner, the sun, the flames that fire peas carry and leave, and the menu
        // that follows a won level.
        for (int type : {3, 22, 34, 92, 103})
            WriteReanim(ReanimType(type), {{"anim_idle"}});
    }

    void MoveMouse(int x, int y)
    {
        app.widgetManager->lastMouseX = x;
        app.widgetManager->lastMouseY = y;
    }

    void Click(Board& board, int x, int y)
    {
        MoveMouse(x, y);
        board.MouseDownDispatch(x, y, 1);
        board.MouseUpDispatch(x, y, 1);
    }

    // The level as the game starts it, from the same state each time: the intro rolls the mowers
    // in and starts play.
    Board& StartLevelOne(int32_t finished)
    {
        SeedRandom(kSeed);
        app.mLevelSeed = kLevelSeed;
        app.mBoardResult = BOARDRESULT_NONE;
        app.mGameScene = SCENE_MENU;
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        Board& board = NewAdventureBoard(1, finished);
        for (int i = 0; i < kIntroLimit && app.mGameScene.load() != SCENE_PLAYING; ++i)
        {
            Tick();
            // The player clicks the guide's talk on, and on a replay picks the bank.
            if (board.mCutScene->IsGuideTalkRunning())
                Click(board, 400, 300);
            if (board.mCutScene->mSeedChoosing && app.mSeedChooserScreen != nullptr)
                TestSupport::ChooseSeedsAndStart(app, board, *app.mSeedChooserScreen);
        }
        EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
        EXPECT_GE(board.CountIdleZiroMowers(), 1);
        return board;
    }

    // Plays until the board is gone or the test's condition holds; one hash every 500 updates.
    PlayLog Play(int32_t finished, const std::vector<std::pair<int32_t, int32_t>>& cells,
                 const std::function<bool()>& done, int limit)
    {
        PlayLog log;
        Board* board = &StartLevelOne(finished);
        size_t next = 0;
        for (int i = 1; i <= limit && app.mBoard == board && !done(); ++i)
        {
            const int32_t mowedBefore = CountMowedZombies(*board);
            Tick();
            if (app.mBoard != board)
                break;
            log.updates = i;
            Observe(*board, log, mowedBefore);
            for (Coin& coin : board->mCoins)
            {
                if (coin.mDead || coin.mCollected)
                    continue;
                const bool award = coin.mType == COIN_AWARD_SEED_PACKET;
                Click(*board, int(coin.mPosX) + 30, int(coin.mPosY) + 30);
                log.awardCollected = log.awardCollected || (award && coin.mCollected);
            }
            const SeedPacket& packet = board->mSeedBank->mSeedPackets[0];
            if (board->mCursorObject->mCursorType == 0 && packet.CanPickUp() && next < cells.size() &&
                board->mSun >= Plant::GetCost(PEASHOOTER, SEED_NONE))
            {
                Click(*board, board->mSeedBank->mX + packet.mX + packet.mWidth / 2,
                      board->mSeedBank->mY + packet.mY + packet.mHeight / 2);
                const auto [col, row] = cells[next++];
                Click(*board, board->GridToPixelX(col, row) + 40, board->GridToPixelY(col, row) + 40);
            }
            if (i % kCheckpointUpdates == 0)
                log.hashes.push_back(BoardStateHash(*board));
        }
        return log;
    }

    static int32_t CountMowedZombies(const Board& board)
    {
        int32_t mowed = 0;
        for (const Zombie& zombie : board.mZombies)
            mowed += zombie.mPhase == PHASE_MOWED ? 1 : 0;
        return mowed;
    }

    void Observe(const Board& board, PlayLog& log, int32_t mowedBefore)
    {
        log.mowerMowed = log.mowerMowed || CountMowedZombies(board) > mowedBefore;
        for (const Zombie& zombie : board.mZombies)
        {
            log.armLost = log.armLost || !zombie.mHasArm;
            log.headLost = log.headLost || !zombie.mHasHead;
        }
        for (const Coin& coin : board.mCoins)
            log.awardDropped = log.awardDropped || coin.mType == COIN_AWARD_SEED_PACKET;
        log.levelEndBegan = log.levelEndBegan || board.mLevelEndCountdown >= 0;
        for (const Projectile& shot : board.mProjectiles)
            log.shotsFired += shot.mAge == 1 ? 1 : 0;
    }

    // The checkpoints folded into one value, to be recorded.
    static uint64_t Fold(const std::vector<uint64_t>& hashes)
    {
        uint64_t folded = 14695981039346656037ull;
        for (uint64_t hash : hashes)
        {
            folded ^= hash;
            folded *= 1099511628211ull;
        }
        return folded;
    }
};

TEST_F(LevelOnePlayTest, WithPeashootersTheLevelIsWonAndTheNextOneOpens)
{
    const std::vector<std::pair<int32_t, int32_t>> cells = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    auto play = [&] {
        PlayLog log = Play(0, cells, [] { return false; }, 20000);
        return log;
    };
    const PlayLog first = play();
    EXPECT_EQ(app.mBoard, nullptr) << "the level-won flow ends the board";
    EXPECT_EQ(profile->mLevel, 2);
    EXPECT_GT(first.shotsFired, 0);
    EXPECT_TRUE(first.armLost);
    EXPECT_TRUE(first.headLost);
    EXPECT_TRUE(first.awardDropped);
    EXPECT_TRUE(first.awardCollected);
    EXPECT_TRUE(first.levelEndBegan);
    ASSERT_FALSE(first.hashes.empty());

    SetProgress(1, 0);
    const PlayLog second = play();
    EXPECT_EQ(second.hashes, first.hashes);
    EXPECT_EQ(second.updates, first.updates);
    // The value both builds reach.
    constexpr uint64_t kRecorded = 0xb85a7e058d2e6868ull;
    EXPECT_EQ(Fold(first.hashes), kRecorded) << std::hex << Fold(first.hashes) << std::dec << " over "
                                             << first.hashes.size();
}

TEST_F(LevelOnePlayTest, WithoutPlantsTheMowerMowsAndThenTheZombiesWin)
{
    // A replay of the level: no lesson waits for a planting before the zombies come.
    auto play = [&] {
        return Play(1, {}, [&] { return app.mGameScene.load() == SCENE_ZOMBIES_WON; }, 20000);
    };
    const PlayLog first = play();
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_ZOMBIES_WON);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_LOST);
    EXPECT_TRUE(first.mowerMowed);
    EXPECT_EQ(first.shotsFired, 0);
    ASSERT_FALSE(first.hashes.empty());

    app.KillBoard();
    app.ProcessSafeDeleteList();
    app.mGameScene = SCENE_MENU;
    const PlayLog second = play();
    EXPECT_EQ(second.hashes, first.hashes);
    EXPECT_EQ(second.updates, first.updates);
    constexpr uint64_t kRecorded = 0x46c640dddfbcc426ull;
    EXPECT_EQ(Fold(first.hashes), kRecorded) << std::hex << Fold(first.hashes) << std::dec << " over "
                                             << first.hashes.size();
}

} // namespace
