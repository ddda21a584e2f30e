#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/board/board.h"
#include "game/board/cut_scene.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"
#include "game/units/zombie.h"
#include "tests/game/board/cut_scene_fixture.h"
#include "tests/support/choose_seeds.h"
#include "tests/support/log_capture.h"
#include "tests/support/missing_reanims.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{

using TestSupport::CutSceneFixture;

// A level played from its intro on, with every animation file present: what the program preloads
// at start and what the intro preloads must be all that play needs, since a load in play stalls a
// frame (and is logged as a missed preload).
class CutScenePreloadTest : public CutSceneFixture
{
protected:
    void SetUp() override
    {
        CutSceneFixture::SetUp();
        InitReanimDefinitions();
        TestSupport::WriteMissingReanims(resources);
        screen.Create(800, 600);
    }

    void TearDown() override
    {
        CutSceneFixture::TearDown();
        if (app.mEffectSystem)
            app.mEffectSystem->FreeAll();
        FreeReanimDefinitions();
    }

    // What the level's play loaded: the animations, the resource groups and the log lines of its
    // updates and draws, and the board's hash at the end.
    struct Played
    {
        std::vector<int32_t> reanimsLoaded;
        std::set<std::string, Tavo::ResourceNameLess> groupsLoaded;
        std::vector<std::string> missedPreloads;
        int32_t playUpdates = 0;
        int32_t plantsMade = 0;
        int32_t coinsTaken = 0;
        int32_t zombiesMet = 0;
        // The level ended by its own play (won or lost) before the updates ran out.
        bool ended = false;
        uint64_t hash = 0;
    };

    std::vector<bool> LoadedReanims() const
    {
        std::vector<bool> loaded;
        for (int32_t type = 0; type < NUM_REANIM_TYPES; ++type)
            loaded.push_back(IsReanimDefinitionLoaded(ReanimType(type)));
        return loaded;
    }

    std::set<std::string, Tavo::ResourceNameLess> LoadedGroups() const
    {
        if (!app.resourceManager)
            return {};
        std::lock_guard guard(app.resourceManager->recordLock);
        return app.resourceManager->loadedGroups;
    }

    // The player's part: every coin on the ziro is taken, and a ready packet is planted on the next
    // cell, the columns left to right in every row.
    void PlayerActs(Board& board, Played& played)
    {
        for (Coin& coin : board.mCoins)
        {
            if (!coin.mDead && !coin.mCollected && coin.mType != COIN_SEED_PACKET)
            {
                coin.Collect();
                ++played.coinsTaken;
            }
        }
        if (board.mCursorObject->mCursorType != 0)
            return;
        SeedBank& bank = *board.mSeedBank;
        for (int32_t n = 0; n < bank.mNumPackets; ++n)
        {
            // The packets in turn, so that every one is planted.
            SeedPacket& packet = bank.mSeedPackets[size_t((mNextCell + n) % bank.mNumPackets)];
            if (!packet.CanPickUp())
                continue;
            packet.MouseDown();
            const int32_t col = mNextCell / 5 % 6;
            const int32_t row = mNextCell % 5;
            ++mNextCell;
            const uint32_t plantsBefore = board.mPlants.LiveCount();
            board.MouseDownWithPlant(board.GridToPixelX(col, row) + 40, board.GridToPixelY(col, row) + 40, 1);
            played.plantsMade += int32_t(board.mPlants.LiveCount() > plantsBefore);
            if (board.mCursorObject->mCursorType != 0)
                board.CancelCursorItem();
            return;
        }
    }

    // The seed chooser's part on a level that chooses: the sunflower, the peashooter and the plants
    // the player found last, as a player picks for a level of new zombies.
    void ChooseSeedsIfNoneWere(Board& board)
    {
        SeedBank& bank = *board.mSeedBank;
        for (int32_t i = 0; i < bank.mNumPackets; ++i)
        {
            if (bank.mSeedPackets[size_t(i)].mSeedType != SEED_NONE)
                return;
        }
        std::vector<int32_t> chosen = {SUNFLOWER, PEASHOOTER};
        for (int32_t type = kNumSeedTypes - 1; type >= 0 && int32_t(chosen.size()) < bank.mNumPackets; --type)
        {
            if (app.HasSeedType(type) && type != SUNFLOWER && type != PEASHOOTER)
                chosen.push_back(type);
        }
        for (size_t i = 0; i < chosen.size(); ++i)
            bank.mSeedPackets[i].SetPacketType(chosen[i], SEED_NONE);
    }

    // How a level's run begins: the program started for it, or the level follows the one played
    // before in the same program.
    enum class Start
    {
        kNewProgram,
        kAfterLevel,
    };

