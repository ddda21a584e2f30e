#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/screens/game_selector.h"

namespace
{
// The dialogs that belong to a level.
constexpr DialogId kLevelDialogs[] = {DIALOG_RESTART_CONFIRM, DIALOG_LEAVE_GAME, DIALOG_PAUSE, DIALOG_ALMANAC};
constexpr int kNormalPointerCursor = 0;
} // namespace

void YarvApp::ShowGameSelector()
{
    KillBoard();
    KillGameSelector();
    mGameScene = SCENE_MENU;
    mGameSelector = new GameSelector(this);
    mGameSelector->Resize(0, 0, width, height);
    widgetManager->AddWidget(mGameSelector);
    // Behind the dialogs that are already open.
    widgetManager->BringToBack(mGameSelector);
    widgetManager->SetFocus(mGameSelector);
}

void YarvApp::KillGameSelector()
{
    if (mGameSelector == nullptr)
        return;
    GameSelector* menu = mGameSelector;
    mGameSelector = nullptr;
    widgetManager->RemoveWidget(menu);
    SafeDeleteWidget(menu);
}

void YarvApp::KillBoard()
{
    for (DialogId dialogId : kLevelDialogs)
        KillDialogById(dialogId);
    // waiting: CloseOptionsDialog (the options dialog), the seed chooser's removal and the board's
    // own end come with the board and the pre-level screens.
    SetCursor(kNormalPointerCursor);
    EnforceCursor();
}
