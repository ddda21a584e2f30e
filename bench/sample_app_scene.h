#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_user_folder.h"
#include "bench/bench_yarv_app.h"
#include "bench/sample_set_files.h"
#include "effects/core/effect_system.h"
#include "effects/text/text_style.h"
#include "framework/files/pak_interface.h"
#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_main.h"
#include "game/board/board.h"
#include "game/data/resource_table.h"
#include "tools/sampledata/sample_set.h"

// The application after its loading work on the sample set's "main.pak" built in memory, the
// process set up as the program sets itself up: images, fonts and animations loaded, the effect
// system made, a black 800x600 memory image to draw into.
// Needs TAVO_RESOURCE_ID_LIST and the sample_set library.
class SampleAppScene
{
public:
    explicit SampleAppScene(const std::string& folderName) : mUserFolder(folderName)
    {
        setenv("SDL_AUDIO_DRIVER", "dummy", 0);
        const std::string pak = SampleData::BuildSamplePak(BenchSampleSet::Files());
        if (!mFiles.MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"))
            std::abort();
        mPreviousFiles = gPakInterface;
        gPakInterface = &mFiles;
        mPreviousHook = Tavo::gResourceGroupHook;
        mPreviousStyles = gTextFormatTable;
        mPreviousStyleCount = gTextFormatCount;
        SetUpYarvProcess();

        app = MakeAppReadyToLoad();
        app->LoadingThreadProc();
        if (app->LoadingFailed())
            std::abort();
        app->mEffectSystem = std::make_unique<EffectSystem>();
        app->mEffectSystem->Init();

        const std::vector<uint32_t> black(800 * 600, 0xFF000000);
        screen.SetBits(black.data(), 800, 600, true);
    }
    ~SampleAppScene()
    {
        app.reset();
        Tavo::gResourceGroupHook = mPreviousHook;
        gTextFormatTable = mPreviousStyles;
        gTextFormatCount = mPreviousStyleCount;
        gPakInterface = mPreviousFiles;
    }
    SampleAppScene(const SampleAppScene&) = delete;
    SampleAppScene& operator=(const SampleAppScene&) = delete;

    // An adventure level of a player who finished the adventure, in play; ends the run when the
    // board cannot be made.
    Board* PlayAdventureLevel(int32_t level)
    {
        app->mProfile = app->mProfileMgr->AddProfile("Bench");
        app->mProfile->mLevel = level;
        app->mProfile->FinishedAdventure() = 1;
        app->StartGame(GAMEMODE_ADVENTURE, false);
        if (app->mBoard == nullptr)
            std::abort();
        app->mGameScene = SCENE_PLAYING;
        return app->mBoard;
    }

    // The pixels of the screen no longer black.
    int64_t CountDrawnPixels()
    {
        const uint32_t* bits = screen.GetBits();
        int64_t drawn = 0;
        for (int i = 0; i < 800 * 600; ++i)
            drawn += bits[i] != 0xFF000000 ? 1 : 0;
        return drawn;
    }

    std::unique_ptr<YarvApp> app;
    Tavo::MemoryImage screen{nullptr};

private:
    BenchUserFolder mUserFolder;
    PakInterface mFiles;
    PakInterface* mPreviousFiles = nullptr;
    Tavo::ResourceGroupHook mPreviousHook = nullptr;
    TextStyle* mPreviousStyles = nullptr;
    int mPreviousStyleCount = 0;
};
