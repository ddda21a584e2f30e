#pragma once

#include <cstdint>
#include <optional>

#include "game/services/music_player.h"

// The music player's view of a program with no level on: the menu and title screens' tunes.
class NoBoardMusicHost final : public MusicPlayerHost
{
public:
    GameMode GetGameMode() const override { return GAMEMODE_ADVENTURE; }
    int32_t GetPlayerLevel() const override { return 1; }
    std::optional<int32_t> GetBoardLevel() const override { return std::nullopt; }
    BackgroundType GetBoardBackground() const override { return BACKGROUND_DAY; }
    int32_t CountActiveZombies() const override { return 0; }
};
