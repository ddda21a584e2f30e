#pragma once

#include <cstdint>
#include <string>

#include "game/data/game_mode.h"
#include "game/services/game_scene.h"

class Board;
class PlayerProfile;
class ProfileMgr;
class YarvDialog;
namespace Tavo
{
class Dialog;
}

// What the game's dialogs (the stone-framed base and the player, level and terms dialogs built on
// it) ask of the application: texts and sounds, the other dialogs by id, the player and the mode,
// and the screens an answer leads to.
class GameDialogHost
{
public:
    virtual ~GameDialogHost() = default;

    virtual std::string GetString(const std::string& id, const std::string& defaultText) const = 0;
    // One sound played once; nothing while sound effects are muted.
    virtual void PlaySample(int soundId) = 0;
    // A sound effect of the kind, kept in the application's slots.
    virtual void PlaySoundEffect(int32_t kind) = 0;
    // A new dialog shows the pointer, at once rather than on the next mouse move.
    virtual void UsePointerCursor() = 0;
    // The board's typed phrases, which go on working while the game is paused; nothing without
    // a board.
    virtual void CheckTypedPhrasesOnBoard(int key) = 0;

    // Null when no dialog of the id is open.
    virtual Tavo::Dialog* GetDialog(int dialogId) const = 0;
    virtual void AddDialogById(int dialogId, Tavo::Dialog* dialog) = 0;
    // False when no dialog of the id was open.
    virtual bool KillDialogById(int dialogId) = 0;
    // Translates the texts, replaces a dialog of the same id and gives the new one the focus when
    // nothing has it.
    virtual YarvDialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode) = 0;
    // The dialog's answer goes to the application as a button of it would send it.
    virtual void DialogButtonDepress(int dialogId, int buttonId) = 0;
    virtual void DoConfirmDeleteUserDialog(const std::string& name) = 0;

    virtual GameMode GetGameMode() const = 0;
    virtual void SetGameMode(GameMode mode) = 0;
    // The board being played; null when there is none.
    virtual Board* GetBoard() const = 0;
    virtual void SetBoardResult(BoardResult result) = 0;
    // The current player; null when there is none.
    virtual PlayerProfile* GetProfile() const = 0;
    virtual ProfileMgr& GetProfileMgr() = 0;
    // Makes the player current: the screen is redrawn and the main menu shows them.
    virtual void SelectProfile(PlayerProfile* profile) = 0;
    // The main menu's avatar widget opens, when the menu and the widget are there.
    virtual void OpenMorbexWidget() = 0;

    virtual void KillBoard() = 0;
    // The level starts over without looking for a saved game.
    virtual void StartLevelIntro() = 0;
    virtual void ShowGameSelector() = 0;
    virtual void ShowChallengeScreen(int32_t page) = 0;

protected:
    GameDialogHost() = default;
    GameDialogHost(const GameDialogHost&) = default;
    GameDialogHost& operator=(const GameDialogHost&) = default;
};
