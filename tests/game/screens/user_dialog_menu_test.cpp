/*
 * Takes a double click in the player list through to the main menu: the chosen player becomes the
 * current profile, the menu takes on that player's level, and the loading message and the list
 * both close.
 */
#include <gtest/gtest.h>

#include "framework/widgets/list_widget.h"
#include "game/screens/user_dialog.h"
#include "tests/game/screens/game_selector_fixture.h"

namespace
{

class UserDialogMenuTest : public SelectorTest::GameSelectorFixture
{
};

TEST_F(UserDialogMenuTest, ChoosingAPlayerRefreshesTheMenu)
{
    AddPlayer("Bob", 12)->SaveDetails();
    AddPlayer("Anna", 3)->SaveDetails();
    ShowMenu();
    UpdateUntilOpen();
    ASSERT_EQ(menu->mLevel, 3);

    auto* dialog = new UserDialog(&app.mDialogHost);
    app.AddDialogById(dialog->id, dialog);
    ASSERT_EQ(dialog->mUserList->GetStringAt(1), "Bob");
    app.dialogLog.clear();
    dialog->ListClicked(0, 1, 2);

    ASSERT_NE(app.mProfile, nullptr);
    EXPECT_EQ(app.mProfile->mName, "Bob");
    EXPECT_EQ(menu->mLevel, 12);
    EXPECT_EQ(app.GetDialog(29), nullptr);
    // The loading message came and went while the list was open.
    EXPECT_EQ(app.GetDialog(48), nullptr);
    EXPECT_EQ(app.dialogLog, (std::vector<std::string>{"open 48", "close 48", "close 29"}));
}

} // namespace
