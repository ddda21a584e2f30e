#pragma once

#include <cstdlib>
#include <memory>

#include "effects/definitions/reanim_definitions.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/resources/resource_manager.h"
#include "game/services/music_player.h"
#include "game/app/yarv_app.h"
#include "tools/sampledata/sample_set.h"

// A fresh application on the mounted sample set as the program has it when the loading thread
// starts: sound and music made, the manifest read, the "Init" group loaded, the definition table
// empty. Aborts when the set does not load: a benchmark on half the data measures nothing.
inline std::unique_ptr<YarvApp> MakeAppReadyToLoad()
{
    auto app = std::make_unique<YarvApp>();
    app->soundManager = std::make_unique<Tavo::SDLSoundManager>(*app);
    app->musicInterface.reset(app->CreateMusicInterface());
    app->mMusicPlayer = std::make_unique<MusicPlayer>(app->musicInterface.get(), nullptr);
    if (!app->resourceManager->ParseManifestFile(SampleData::kManifestPath) ||
        !LoadResourceGroupTimed(app->resourceManager.get(), "Init"))
        std::abort();
    InitReanimDefinitions();
    return app;
}
