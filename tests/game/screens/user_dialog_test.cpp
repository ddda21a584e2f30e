/*
 * Checks the list of players: the order of its lines, the place of its widgets, and what clicks
 * and buttons lead to. The fixture fills the application's profile manager and picks the current
 * profile before a dialog is built, because the lines are there as soon as it is constructed.
 * Tests that look only at the list keep a dialog on the stack; those that follow other dialogs
 * give theirs to the application and look them up by id: 29 is the list, 30 the new name, 31 the
 * delete question and 32 the rename.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/list_widget.h"
#include "framework/widgets/widget_manager.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/user_dialog.h"
#include "game/screens/yarv_edit_widget.h"
#include "game/screens/yarv_stone_button.h"
#include "tests/game/screens/player_dialog_fixture.h"
#include "tests/support/pattern_image.h"

namespace
{

// Compared letter for letter with the last line of the list, so a change of wording in the dialog
// has to be made here too.
const char kCreateLine[] = "(Create a New User)";

class UserDialogTest : public PlayerDialogFixture
{
protected:
    // Players of these names; the one named current (when not empty) is the current player.
    void MakePlayers(const std::vector<std::string>& names, const std::string& current)
    {
        // An ASSERT macro returns from the function it stands in, which must therefore return
        // void. A failure here ends the helper, not the test that called it.
        for (const std::string& name : names)
            ASSERT_NE(app.mProfileMgr->AddProfile(name), nullptr);
        // The pointer refers to the record inside the manager, so the players have to be added
        // before the current one is looked up. The name must be one of those added, since the
        // result of Find is dereferenced unchecked.
        app.mProfile = current.empty() ? nullptr : &app.mProfileMgr->Find(current)->second;
    }

    // Registers the dialog with the application, which looks after it from then on. The raw
    // pointer is for the test to poke at; the test does not delete it.
    UserDialog* Open()
    {
        auto* dialog = new UserDialog(&app.mDialogHost);
        app.AddDialogById(dialog->id, dialog);
        return dialog;
    }

    // Returns a copy, so lines taken before a removal can be compared with the list afterwards.
    static std::vector<std::string> Lines(const UserDialog& dialog) { return dialog.mUserList->lines; }
};

TEST_F(UserDialogTest, ListsTheCurrentPlayerFirstThenTheOthersByName)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> players;
        std::string current;
        std::vector<std::string> lines;
        int selected;
    };
    const Case cases[] = {
        {"no players", {}, "", {kCreateLine}, -1},
        {"current sorts last", {"anna", "Bob", "carl"}, "carl", {"carl", "anna", "Bob", kCreateLine}, 0},
        {"no current player", {"Bob", "anna"}, "", {"anna", "Bob", kCreateLine}, -1},
        {"seven names", {"a1", "a2", "a3", "a4", "a5", "a6", "a7"}, "a4",
         {"a4", "a1", "a2", "a3", "a5", "a6", "a7", kCreateLine}, 0},
        {"eight names hide the create line", {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"}, "a8",
         {"a8", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The current profile points into the manager's records, so it is dropped before Clear
        // removes them.
        app.mProfile = nullptr;
        app.mProfileMgr->Clear();
        MakePlayers(c.players, c.current);
        UserDialog dialog(&app.mDialogHost);
        EXPECT_EQ(dialog.id, 29);
        EXPECT_EQ(dialog.header, "WHO ARE YOU?");
        EXPECT_EQ(Lines(dialog), c.lines);
        EXPECT_EQ(dialog.mUserList->selected, c.selected);
        // Counts names and not lines: three players with the create line give four lines but a
        // count of 3.
        EXPECT_EQ(dialog.mNumUsers, static_cast<int>(c.players.size()));
    }
}

TEST_F(UserDialogTest, ListAndButtonsSitInsideTheFrame)
{
    MakePlayers({"Anna"}, "Anna");
    UserDialog* dialog = Open();
    // The usable area begins inside both insets together, so positions are measured from their sum
    // and stay right if the frame's borders change.
    const int left = dialog->contentInsets.left + dialog->backgroundInsets.left;
    const int right = dialog->contentInsets.right + dialog->backgroundInsets.right;
    const int top = dialog->contentInsets.top + dialog->backgroundInsets.top;
    const Tavo::ListWidget& list = *dialog->mUserList;
    EXPECT_EQ(list.x, left + 30);
    EXPECT_EQ(list.y, top + 103);
    // The 60 is the 30 pixel margin on the left and the same on the right.
    EXPECT_EQ(list.width, dialog->width - left - right - 60);
    EXPECT_EQ(list.height, 200);
    EXPECT_EQ(list.parent, dialog);
    const struct
    {
        const YarvStoneButton* button;
        const Tavo::Widget* below;
    } pairs[] = {{dialog->mRenameButton.get(), dialog->mYesButton.get()},
                 {dialog->mDeleteButton.get(), dialog->mNoButton.get()}};
    for (const auto& pair : pairs)
    {
        ASSERT_NE(pair.below, nullptr);
        EXPECT_EQ(pair.button->x, pair.below->x);
        // The upper button ends exactly where the lower one starts, with no gap: rename stands on
        // the yes button and delete on the no button.
        EXPECT_EQ(pair.button->y + pair.button->height, pair.below->y);
        EXPECT_EQ(pair.button->width, pair.below->width);
        EXPECT_EQ(pair.button->height, pair.below->height);
        EXPECT_EQ(pair.button->parent, dialog);
    }
    // Killing the dialog takes the list off its parent, but the dialog object is still there to be
    // read through the reference.
    app.KillDialogById(29);
    EXPECT_EQ(list.parent, nullptr);
}

TEST_F(UserDialogTest, CreateLineOpensTheNewNameDialogCentred)
{
    MakePlayers({"Anna", "Bob"}, "Anna");
    UserDialog* dialog = Open();
    dialog->ListClicked(0, 2, 1);
    auto* named = dynamic_cast<NewUserDialog*>(app.GetDialog(30));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->x, (800 - named->width) / 2);
    EXPECT_EQ(named->y, (600 - named->height) / 2);
    // The list stays open beneath the new dialog, while the keyboard focus goes to the name field.
    EXPECT_NE(app.GetDialog(29), nullptr);
    EXPECT_EQ(app.widgetManager->focusWidget, named->mEditWidget.get());
}

// One click moves the selection and leaves the current player and the list alone; the second
// chooses and closes. In the second case the profile is deleted between the two clicks while its
// line is still listed. Choosing it then leaves Anna current instead of a missing player, and the
// list closes all the same.
TEST_F(UserDialogTest, DoubleClickChoosesThePlayerAndClosesTheList)
{
    struct Case
    {
        const char* name;
        // The player whose profile goes before the click, when not empty.
        std::string vanished;
        std::string chosen;
    };
    const Case cases[] = {
        {"a listed player", "", "Carl"},
        {"a player that is gone", "Carl", "Anna"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mProfileMgr->Clear();
        MakePlayers({"Anna", "Bob", "Carl"}, "Anna");
        UserDialog* dialog = Open();
        dialog->ListClicked(0, 2, 1);
        EXPECT_EQ(dialog->mUserList->selected, 2);
        EXPECT_EQ(app.mProfile->mName, "Anna");
        EXPECT_NE(app.GetDialog(29), nullptr);

        if (!c.vanished.empty())
            app.mProfileMgr->DeleteProfile(app.mProfileMgr->Find(c.vanished));
        dialog->ListClicked(0, 2, 2);
        ASSERT_NE(app.mProfile, nullptr);
        EXPECT_EQ(app.mProfile->mName, c.chosen);
        EXPECT_EQ(app.GetDialog(29), nullptr);
    }
}

TEST_F(UserDialogTest, RenameOpensTheNameDialogWithTheSelectedNameSelected)
{
    MakePlayers({"Anna", "Bob"}, "Anna");
    UserDialog* dialog = Open();
    // Selects a player who is not current, which shows that the name comes from the selection and
    // not from the current profile.
    dialog->ListClicked(0, 1, 1);
    dialog->ButtonDepress(0);
    auto* named = dynamic_cast<NewUserDialog*>(app.GetDialog(32));
    ASSERT_NE(named, nullptr);
    const YarvEditWidget& field = *named->mEditWidget;
    EXPECT_EQ(field.text, "Bob");
    // A cursor at 3 with the anchor at 0 means that all three letters of "Bob" are selected.
    EXPECT_EQ(field.cursor, 3);
    EXPECT_EQ(field.anchor, 0);
    EXPECT_EQ(named->x, (800 - named->width) / 2);
    // Typing replaces the whole name.
    app.widgetManager->TextInput("carl");
    // The first letter typed in lower case arrives as a capital.
    EXPECT_EQ(field.text, "Carl");
}

TEST_F(UserDialogTest, DeleteAsksAboutTheSelectedName)
{
    MakePlayers({"Anna", "Bob"}, "Anna");
    UserDialog* dialog = Open();
    dialog->ListClicked(0, 1, 1);
    dialog->ButtonDepress(1);
    Tavo::Dialog* question = app.GetDialog(31);
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->lines.find("'Bob'"), std::string::npos) << question->lines;
    // The button merely asks: both profiles remain and the list stays open behind the question.
    EXPECT_EQ(app.mProfileMgr->GetNumProfiles(), 2u);
    EXPECT_NE(app.GetDialog(29), nullptr);
}

TEST_F(UserDialogTest, RenameAndDeleteWithoutASelectedNameDoNothing)
{
    MakePlayers({}, "");
    UserDialog* dialog = Open();
    for (int id : {0, 1})
    {
        dialog->mUserList->SetSelect(0); // the create line
        dialog->ButtonDepress(id);
        dialog->mUserList->SetSelect(-1);
        dialog->ButtonDepress(id);
    }
    EXPECT_EQ(app.GetDialog(32), nullptr);
    EXPECT_EQ(app.GetDialog(31), nullptr);
    // The two buttons are not passed on to the application as answers either.
    EXPECT_TRUE(app.presses.empty());
}

TEST_F(UserDialogTest, OkAndCancelGoToTheApplication)
{
    MakePlayers({"Anna"}, "Anna");
    UserDialog* dialog = Open();
    dialog->ButtonDepress(1000);
    dialog->ButtonDepress(1001);
    // The codes are 2000 and 3000 plus the dialog id 29, for yes and no.
    EXPECT_EQ(app.presses, (std::vector<int>{2029, 3029}));
    EXPECT_EQ(app.GetDialog(32), nullptr);
}

TEST_F(UserDialogTest, RemoveSelectedNameSelectsTheLineAboveAndBringsBackTheCreateLine)
{
    struct Case
    {
        const char* name;
        int players;
        int selected;
        int selectedAfter;
        bool createLineAfter;
    };
    const Case cases[] = {
        {"middle of eight", 8, 3, 2, true},
        {"first of eight", 8, 0, 0, true},
        {"last of three", 3, 2, 1, true},
        {"only player", 1, 0, 0, true},
        {"create line selected", 3, 3, 3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mProfile = nullptr;
        app.mProfileMgr->Clear();
        std::vector<std::string> names;
        // The names p0 to p7 sort in the order they are made and none is current, so a line number
        // below the number of players is also that player's number.
        for (int i = 0; i < c.players; ++i)
            names.push_back(std::string(1, 'p').append(std::to_string(i)));
        MakePlayers(names, "");
        UserDialog dialog(&app.mDialogHost);
        dialog.mUserList->SetSelect(c.selected);
        const bool isName = c.selected < c.players;
        std::vector<std::string> expected = Lines(dialog);
        if (isName)
        {
            expected.erase(expected.begin() + c.selected);
            // Eight names had hidden the create line, and the seven that remain make room for it.
            // With fewer players it was already in the copied lines.
            if (c.players == 8)
                expected.push_back(kCreateLine);
        }
        dialog.RemoveSelectedName();
        EXPECT_EQ(Lines(dialog), expected);
        EXPECT_EQ(dialog.mUserList->selected, c.selectedAfter);
        EXPECT_EQ(dialog.mNumUsers, isName ? c.players - 1 : c.players);
        EXPECT_EQ(Lines(dialog).back(), kCreateLine);
    }
}

TEST_F(UserDialogTest, AcceptsOnlyDigitsAsCharacters)
{
    UserDialog dialog(&app.mDialogHost);
    EXPECT_TRUE(dialog.AllowChar(0, '0'));
    EXPECT_TRUE(dialog.AllowChar(0, '9'));
    EXPECT_FALSE(dialog.AllowChar(0, 'a'));
    EXPECT_FALSE(dialog.AllowChar(0, ' '));
}

// The chosen player's name is the one a player most needs: it is drawn opaque on the selection's
// green, not left invisible until the pointer is over it.
TEST_F(UserDialogTest, TheChosenNameIsDrawnOpaqueOnTheSelection)
{
    MakePlayers({"Abe", "Tess"}, "Tess");
    UserDialog* dialog = Open();
    Tavo::ListWidget& list = *dialog->mUserList;
    // Tess is current and so comes before Abe, which puts the selection on the first line, the one
    // sampled below.
    ASSERT_EQ(list.selected, 0);
    ASSERT_EQ(Lines(*dialog)[0], "Tess");
    nameFont.drawBoxes = true;
    // The grey differs from both the green and the black, so a pixel that was not painted cannot
    // pass for either.
    auto screen = TestSupport::PatternImage(nullptr, list.width, list.height, [](int, int) { return 0xFF808080u; });
    Tavo::Graphics g(screen.get());
    list.Draw(&g);
    const uint32_t* bits = screen->GetBits();
    // The name is centred in the list, so its left edge follows from the width that the font
    // measures.
    const int textX = (list.width - nameFont.StringWidth("Tess")) / 2;
    const int middle = 12;
    // The selection's green beside the name, the name's black on its letters.
    EXPECT_EQ(bits[middle * list.width + 2], 0xFF14B40Fu);
    EXPECT_EQ(bits[middle * list.width + textX + 5], 0xFF000000u);
    EXPECT_EQ(bits[middle * list.width + textX + 35], 0xFF000000u);
    app.KillDialogById(dialog->id);
}

} // namespace
