#pragma once

// The fixture of every board test: an application without a window on the shared application
// fixture, a seeded generator, a fixed level seed, one player kept in memory, an effect system, and
// boards started the way the game starts them. Header-only: only the game's tests include it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "framework/audio/music_interface.h"
#include "framework/audio/sound_manager.h"
#include "framework/util/paths.h"
#include "framework/util/random.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/player/player_profile.h"
#include "tests/game/data/resource_globals_guard.h"
#include "tests/support/app_fixture.h"

namespace TestSupport
{

// The game's application with its sounds recorded instead of played and no nested main loop.
class BoardTestApp : public YarvApp
{
public:
    BoardTestApp()
    {
        widgetManager->width = 800;
        widgetManager->height = 600;
    }
    void StopSoundEffect(int32_t kind) override { stoppedSounds.push_back(kind); }
    void PlaySoundEffect(int32_t kind) override { sounds.push_back(kind); }
    void PlaySoundEffectPitched(int32_t kind, float pitch) override
    {
        sounds.push_back(kind);
        pitches.push_back(pitch);
    }
    void PlaySample(int soundId) override
    {
        samples.push_back(soundId);
        sampleMuted.push_back(mSoundEffectsMuted);
    }
    void PlaySamplePitch(int soundId, int pitch) override { pitchedSamples.push_back({soundId, pitch}); }
    // A nested main loop (a dialog waiting for its answer) runs the test's step, when it set one;
    // the loop ends when the step returns false.
    bool RunMainLoopStep() override { return loopStep ? loopStep() : false; }
    // The screens the level flow shows, in order ("award 0 after", "challenge 3"), and the saves of
    // the running level it asks for.
    void ShowAwardScreen(int32_t kind, bool afterLevel) override
    {
        screens.push_back("award " + std::to_string(kind) + (afterLevel ? " after" : ""));
        YarvApp::ShowAwardScreen(kind, afterLevel);
    }
    void ShowChallengeScreen(int32_t page) override
    {
        screens.push_back("challenge " + std::to_string(page));
        YarvApp::ShowChallengeScreen(page);
    }
    // The screen-mode switches asked for, none made: there is no window to remake.
    void SwitchScreenModeEx(bool windowed, bool option, bool) override
    {
        screenModeSwitches.push_back(std::string("windowed ") + (windowed ? "true" : "false") + " 3d " +
                                     (option ? "true" : "false"));
    }
    void SaveRunningLevel() override
    {
        ++levelSaves;
        if (forwardLevelSaves)
            YarvApp::SaveRunningLevel();
    }

    std::vector<int32_t> stoppedSounds;
    std::vector<int32_t> sounds;
    std::vector<float> pitches;
    std::vector<int> samples;
    // Whether the sound effects were muted as each sample was asked for (the real app plays none then).
    std::vector<bool> sampleMuted;
    std::vector<std::pair<int, int>> pitchedSamples;
    std::vector<std::string> screens;
    std::vector<std::string> screenModeSwitches;
    int levelSaves = 0;
    std::function<bool()> loopStep;
    // The saves reach the board too (they are only counted otherwise).
    bool forwardLevelSaves = false;
};

class BoardFixture : public AppFixture
{
protected:
    static constexpr uint32_t kSeed = 20261215;
    static constexpr int32_t kLevelSeed = 777;

    void SetUp() override
    {
        AppFixture::SetUp();
        Attach(app);
        // The player's files of this test alone: tests run side by side in one working folder.
        gUserDataFolder = saves.Path() + "/";
        SeedRandom(kSeed);
        app.mLevelSeed = kLevelSeed;
        profile = app.mProfileMgr->AddProfile("Board Tester");
        ASSERT_NE(profile, nullptr);
        app.mProfile = profile;
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
    }

    void TearDown() override
    {
        app.KillBoard();
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
        // The application's destructor shuts the mixer down, which needs SDL still running.
        app.resourceManager.reset();
        app.musicInterface.reset();
        app.soundManager.reset();
        AppFixture::TearDown();
    }

    // The player's progress: the adventure level, and how often the adventure was finished.
    void SetProgress(int32_t level, int32_t finished)
    {
        profile->mLevel = level;
        profile->FinishedAdventure() = finished;
    }

    // A new level of the mode, as the game starts one; sounds stay quiet on it.
    Board& NewBoard(GameMode mode)
    {
        app.StartGame(mode, false);
        app.mSoundEffectsMuted = true;
        EXPECT_NE(app.mBoard, nullptr);
        return *app.mBoard;
    }

    Board& NewAdventureBoard(int32_t level, int32_t finished = 0)
    {
        SetProgress(level, finished);
        return NewBoard(GAMEMODE_ADVENTURE);
    }

    // Play begins (the intro's own ending comes with the cut-scene), and the seed chooser goes as
    // the intro's end takes it away.
    void BeginPlay()
    {
        app.mGameScene = SCENE_PLAYING;
        app.KillSeedChooserScreen();
    }

    // Updates of the whole game, as the main loop runs them.
    void Tick(int updates = 1)
    {
        for (int i = 0; i < updates; ++i)
            app.UpdateFrames();
    }

    // How many zombies of the type the middle wave of the current board brings.
    int CountInMiddleWave(int32_t zombieType) const
    {
        const Board& board = *app.mBoard;
        int count = 0;
        for (int32_t type : board.mWaves[board.mNumWaves / 2])
            count += type == zombieType ? 1 : 0;
        return count;
    }

    uint64_t StateHash() const { return app.mBoard != nullptr ? BoardStateHash(*app.mBoard) : 0; }

    // A plant record on a cell of the board with its box and health, as the planting leaves it.
    Plant& PutPlant(Board& board, int32_t seedType, int32_t col, int32_t row, int32_t health = 300)
    {
        Plant* plant = board.mPlants.Alloc();
        EXPECT_NE(plant, nullptr);
        plant->mSeedType = seedType;
        plant->mImitaterType = SEED_NONE;
        plant->mColumn = col;
        plant->mRow = row;
        plant->mX = board.GridToPixelX(col, row);
        plant->mY = board.GridToPixelY(col, row);
        plant->mWidth = 80;
        plant->mHeight = 80;
        plant->mHealth = health;
        plant->mMaxHealth = health;
        return *plant;
    }

    // A plain image of one colour for a resource global, kept for the test's lifetime.
    Tavo::MemoryImage* MakeImage(Tavo::MemoryImage*& global, int width, int height, uint32_t argb,
                                 int columns = 1)
    {
        auto image = std::make_unique<Tavo::MemoryImage>();
        image->Create(width, height);
        uint32_t* bits = image->GetBits();
        for (int i = 0; i < width * height; ++i)
            bits[i] = argb;
        image->BitsChanged();
        image->celColumns = columns;
        global = image.get();
        images.push_back(std::move(image));
        return global;
    }

    ScopedResourceGlobals globals;
    BoardTestApp app;
    PlayerProfile* profile = nullptr;
    std::vector<std::unique_ptr<Tavo::MemoryImage>> images;
};

} // namespace TestSupport
