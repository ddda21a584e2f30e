#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/widgets/edit_listener.h"
#include "game/screens/yarv_dialog.h"

class YarvApp;
class YarvEditWidget;

// The box in which a player's name is typed: dialog 30 for a new player, 32 to rename one. OK
// (or Enter in the field) and Cancel go to the application, which reads the name through
// GetCleanName.
class NewUserDialog : public YarvDialog, public Tavo::EditListener
{
public:
    NewUserDialog(YarvApp* app, bool rename);
    ~NewUserDialog() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void Draw(Tavo::Graphics* g) override;
    int GetPreferredHeight(int preferredWidth) override;
    void EditWidgetText(int id, std::string_view text) override;
    // ASCII letters, digits and the blank.
    bool AllowChar(int id, int codePoint) override;

    // The typed name without leading or trailing blanks and with each run of blanks made one.
    std::string GetCleanName() const;

    std::unique_ptr<YarvEditWidget> mNameEditWidget;
};

// Closes the open dialog of the kind (30 for a new name, 32 for a rename) and opens a new one,
// centred on the 800 by 600 screen at its own size.
NewUserDialog* ShowNewUserDialog(YarvApp* app, bool rename);
