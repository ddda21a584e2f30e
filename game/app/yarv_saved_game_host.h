#pragma once

#include "game/save/saved_game_host.h"

class YarvApp;

// The saved-game code's view of the game application: its recorded file access and music.
class YarvSavedGameHost final : public SavedGameHost
{
public:
    explicit YarvSavedGameHost(YarvApp& app) : mApp(app) {}

    MusicPlayer* GetSavedGameMusic() override;
    bool WriteSavedGameFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    bool ReadSavedGameFile(const std::string& path, std::vector<uint8_t>& bytes) override;
    void StartPlayingLoadedGame() override;

private:
    YarvApp& mApp;
};
