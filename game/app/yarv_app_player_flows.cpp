#include <string>

#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"

// The flows that answer the player dialogs: choosing, creating, renaming and deleting players.

bool YarvApp::SavePlayerList()
{
    mPlayerListSaveOwed = !mProfileMgr->Save();
    return !mPlayerListSaveOwed;
}

void YarvApp::DoNewUserDialog()
{
    KillDialogById(DIALOG_NEW_USER);
    // waiting: NewUserDialog (made for a new name, centred, added as dialog 30)
}

void YarvApp::DoUserDialog(bool)
{
    if (GetDialog(DIALOG_USER) == nullptr)
        return;
    // waiting: UserDialog (with ok the selected name becomes the current player), GameSelector::SyncProfile
    KillDialogById(DIALOG_USER);
}

void YarvApp::FinishNewUserDialog(bool)
{
    if (GetDialog(DIALOG_NEW_USER) == nullptr)
        return;
    // waiting: NewUserDialog::GetCleanName (the typed name), GameSelector::SyncProfile
}

void YarvApp::DoConfirmDeleteUserDialog(const std::string& name)
{
    KillDialogById(DIALOG_CONFIRM_DELETE_USER);
    DoDialog(DIALOG_CONFIRM_DELETE_USER, true, GetString("ARE_YOU_SURE", "Are You Sure?"),
             FormatMessage("DELETE_USER_WARNING", "This will permanently remove '%s' from the player roster!", name),
             std::string(), Tavo::BUTTONS_YES_NO);
}

void YarvApp::FinishDeleteUserDialog(bool)
{
    KillDialogById(DIALOG_CONFIRM_DELETE_USER);
    if (Tavo::Dialog* list = GetDialog(DIALOG_USER))
        widgetManager->SetFocus(list);
    // waiting: UserDialog (the selected name, RemoveSelectedName), GameSelector::SyncProfile
}

void YarvApp::FinishRenameUserDialog(bool)
{
    // waiting: UserDialog, NewUserDialog::GetCleanName
}
