#pragma once

// The game application without a window that the saved-game fuzz target, its seed writer and the
// saved-game checker make boards on: fixed level seed and generator, an effect system, no player.

#include <memory>

#include "effects/core/effect_system.h"
#include "framework/util/random.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"

inline YarvApp& HeadlessBoardApp()
{
    static YarvApp* app = [] {
        auto* made = new YarvApp();
        made->mLevelSeed = 777;
        made->mEffectSystem = std::make_unique<EffectSystem>();
        made->mEffectSystem->Init();
        return made;
    }();
    return *app;
}

// A board as the application makes one to load a saved game into, the same for every call.
inline Board& HeadlessNewBoard()
{
    YarvApp& app = HeadlessBoardApp();
    SeedRandom(20261215);
    app.MakeNewBoard();
    app.ProcessSafeDeleteList();
    return *app.mBoard;
}
