#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "framework/util/log.h"
#include "framework/util/paths.h"
#include "framework/util/strings.h"
#include "framework/widgets/list_widget.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/screens/game_selector.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/user_dialog.h"

// The flows that answer the player dialogs: choosing, creating, renaming and deleting players.

namespace
{
constexpr const char* kOkFooter = "[DIALOG_BUTTON_OK]";

// The name is another player's: dialog 33 for a new player, 34 for a rename.
void ShowNameConflict(YarvApp& app, int dialogId)
{
    app.DoDialog(dialogId, true, app.GetString("NAME_CONFLICT", "Name Conflict"),
                 app.GetString("ENTER_UNIQUE_PLAYER_NAME",
                               "The name you entered is already being used.  Please enter a unique player name."),
                 kOkFooter, Tavo::BUTTONS_FOOTER);
}

// The player's id; 0, which no player has, for none.
uint32_t IdOf(const PlayerProfile* profile)
{
    return profile != nullptr ? profile->mId : 0;
}
} // namespace

bool YarvApp::SavePlayerList()
{
    mPlayerListSaveOwed = !mProfileMgr->Save();
    return !mPlayerListSaveOwed;
}

void YarvApp::WriteFailed(const std::string& fileName)
{
    if (shutdownFlag)
    {
        std::lock_guard<std::mutex> lock(mUnsavedMutex);
        if (std::find(mUnsavedOnTheWayOut.begin(), mUnsavedOnTheWayOut.end(), fileName) == mUnsavedOnTheWayOut.end())
            mUnsavedOnTheWayOut.push_back(fileName);
    }
    if (mSaveFailureReported)
        return;
    // Told at the next update; on the way out only once every write has been made, so that the box
    // holds none of them back.
    mSaveFailureOwed = true;
}

void YarvApp::ShowSaveFailure()
{
    if (!IsMainThread() || !mSaveFailureOwed.exchange(false) || mSaveFailureReported.exchange(true))
        return;
    const std::string header = GetString("SAVE_FAILED_HEADER", "Progress Not Saved");
    std::string told;
    const std::string text = SaveFailureText(told);
    LogFormatted("{}", told);
    if (!shutdownFlag)
    {
        DoDialog(DIALOG_SAVE_FAILED, true, header, text, kOkFooter, Tavo::BUTTONS_FOOTER);
        return;
    }
    // A replay ends silently; the recorded run showed the box.
    if (!demoPlaying)
        messagePresenter->ShowError(window, header, text);
}

void YarvApp::TellSaveFailureOnTheWayOut()
{
    if (!IsMainThread())
        return;
    std::vector<std::string> unsaved;
    {
        std::lock_guard<std::mutex> lock(mUnsavedMutex);
        unsaved.swap(mUnsavedOnTheWayOut);
    }
    if (!unsaved.empty())
    {
        std::string names;
        for (const std::string& name : unsaved)
            names += (names.empty() ? "'" : ", '") + name + "'";
        LogFormatted("Not saved on the way out: {}", names);
    }
    // A session's logout or a launcher waits for no one to answer a box, and may end the program
    // hard soon after asking: the log keeps the word.
    if (quitFromOutside && mSaveFailureOwed && !mSaveFailureReported.exchange(true))
    {
        mSaveFailureOwed = false;
        LogFormatted("Saving in '{}' failed; the quit came from outside the program, so no box tells the player",
                     gUserDataFolder);
        return;
    }
    ShowSaveFailure();
}

void YarvApp::PlayerChanged(uint32_t previousId)
{
    widgetManager->MarkAllDirty();
    if (mGameSelector == nullptr)
        return;
    // Only another player needs their animations preloaded behind the loading message.
    mGameSelector->SyncProfile(IdOf(mProfile) != previousId);
}

void YarvApp::DoNewUserDialog()
{
    ShowNewUserDialog(&mDialogHost, false);
}

void YarvApp::DoUserDialog(bool ok)
{
    Tavo::Dialog* open = GetDialog(DIALOG_USER);
    if (open == nullptr)
        return;
    auto* list = dynamic_cast<UserDialog*>(open);
    if (ok && list != nullptr)
    {
        const uint32_t previousId = IdOf(mProfile);
        const std::string name = list->GetSelectedName();
        PlayerProfile* chosen = name.empty() ? nullptr : mProfileMgr->GetProfile(name);
        if (chosen != nullptr)
        {
            mProfile = chosen;
            PlayerChanged(previousId);
        }
    }
    KillDialogById(DIALOG_USER);
}

