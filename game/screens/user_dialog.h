#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/widgets/edit_listener.h"
#include "framework/widgets/list_listener.h"
#include "game/screens/yarv_dialog.h"

namespace Tavo
{
class ListWidget;
}
class GameDialogHost;
class YarvStoneButton;

// "WHO ARE YOU?", dialog 29: the players by name, the current one first and selected, with a line
// to create a new player while there are fewer than eight. A double click chooses a player; OK
// and Cancel go to the application; Rename and Delete act on the selected name.
class UserDialog : public YarvDialog, public Tavo::ListListener, public Tavo::EditListener
{
public:
    static constexpr int32_t kMaxNamesWithCreateLine = 8;

    explicit UserDialog(GameDialogHost* host);
    ~UserDialog() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    int GetPreferredHeight(int preferredWidth) override;
    void ListClicked(int id, int line, int clickCount) override;
    void ListClosed(int) override {}
    void ListHiliteChanged(int, int, int) override {}
    void ButtonDepress(int buttonId) override;
    void EditWidgetText(int id, std::string_view text) override;
    // Digits only.
    bool AllowChar(int id, int codePoint) override;

    // The application deleted the selected player: its line goes, the line above is selected.
    void RemoveSelectedName();
    // The text of the selected line while a name is selected, else empty.
    std::string GetSelectedName() const;

    std::unique_ptr<Tavo::ListWidget> mUserList;
    std::unique_ptr<YarvStoneButton> mRenameButton;
    std::unique_ptr<YarvStoneButton> mDeleteButton;
    // Lines of player names; the create line is not counted.
    int32_t mNumUsers = 0;
};
