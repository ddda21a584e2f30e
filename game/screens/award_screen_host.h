#pragma once

#include <cstdint>
#include <string>

#include "game/data/game_mode.h"

class AwardScreen;
class MusicPlayer;
class PlayerProfile;

// What the award screen asks of the application: the player and the mode just played, the
// achievements and trophies, sounds and music, its resource groups, the dialogs over it and the
// screens it leads to. Main thread only.
class AwardScreenHost
{
public:
    virtual ~AwardScreenHost() = default;

    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    virtual GameMode GetGameMode() const = 0;
    virtual bool HasAllTrophies() const = 0;
    virtual int32_t CountTrophiesOnPage(int32_t page) const = 0;
    virtual void GrantAchievement(int32_t id, bool show) = 0;
    // A string of the properties files, or the default.
    virtual std::string GetString(const std::string& id, const std::string& defaultText) const = 0;

    // Null before the music player is made.
    virtual MusicPlayer* GetMusicPlayer() = 0;
    virtual void PlaySample(int32_t soundId) = 0;
    virtual void PlaySoundEffect(int32_t kind) = 0;
    // Loads a resource group unless it is loaded; a group that cannot be loaded ends the program.
    virtual void LoadResourceGroup(const std::string& name) = 0;

    virtual int32_t GetDialogCount() const = 0;
    virtual bool IsDialogOpen(int32_t dialogId) const = 0;
    // 0 the arrow, 1 the hand; applied at once.
    virtual void SetCursorSlot(int32_t slot) = 0;

    // The screen is still the application's award screen and the program is not shutting down: a
    // handler that waited for a nested dialog goes on only then. Only the address is compared.
    virtual bool IsCurrentAwardScreen(const AwardScreen* screen) const = 0;
    // Takes the award screen out of the widget tree; it is deleted after the current update.
    virtual void KillAwardScreen() = 0;
    virtual void ShowAwardScreen(int32_t awardKind, bool showAchievements) = 0;
    virtual void ShowGameSelector() = 0;
    virtual void ShowChallengeScreen(int32_t page) = 0;
    virtual void StartGame(GameMode mode, bool resume) = 0;
    // The credits, in place of the award screen.
    virtual void ShowCreditScreen() = 0;
    // The almanac on its index page, over the screen; returns once it is closed.
    virtual void WaitForAlmanac() = 0;
    // The store over the screen, its leave button leading to the next level and its shopkeeper
    // opening with the message; returns once it is closed.
    virtual void WaitForStore(int32_t shopkeeperMessage) = 0;
    // The zen garden's first visit, in place of the award screen.
    virtual void StartZenGardenTutorial() = 0;
};
