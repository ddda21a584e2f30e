/*
 * Answers the seed chooser's questions and carries out its requests by reading the application's
 * fields or calling its methods. Nothing is cached here, so a query reflects the application at
 * the moment of the call. Some requests, such as the almanac and the store, come back only after
 * the player is done, while the imitater dialog is merely opened.
 */
#include "game/app/yarv_seed_chooser_host.h"

#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/screens/almanac_dialog.h"
#include "game/screens/imitater_dialog.h"
#include "game/screens/seed_chooser.h"

Board* YarvSeedChooserHost::GetBoard() const
{
    return mApp.mBoard;
}

PlayerProfile* YarvSeedChooserHost::GetProfile() const
{
    return mApp.mProfile;
}

GameMode YarvSeedChooserHost::GetGameMode() const
{
    return mApp.mGameMode;
}

GameScene YarvSeedChooserHost::GetGameScene() const
{
    return mApp.mGameScene;
}

SeedChooserScreen* YarvSeedChooserHost::GetSeedChooser() const
{
    return mApp.mSeedChooserScreen;
}

bool YarvSeedChooserHost::IsShuttingDown() const
{
    // Either flag is enough, so a close request counts even while shutdownFlag is still clear.
    return mApp.shutdownFlag || mApp.mCloseRequested;
}

bool YarvSeedChooserHost::HasSeedType(int32_t seedType) const
{
    return mApp.HasSeedType(seedType);
}

int32_t YarvSeedChooserHost::GetUnlockedSeedCount() const
{
    return mApp.GetUnlockedSeedCount();
}

int32_t YarvSeedChooserHost::GetMouseX() const
{
    return mApp.widgetManager->lastMouseX;
}

int32_t YarvSeedChooserHost::GetMouseY() const
{
    return mApp.widgetManager->lastMouseY;
}

bool YarvSeedChooserHost::IsMouseInWindow() const
{
    return mApp.mouseInWindow;
}

bool YarvSeedChooserHost::IsActive() const
{
    return mApp.active;
}

void YarvSeedChooserHost::SetCursorSlot(int32_t slot)
{
    // The slot is set first, so that the enforcing call after it sees the new one.
    mApp.SetCursor(slot);
    mApp.EnforceCursor();
}

int32_t YarvSeedChooserHost::GetDialogCount() const
{
    return mApp.GetDialogCount();
}

bool YarvSeedChooserHost::IsDialogOpen(int32_t dialogId) const
{
    return mApp.GetDialog(dialogId) != nullptr;
}

void YarvSeedChooserHost::KillDialog(int32_t dialogId)
{
    mApp.KillDialogById(dialogId);
}

int32_t YarvSeedChooserHost::DoModalMessage(int32_t dialogId, const std::string& header, const std::string& lines,
                                            const std::string& yesLabel, const std::string& noLabel,
                                            int32_t buttonMode)
{
    return mApp.DoModalMessage(dialogId, header, lines, yesLabel, noLabel, buttonMode);
}

void YarvSeedChooserHost::OpenImitaterDialog(SeedChooserScreen& chooser)
{
    auto* dialog = new ImitaterDialog(&mApp.mDialogHost, *this);
    // The application takes the dialog under its id, which is how IsDialogOpen and KillDialog find
    // it later.
    mApp.AddDialogById(DIALOG_IMITATER, dialog);
    // Centres the dialog at its own size by halving the leftover space: a chooser 800 wide and a
    // dialog 300 wide give x = 250. The chooser's own position is not added.
    dialog->Resize((chooser.width - dialog->width) / 2, (chooser.height - dialog->height) / 2, dialog->width,
                   dialog->height);
    mApp.widgetManager->SetFocus(dialog);
}

void YarvSeedChooserHost::DoAlmanacDialog(int32_t zombieType)
{
    mApp.DoAlmanacDialog(-1, zombieType)->WaitForResult(true);
}

bool YarvSeedChooserHost::VisitStore()
{
    // The -1 leaves the next-level button alone and true relabels the back button for a return to
    // the game. The result says whether to go on to the tree.
    return mApp.WaitForStore(-1, true);
}

void YarvSeedChooserHost::DoOptionsDialog()
{
    mApp.DoOptionsDialog(false);
}

void YarvSeedChooserHost::KillBoard()
{
    mApp.KillBoard();
}

void YarvSeedChooserHost::StartGame(GameMode mode, bool resume)
{
    mApp.StartGame(mode, resume);
}

int32_t YarvSeedChooserHost::GetInteger(const std::string& key, int32_t defaultValue) const
{
    return mApp.GetInteger(key, defaultValue);
}
