/*
 * Sets up the name box on top of YarvEditDialog, limits what can be typed and tidies the result.
 * ShowNewUserDialog creates, centres and registers the box; GetCleanName is read from it later.
 */
#include "game/screens/new_user_dialog.h"

#include "game/services/dialog_id.h"
#include "game/screens/game_dialog_host.h"
#include "game/data/resource_globals.h"
#include "game/screens/yarv_edit_widget.h"

namespace
{
std::string HeaderText(GameDialogHost* host, bool rename)
{
    return rename ? host->GetString("RENAME_USER", "RENAME USER") : host->GetString("NEW_USER", "NEW USER");
}
} // namespace

NewUserDialog::NewUserDialog(GameDialogHost* host, bool rename)
    : YarvEditDialog(host, rename ? DIALOG_RENAME_USER : DIALOG_NEW_USER, HeaderText(host, rename),
                     host->GetString("PLEASE_ENTER_NAME", "Please enter your name:"), FONT_FENWABEX16)
{
    CalcSize(110, 40);
}

NewUserDialog* ShowNewUserDialog(GameDialogHost* host, bool rename)
{
    // Done before the new box is registered, as both use the same id.
    host->KillDialogById(rename ? DIALOG_RENAME_USER : DIALOG_NEW_USER);
    auto* dialog = new NewUserDialog(host, rename);
    dialog->CenterOnScreen();
    host->AddDialogById(dialog->id, dialog);
    return dialog;
}

int NewUserDialog::GetPreferredHeight(int preferredWidth)
{
    return YarvDialog::GetPreferredHeight(preferredWidth) + 40;
}

bool NewUserDialog::AllowChar(int, int codePoint)
{
    return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
           (codePoint >= '0' && codePoint <= '9') || codePoint == ' ';
}

std::string NewUserDialog::GetCleanName() const
{
    std::string clean;
    // Starting with a blank drops leading blanks. Since runs shrink to one, at most one trailing
    // blank is left to remove: "  Ann   Lee  " becomes "Ann Lee ", then "Ann Lee". A name of
    // blanks alone gives an empty string.
    char previous = ' ';
    for (char c : mEditWidget->text)
    {
        if (c != ' ' || previous != ' ')
            clean += c;
        previous = c;
    }
    if (!clean.empty() && clean.back() == ' ')
        clean.pop_back();
    return clean;
}
