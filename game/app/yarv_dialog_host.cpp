/*
 * Answers the game dialogs' requests from the application's own state and methods. Some calls read
 * or write a field such as the game mode, the board result or the profile; the others start an
 * application action such as showing a screen or killing the board. The board and the main menu
 * may be absent, and the calls made on them here are then skipped. Nothing is cached, so a dialog
 * sees a change as soon as the application holds it.
 */
#include "game/app/yarv_dialog_host.h"

#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/screens/game_selector.h"
#include "game/screens/morbex_widget.h"

namespace
{
constexpr int kCursorPointer = 0;
} // namespace

std::string YarvDialogHost::GetString(const std::string& id, const std::string& defaultText) const
{
    return mApp.GetString(id, defaultText);
}

void YarvDialogHost::UsePointerCursor()
{
    // The cursor is first chosen and then enforced; the second call has to follow the first so
    // that it works with the new choice.
    mApp.SetCursor(kCursorPointer);
    mApp.EnforceCursor();
}

void YarvDialogHost::CheckTypedPhrasesOnBoard(int key)
{
    // Keys typed while no board exists are dropped.
    if (mApp.mBoard != nullptr)
        mApp.mBoard->CheckTypedPhrases(key);
}

Tavo::Dialog* YarvDialogHost::GetDialog(int dialogId) const
{
    return mApp.GetDialog(dialogId);
}

void YarvDialogHost::AddDialogById(int dialogId, Tavo::Dialog* dialog)
{
    mApp.AddDialogById(dialogId, dialog);
}

bool YarvDialogHost::KillDialogById(int dialogId)
{
    return mApp.KillDialogById(dialogId);
}

YarvDialog* YarvDialogHost::DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                                     const std::string& footer, int buttonMode)
{
    return mApp.DoDialog(dialogId, isModal, header, lines, footer, buttonMode);
}

void YarvDialogHost::DialogButtonDepress(int dialogId, int buttonId)
{
    mApp.DialogButtonDepress(dialogId, buttonId);
}

void YarvDialogHost::DoConfirmDeleteUserDialog(const std::string& name)
{
    mApp.DoConfirmDeleteUserDialog(name);
}

GameMode YarvDialogHost::GetGameMode() const
{
    return mApp.mGameMode;
}

void YarvDialogHost::SetGameMode(GameMode mode)
{
    mApp.mGameMode = mode;
}

Board* YarvDialogHost::GetBoard() const
{
    return mApp.mBoard;
}

void YarvDialogHost::SetBoardResult(BoardResult result)
{
    mApp.mBoardResult = result;
}

PlayerProfile* YarvDialogHost::GetProfile() const
{
    return mApp.mProfile;
}

ProfileMgr& YarvDialogHost::GetProfileMgr()
{
    // Hands out a reference, so the profile manager must already exist when a dialog asks for it.
    return *mApp.mProfileMgr;
}

void YarvDialogHost::SelectProfile(PlayerProfile* profile)
{
    // The new profile is stored before the menu is synced, so whatever reads the application's
    // profile during SyncProfile gets the new player and not the previous one.
    mApp.mProfile = profile;
    mApp.widgetManager->MarkAllDirty();
    // Players can also be changed while the main menu is not there; then only the profile and the
    // redraw matter.
    if (mApp.mGameSelector != nullptr)
        mApp.mGameSelector->SyncProfile(true);
}

void YarvDialogHost::OpenMorbexWidget()
{
    // Both the menu and its widget are checked, as the widget is reached through the menu.
    if (mApp.mGameSelector != nullptr && mApp.mGameSelector->mMorbexWidget)
        mApp.mGameSelector->mMorbexWidget->Open();
}

void YarvDialogHost::KillBoard()
{
    mApp.KillBoard();
}

void YarvDialogHost::StartLevelIntro()
{
    mApp.StartLevelIntro();
}

void YarvDialogHost::ShowGameSelector()
{
    mApp.ShowGameSelector();
}

void YarvDialogHost::ShowChallengeScreen(int32_t page)
{
    mApp.ShowChallengeScreen(page);
}
