#pragma once

#include <string>

#include "game/screens/yarv_edit_dialog.h"

class GameDialogHost;

// The box in which a player's name is typed: dialog 30 for a new player, 32 to rename one. OK
// (or Enter in the field) and Cancel go to the application, which reads the name through
// GetCleanName.
class NewUserDialog : public YarvEditDialog
{
public:
    NewUserDialog(GameDialogHost* host, bool rename);

    int GetPreferredHeight(int preferredWidth) override;
    // ASCII letters, digits and the blank.
    bool AllowChar(int id, int codePoint) override;

    // The typed name without leading or trailing blanks and with each run of blanks made one.
    std::string GetCleanName() const;
};

// Closes the open dialog of the kind (30 for a new name, 32 to rename) and opens a new one,
// centred on the 800 by 600 screen at its own size.
NewUserDialog* ShowNewUserDialog(GameDialogHost* host, bool rename);
