/*
 * Declares the music player's read-only adapter: it holds the application as const and offers
 * queries alone.
 */
#pragma once

#include "game/services/music_player_host.h"

class YarvApp;

// The music player's view of the game application.
class YarvMusicHost final : public MusicPlayerHost
{
public:
    explicit YarvMusicHost(const YarvApp& app) : mApp(app) {}

    GameMode GetGameMode() const override;
    int32_t GetPlayerLevel() const override;
    // Callers must test the optional before using the level.
    std::optional<int32_t> GetBoardLevel() const override;
    BackgroundType GetBoardBackground() const override;
    int32_t CountActiveZombies() const override;

private:
    const YarvApp& mApp;
};
