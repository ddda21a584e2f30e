#pragma once

#include <memory>

#include "game/screens/yarv_dialog.h"

class GameDialogHost;

// Asked over a level resumed from its saved game (dialog 37): continue it (button 0, Enter or
// Space), start it anew after a confirmation (button 1), or leave (the footer button or Escape).
class ContinueDialog : public YarvDialog
{
public:
    static constexpr int kContinueButtonId = 0;
    static constexpr int kRestartButtonId = 1;

    explicit ContinueDialog(GameDialogHost* host);
    ~ContinueDialog() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int key) override;
    int GetPreferredHeight(int preferredWidth) override;
    // Every button of the dialog answers here; the application hears of none of them.
    void ButtonDepress(int buttonId) override;

    std::unique_ptr<YarvStoneButton> mContinueButton;
    std::unique_ptr<YarvStoneButton> mRestartButton;
};
