#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/services/game_scene.h"
#include "game/data/game_mode.h"

// The level on the board, as the state text names it.
struct LevelInPlay
{
    GameMode mGameMode;
    int32_t mLevel;
    bool mFinishedAdventure;
};

// The text naming the application's state in log lines and reports: the screen, or the level in
// play ("2-2", "F2-2" once the player has finished the adventure, or the mode's name key such as
// "[GEMROT]"); "Not Playing" in a playing scene without a board.
std::string AppStateText(GameScene scene, const std::optional<LevelInPlay>& level);

// The state text of gYarvApp; "Before App" when there is none. Any thread may ask: the scene is
// atomic, and off the main thread it is all that is read.
std::string GetAppStateString();
