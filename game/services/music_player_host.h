#pragma once

#include <cstdint>
#include <optional>

#include "game/data/background_type.h"
#include "game/data/game_mode.h"

// What the music player asks of the game: the mode, the current player's progress and the board
// being played. The application answers from its own state; tests script the answers.
class MusicPlayerHost
{
public:
    virtual ~MusicPlayerHost() = default;

    virtual GameMode GetGameMode() const = 0;
    // The current player's adventure level; 1 when no player is current.
    virtual int32_t GetPlayerLevel() const = 0;
    // The level of the board being played; empty while there is no board.
    virtual std::optional<int32_t> GetBoardLevel() const = 0;
    // Only asked while a board exists.
    virtual BackgroundType GetBoardBackground() const = 0;
    // The live zombies that still count for the level; only asked while a board exists.
    virtual int32_t CountActiveZombies() const = 0;
};