void YarvApp::FinishNewUserDialog(bool ok)
{
    auto* entry = dynamic_cast<NewUserDialog*>(GetDialog(DIALOG_NEW_USER));
    if (entry == nullptr)
        return;
    if (!ok && mProfile != nullptr)
    {
        KillDialogById(DIALOG_NEW_USER);
        return;
    }
    const std::string name = entry->GetCleanName();
    if (!ok || name.empty())
    {
        DoDialog(DIALOG_NEW_USER_ERROR, true, GetString("ENTER_YOUR_NAME", "Enter Your Name"),
                 GetString("USER_ERROR_MESSAGE", "Please enter your name to create a new user profile for storing "
                                                 "high score data and game progress."),
                 kOkFooter, Tavo::BUTTONS_FOOTER);
        return;
    }
    const uint32_t previousId = IdOf(mProfile);
    PlayerProfile* added = mProfileMgr->AddProfile(name);
    if (added == nullptr)
    {
        ShowNameConflict(*this, DIALOG_NEW_USER_ERROR);
        return;
    }
    // Adding may have let the least recently used player go; the new one is current at once.
    mProfile = added;
    SavePlayerList();
    KillDialogById(DIALOG_USER);
    KillDialogById(DIALOG_NEW_USER);
    PlayerChanged(previousId);
}

void YarvApp::DoConfirmDeleteUserDialog(const std::string& name)
{
    KillDialogById(DIALOG_CONFIRM_DELETE_USER);
    DoDialog(DIALOG_CONFIRM_DELETE_USER, true, GetString("ARE_YOU_SURE", "Are You Sure?"),
             FormatMessage("DELETE_USER_WARNING", "This will permanently remove '%s' from the player roster!", name),
             std::string(), Tavo::BUTTONS_YES_NO);
}

void YarvApp::FinishDeleteUserDialog(bool ok)
{
    KillDialogById(DIALOG_CONFIRM_DELETE_USER);
    auto* list = dynamic_cast<UserDialog*>(GetDialog(DIALOG_USER));
    if (list == nullptr)
        return;
    widgetManager->SetFocus(list);
    if (!ok)
        return;
    const std::string name = list->GetSelectedName();
    if (name.empty())
        return;

    const uint32_t previousId = IdOf(mProfile);
    auto deleted = mProfileMgr->Find(name);
    if (deleted != mProfileMgr->End())
    {
        // By identity: the entry is freed with the player.
        if (mProfile == &deleted->second)
            mProfile = nullptr;
        mProfileMgr->DeleteProfile(deleted);
    }
    list->RemoveSelectedName();
    if (mProfile == nullptr)
    {
        const std::string selected = list->GetSelectedName();
        if (!selected.empty())
            mProfile = mProfileMgr->GetProfile(selected);
        if (mProfile == nullptr)
            mProfile = mProfileMgr->GetAnyProfile();
    }
    SavePlayerList();
    if (mProfile == nullptr)
        DoNewUserDialog();
    PlayerChanged(previousId);
}

void YarvApp::FinishRenameUserDialog(bool ok)
{
    auto* list = dynamic_cast<UserDialog*>(GetDialog(DIALOG_USER));
    if (!ok)
    {
        KillDialogById(DIALOG_RENAME_USER);
        if (list != nullptr)
            widgetManager->SetFocus(list);
        return;
    }
    auto* entry = dynamic_cast<NewUserDialog*>(GetDialog(DIALOG_RENAME_USER));
    if (list == nullptr || entry == nullptr)
        return;
    const std::string newName = entry->GetCleanName();
    if (newName.empty())
        return;

    const std::string oldName = list->GetSelectedName();
    bool renamed = false;
    if (!oldName.empty() && mProfileMgr->Find(oldName) != mProfileMgr->End() &&
        (Tavo::EqualsIgnoringCase(oldName, newName) || mProfileMgr->Find(newName) == mProfileMgr->End()))
    {
        // The renamed entry may be a new one: when it is the current player's, the rename points the
        // current player at it.
        renamed = mProfileMgr->RenameProfile(oldName, newName, mProfile);
    }
    if (!renamed)
    {
        ShowNameConflict(*this, DIALOG_RENAME_USER_ERROR);
        return;
    }
    // The rename wrote the list without telling whether it could; written again, a failure is owed.
    SavePlayerList();
    list->mUserList->SetLine(list->mUserList->selected, newName);
    widgetManager->MarkAllDirty();
    KillDialogById(DIALOG_RENAME_USER);
    widgetManager->SetFocus(list);
}
