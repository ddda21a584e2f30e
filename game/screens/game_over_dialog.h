#pragma once

#include <memory>
#include <string>

#include "game/screens/yarv_dialog.h"

// The dialog that ends a lost level (dialog 17): "[GAME_OVER]" or the mode's name as its header, an
// optional message, a try-again button (1000) that starts the level over, and a main-menu button (1)
// that lies outside the frame, at the top right corner of the screen where the board's own menu
// button was, and stays there while the dialog is dragged. Made while a board exists.
class GameOverDialog : public YarvDialog
{
public:
    static constexpr int kMenuButtonId = 1;

    GameOverDialog(GameDialogHost* host, const std::string& message, bool showModeName);
    ~GameOverDialog() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    // Escape leaves as the menu button does; other keys as any game dialog (Enter only closes it).
    void KeyDown(int key) override;
    void MouseDrag(int mouseX, int mouseY) override;
    // The dialog's own buttons: no delay, no result, and the application's listener is not told.
    void ButtonDepress(int buttonId) override;

    std::unique_ptr<YarvStoneButton> mMenuButton;

private:
    // Keeps the menu button at its screen position, whatever the dialog's.
    void PlaceMenuButton();
};
