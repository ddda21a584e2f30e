#pragma once

#include "game/screens/yarv_edit_dialog.h"

class GameDialogHost;

// The developer's level jump (dialog 35): an adventure level ("4-2", "32"), the same marked as a
// finished adventure ("F4-2", "f32") or a game mode ("C13") is typed, and OK starts it.
class CheatDialog : public YarvEditDialog
{
public:
    explicit CheatDialog(GameDialogHost* host);

    // Digits, '-' and the letters of the three forms.
    bool AllowChar(int id, int codePoint) override;

    // Applies the typed text: a mode becomes the application's, a level and the finished mark go
    // into the player's progress, which is saved. A text that names no level from 1 to 50 or no
    // mode, and a level without a player, open dialog 36 instead and change nothing. True when
    // applied.
    bool ApplyLevelText();
};

// Closes an open level jump and opens a new one in the middle of the screen.
CheatDialog* ShowCheatDialog(GameDialogHost* host);
