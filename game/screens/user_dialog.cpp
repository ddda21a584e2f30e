#include "game/screens/user_dialog.h"

#include "framework/widgets/list_widget.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/player/profile_mgr.h"
#include "game/screens/game_dialog_host.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/yarv_edit_widget.h"
#include "game/screens/yarv_stone_button.h"

namespace
{
constexpr int kListLineHeight = 24;
constexpr int kListSideInset = 30;
constexpr int kListTop = 103;
constexpr int kListHeight = 200;

std::string CreateLineText(GameDialogHost* host)
{
    return host->GetString("CREATE_NEW_USER", "(Create a New User)");
}
} // namespace

UserDialog::UserDialog(GameDialogHost* host)
    : YarvDialog(host, DIALOG_USER, true, host->GetString("WHO_ARE_YOU", "WHO ARE YOU?"), "", "",
                 Tavo::BUTTONS_OK_CANCEL)
{
    mUserList = std::make_unique<Tavo::ListWidget>(0, FONT_FENWABEX16, this);
    mUserList->itemHeight = kListLineHeight;
    mUserList->justification = Tavo::LISTJUSTIFY_CENTER;
    mUserList->drawOutline = true;
    // The chosen player's name is black on the selection: the list's colours carry no alpha, so
    // every one of them is opaque.
    mUserList->colors = {Tavo::Color{23, 24, 35, 255},   Tavo::Color{0, 0, 0, 255},     Tavo::Color{235, 225, 180, 255},
                         Tavo::Color{255, 255, 255, 255}, Tavo::Color{20, 180, 15, 255}, Tavo::Color{0, 0, 0, 255}};
    // The ids 0 and 1 are what ButtonDepress tells rename and delete apart by.
    mRenameButton = MakeStoneButton(0, this, host->GetString("RENAME_BUTTON", "Rename"));
    mDeleteButton = MakeStoneButton(1, this, host->GetString("DELETE_BUTTON", "Delete"));

    const PlayerProfile* current = host->GetProfile();
    if (current != nullptr)
    {
        // The current player comes first and is preselected; without one, no line is selected
        // here.
        mUserList->AddLine(current->mName, false);
        mUserList->SetSelect(0);
        ++mNumUsers;
    }
    for (const auto& [name, profile] : host->GetProfileMgr().GetProfiles())
    {
        if (current != nullptr && profile.mName == current->mName)
            continue;
        mUserList->AddLine(profile.mName, false);
        ++mNumUsers;
    }
    // At the limit the entry for a new player is left out, so no line has the index mNumUsers and
    // ListClicked cannot open the creation dialog.
    if (mNumUsers < kMaxNamesWithCreateLine)
        mUserList->AddLine(CreateLineText(host), false);

    mTallBottom = true;
    CalcSize(210, 270);
}

UserDialog::~UserDialog()
{
    Cleanup();
}

int UserDialog::GetPreferredHeight(int preferredWidth)
{
    // The extra height is fixed because the list's height is too; more players do not make the
    // dialog taller.
    return YarvDialog::GetPreferredHeight(preferredWidth) + 190;
}

void UserDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    YarvDialog::Resize(newX, newY, newWidth, newHeight);
    // The base constructor lays the dialog out before the list and buttons exist.
    if (mUserList == nullptr || mRenameButton == nullptr || mDeleteButton == nullptr)
        return;
    const int left = contentInsets.left + backgroundInsets.left;
    const int top = contentInsets.top + backgroundInsets.top;
    const int right = contentInsets.right + backgroundInsets.right;
    // The side inset is taken off twice: at width 400 with 40 of insets on each side, the list
    // starts at 70 and is 260 wide.
    mUserList->Resize(left + kListSideInset, top + kListTop, newWidth - left - right - 2 * kListSideInset, kListHeight);
    // Each sits right above the dialog button it goes with.
    if (mYesButton != nullptr)
        mRenameButton->Resize(mYesButton->x, mYesButton->y - mYesButton->height, mYesButton->width, mYesButton->height);
    if (mNoButton != nullptr)
        mDeleteButton->Resize(mNoButton->x, mNoButton->y - mNoButton->height, mNoButton->width, mNoButton->height);
}

void UserDialog::AddedToManager(Tavo::WidgetManager* manager)
{
    YarvDialog::AddedToManager(manager);
    AddWidget(mUserList.get());
    AddWidget(mDeleteButton.get());
    AddWidget(mRenameButton.get());
}

void UserDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    YarvDialog::RemovedFromManager(manager);
    RemoveWidget(mUserList.get());
    RemoveWidget(mDeleteButton.get());
    RemoveWidget(mRenameButton.get());
}

// Returns an empty string when nothing is selected or the selection is the entry for a new player;
// ButtonDepress takes that as "no player".
std::string UserDialog::GetSelectedName() const
{
    const int selected = mUserList->selected;
    if (selected < 0 || selected >= mNumUsers)
        return {};
    return mUserList->GetStringAt(selected);
}

void UserDialog::ListClicked(int, int line, int clickCount)
{
    // Handled before SetSelect, so the entry for a new player does not become the selection when
    // clicked.
    if (line == mNumUsers)
    {
        ShowNewUserDialog(mDialogHost, false);
        return;
    }
    mUserList->SetSelect(line);
    // A single click only selects. A double click also confirms, provided the dialog is still
    // registered with the host.
    if (clickCount != 2 || mDialogHost->GetDialog(DIALOG_USER) == nullptr)
        return;
    // Relies on the SetSelect above, since the name is read back from the selection. If no profile
    // has that name, the current player stays and the dialog still closes.
    if (PlayerProfile* profile = mDialogHost->GetProfileMgr().GetProfile(GetSelectedName()))
        mDialogHost->SelectProfile(profile);
    mDialogHost->KillDialogById(DIALOG_USER);
}

void UserDialog::ButtonDepress(int buttonId)
{
    YarvDialog::ButtonDepress(buttonId);
    const std::string name = GetSelectedName();
    // Rename and delete need a player, so without a selected name they do nothing; the base class
    // has already had the press by then.
    if (name.empty())
        return;
    if (buttonId == 0)
    {
        // Selected whole, so that typing replaces it.
        ShowNewUserDialog(mDialogHost, true)->mEditWidget->SetText(name);
    }
    else if (buttonId == 1)
    {
        mDialogHost->DoConfirmDeleteUserDialog(name);
    }
}

void UserDialog::EditWidgetText(int, std::string_view)
{
    mDialogHost->DialogButtonDepress(id, Tavo::DIALOGBUTTON_YES);
}

bool UserDialog::AllowChar(int, int codePoint)
{
    return codePoint >= '0' && codePoint <= '9';
}

void UserDialog::RemoveSelectedName()
{
    const int selected = mUserList->selected;
    // Only a name line can be the deleted player's.
    if (selected < 0 || selected >= mNumUsers)
        return;
    mUserList->RemoveLine(selected);
    if (mUserList->GetLineCount() > 0)
        mUserList->SetSelect(selected > 0 ? selected - 1 : 0);
    // Compared before the decrement: at exactly the limit the entry was missing, and one name
    // fewer makes room for it. Added at the end, it lands on the index mNumUsers has after the
    // decrement. Above the limit, nothing is added yet.
    if (mNumUsers == kMaxNamesWithCreateLine)
        mUserList->AddLine(CreateLineText(mDialogHost), false);
    --mNumUsers;
}
