#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/widgets/edit_listener.h"
#include "game/screens/yarv_dialog.h"

namespace Tavo
{
class _Font;
}
class GameDialogHost;
class YarvEditWidget;

// A game dialog with one text field under its body: the player-name dialogs and the level jump.
// The field takes the focus when the dialog is shown, and Enter in it answers as the OK button.
class YarvEditDialog : public YarvDialog, public Tavo::EditListener
{
public:
    // The field's text may not grow wider than 220 pixels in widthCheckFont.
    YarvEditDialog(GameDialogHost* host, int dialogId, const std::string& headerText, const std::string& linesText,
                   const Tavo::_Font* widthCheckFont);
    ~YarvEditDialog() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void Draw(Tavo::Graphics* g) override;
    void EditWidgetText(int id, std::string_view text) override;

    std::unique_ptr<YarvEditWidget> mEditWidget;
};
