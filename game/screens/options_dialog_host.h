#pragma once

#include <cstdint>
#include <string>

#include "game/services/game_scene.h"
#include "game/data/game_mode.h"

class Board;
class NewOptionsDialog;
class PlayerProfile;

// What the options dialog asks of the application: the volumes and the display mode it shows, the
// level and the player that decide its buttons, and the screens and dialogs its buttons lead to.
// Main thread only.
class OptionsDialogHost
{
public:
    virtual ~OptionsDialogHost() = default;

    virtual Board* GetBoard() const = 0;
    // Null when there is no current player.
    virtual PlayerProfile* GetProfile() const = 0;
    virtual GameMode GetGameMode() const = 0;
    virtual GameScene GetGameScene() const = 0;
    // The open options dialog, or null. A handler that waited for a nested dialog compares itself
    // with it before touching any member: the nested loop may have deleted it.
    virtual NewOptionsDialog* GetOptionsDialog() const = 0;
    virtual bool IsShuttingDown() const = 0;
    virtual bool IsWindowed() const = 0;

    virtual double GetMusicVolume() const = 0;
    virtual void SetMusicVolume(double volume) = 0;
    virtual double GetSfxVolume() const = 0;
    virtual void SetSfxVolume(double volume) = 0;
    // The playing sound effects that follow the music take the loudness the two volumes give them.
    virtual void ApplyMusicVolumeToSoundEffects() = 0;
    virtual void PlaySample(int soundId) = 0;

    // The properties ("properties/Layout.xml" among them) and the application's text map.
    virtual int32_t GetInteger(const std::string& id, int32_t defaultValue) const = 0;
    virtual double GetDouble(const std::string& id, double defaultValue) const = 0;
    virtual std::string GetString(const std::string& id, const std::string& defaultText) const = 0;

    // The board's typed phrases hear the key.
    virtual void CheckTypedPhrases(int32_t key) = 0;

    // Applies the check boxes and closes the dialog.
    virtual void CloseOptionsDialog() = 0;
    // Opens the almanac and waits until it is closed.
    virtual void DoAlmanacDialog() = 0;
    // The menu's credits: the options and the menu go, the credits' award screen shows.
    virtual void ShowCredits() = 0;
    virtual void DoLeaveGameDialog() = 0;
    // Leaves the level for the main menu without asking.
    virtual void QuitToMainMenu() = 0;
    // Asks whether to restart (dialog 23) with the texts and waits; the button id that answered, 0
    // when the dialog was closed without an answer.
    virtual int AskRestart(const std::string& header, const std::string& lines) = 0;
    // The level of the current mode starts anew; the abandoned board's yeti flag carries over.
    virtual void RestartLevel() = 0;
};
