#pragma once

#include <cstdint>
#include <string>

#include "game/data/game_mode.h"

class MusicPlayer;
class PlayerProfile;

// What the challenge screen asks of the application: the player whose trophies it shows, the
// pointer, the clock it counts quick clicks by, its sounds and music, and the screens its buttons
// lead to. Main thread only.
class ChallengeScreenHost
{
public:
    virtual ~ChallengeScreenHost() = default;

    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    virtual MusicPlayer* GetMusicPlayer() = 0;
    // The framework's update count.
    virtual uint32_t GetUpdateCount() const = 0;
    // The pointer is inside the window and the window has the input focus.
    virtual bool IsPointerInActiveWindow() const = 0;
    virtual int32_t GetMouseX() const = 0;
    virtual int32_t GetMouseY() const = 0;
    virtual int32_t GetInteger(const std::string& id, int32_t defaultValue) const = 0;
    // The application's text map.
    virtual std::string GetString(const std::string& id, const std::string& defaultText) const = 0;
    // Loads the resource group unless it is loaded; a failure ends the program with the
    // missing-data message.
    virtual void LoadResourceGroup(const std::string& name) = 0;

    virtual void PlaySample(int soundId) = 0;
    virtual void PlaySoundEffect(int32_t kind) = 0;

    // The screen leaves the widget tree; it is deleted after the current update.
    virtual void KillChallengeScreen() = 0;
    virtual void ReturnToMainMenu() = 0;
    // A level of the mode, its saved game continued when asked and one exists.
    virtual void StartGame(GameMode mode, bool resume) = 0;
};
