/*
 * Declares the adapter that gives the game's dialogs their access to the application. The music
 * and sound calls come from YarvHostBase, which also holds the application reference; the rest of
 * the interface is overridden here. Dialogs are identified by an integer id, which the lookup, add
 * and kill calls share.
 */
#pragma once

#include "game/app/yarv_host_base.h"
#include "game/screens/game_dialog_host.h"

class YarvApp;

// The game dialogs' view of the game application.
class YarvDialogHost final : public YarvHostBase<GameDialogHost>
{
public:
    explicit YarvDialogHost(YarvApp& app) : YarvHostBase(app) {}

    std::string GetString(const std::string& id, const std::string& defaultText) const override;
    void UsePointerCursor() override;
    void CheckTypedPhrasesOnBoard(int key) override;
    // Callers that need a particular dialog class have to cast the result themselves.
    Tavo::Dialog* GetDialog(int dialogId) const override;
    void AddDialogById(int dialogId, Tavo::Dialog* dialog) override;
    bool KillDialogById(int dialogId) override;
    YarvDialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void DoConfirmDeleteUserDialog(const std::string& name) override;
    GameMode GetGameMode() const override;
    void SetGameMode(GameMode mode) override;
    Board* GetBoard() const override;
    // Only records the result; leaving the board takes a separate call such as KillBoard or
    // ShowGameSelector.
    void SetBoardResult(BoardResult result) override;
    PlayerProfile* GetProfile() const override;
    ProfileMgr& GetProfileMgr() override;
    void SelectProfile(PlayerProfile* profile) override;
    void OpenMorbexWidget() override;
    void KillBoard() override;
    void StartLevelIntro() override;
    void ShowGameSelector() override;
    void ShowChallengeScreen(int32_t page) override;
};