    // The program started when the player stood at the start level (its loading preloaded for
    // that), and the player has since come to the level. A level after another keeps what the
    // program holds (its effect system, the animations loaded); either way the run starts from the
    // same player and the same seed.
    Played Play(int32_t level, int32_t finished, int32_t playUpdates, int32_t startLevel,
                Start start = Start::kNewProgram)
    {
        Played played;
        app.KillBoard();
        app.ProcessSafeDeleteList();
        if (start == Start::kNewProgram)
        {
            // As the program starts, with no animation loaded.
            app.mEffectSystem->FreeAll();
            FreeReanimDefinitions();
            InitReanimDefinitions();
            app.mEffectSystem = std::make_unique<EffectSystem>();
            app.mEffectSystem->Init();
        }
        // Each run starts from the same player: an earlier run's coins and kills are not kept.
        if (!mStartProfile)
            mStartProfile = *profile;
        *profile = *mStartProfile;
        std::fill(std::begin(gZombieTypesKilled), std::end(gZombieTypesKilled), false);
        SeedRandom(kSeed);
        mNextCell = 0;
        SetProgress(startLevel, finished);
        // What the loading thread preloads at start for this player.
        if (start == Start::kNewProgram)
            app.PreloadReanimations();
        SetProgress(level, finished);
        Board& board = NewAdventureBoard(level, finished);
        Tavo::Graphics g(&screen);
        for (int i = 0; i < 30000 && app.mGameScene == SCENE_LEVEL_INTRO; ++i)
        {
            Tick();
            if (board.mCutScene->mSeedChoosing && app.mSeedChooserScreen != nullptr)
                TestSupport::ChooseSeedsAndStart(app, board, *app.mSeedChooserScreen);
            if (i % 50 == 0)
            {
                board.Draw(&g);
                // The player reads the guide's talk on.
                board.MouseDownDispatch(400, 300, 1);
                board.MouseUpDispatch(400, 300, 1);
            }
        }
        EXPECT_EQ(app.mGameScene, SCENE_PLAYING);
        EXPECT_TRUE(board.mCutScene->mPreloaded);
        ChooseSeedsIfNoneWere(board);

        const std::vector<bool> before = LoadedReanims();
        const auto groupsBefore = LoadedGroups();
        {
            TestSupport::LogCapture log;
            for (int i = 0; i < playUpdates && app.mGameScene == SCENE_PLAYING && app.mBoard == &board; ++i)
            {
                PlayerActs(board, played);
                Tick();
                if (i % 25 == 0)
                    board.Draw(&g);
                ++played.playUpdates;
                played.zombiesMet = std::max(played.zombiesMet, int32_t(board.mZombies.LiveCount()));
            }
            for (const std::string& line : log.Texts())
            {
                if (line.find("failed to preload") != std::string::npos)
                    played.missedPreloads.push_back(line);
            }
        }
        played.ended = app.mGameScene != SCENE_PLAYING || app.mBoard != &board;
        const std::vector<bool> after = LoadedReanims();
        for (int32_t type = 0; type < NUM_REANIM_TYPES; ++type)
        {
            if (after[size_t(type)] && !before[size_t(type)])
                played.reanimsLoaded.push_back(type);
        }
        for (const std::string& group : LoadedGroups())
        {
            if (groupsBefore.count(group) == 0)
                played.groupsLoaded.insert(group);
        }
        played.hash = StateHash();
        return played;
    }

    TestSupport::TempFolder resources;
    TestSupport::ScopedResourceFolder folder{resources.Path() + "/"};
    Tavo::MemoryImage screen;
    int32_t mNextCell = 0;
    std::optional<PlayerProfile> mStartProfile;
};

TEST_F(CutScenePreloadTest, NothingLoadsDuringPlay)
{
    struct Case
    {
        int32_t level;
        int32_t finished;
        // Sun falls from the sky (day, pool and roof levels without a conveyor belt).
        bool skySun;
        // The player's level when the program started, 0 for the level played.
        int32_t startLevel = 0;
    };
    // A level of every backdrop, first played and played again, a conveyor-belt level, and levels
    // reached after the program started, with plants found since.
    const Case cases[] = {{1, 0, true},  {2, 0, true},   {8, 0, true},  {14, 1, false}, {22, 1, true},
                          {33, 1, false}, {41, 1, true}, {45, 1, false}, {2, 0, true, 1}, {12, 0, false, 9}};
    constexpr int32_t kPlayUpdates = 5000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.finished != 0 ? " again" : "") + " started at " +
                     std::to_string(c.startLevel));
        const int32_t startLevel = c.startLevel != 0 ? c.startLevel : c.level;
        const Played played = Play(c.level, c.finished, kPlayUpdates, startLevel);
        EXPECT_EQ(played.reanimsLoaded, std::vector<int32_t>{});
        EXPECT_TRUE(played.groupsLoaded.empty());
        EXPECT_EQ(played.missedPreloads, std::vector<std::string>{});
        // The play was real: plants, zombies and the sun came.
        EXPECT_TRUE(played.playUpdates == kPlayUpdates || played.ended) << played.playUpdates;
        EXPECT_GT(played.playUpdates, 1000);
        EXPECT_GT(played.plantsMade, 0);
        EXPECT_GT(played.zombiesMet, 0);
        if (c.skySun)
        {
            EXPECT_GT(played.coinsTaken, 0);
        }
        // The same level played again from a new program hashes alike.
        EXPECT_EQ(Play(c.level, c.finished, kPlayUpdates, startLevel).hash, played.hash);
    }
}

TEST_F(CutScenePreloadTest, ALevelAfterAnotherPlaysAsItDoesInANewProgram)
{
    struct Case
    {
        int32_t first;
        int32_t then;
        int32_t finished;
    };
    // Levels whose effects (the pool's sparkle, the fog and graves of the night, the roof) are
    // still alive when the board goes, followed by levels of other backdrops.
    const Case cases[] = {{22, 1, 1}, {14, 33, 1}, {41, 2, 1}};
    constexpr int32_t kPlayUpdates = 3000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.then) + " after level " + std::to_string(c.first));
        const Played alone = Play(c.then, c.finished, kPlayUpdates, c.then);
        Play(c.first, c.finished, kPlayUpdates, c.first);
        const Played after = Play(c.then, c.finished, kPlayUpdates, c.then, Start::kAfterLevel);
        EXPECT_GT(after.zombiesMet, 0);
        EXPECT_EQ(after.hash, alone.hash);
    }
}

} // namespace
