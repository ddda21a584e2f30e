/*
 * Drives the creating, choosing, renaming and deleting of players through an application object,
 * then checks which dialogs are open, who is the current player and what the saved list holds. A
 * test adds players with AddPlayers, opens a dialog, fills it in and presses a button by its code:
 * 2000 plus the dialog's id for OK or yes, 3000 plus the id for cancel or no. The app's mProfile
 * points at an entry held by mProfileMgr, so renames and deletions must move it along. SavedNames
 * reads the list back from the temporary folder, which shows what reached the disk rather than
 * what memory holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/util/paths.h"
#include "framework/widgets/list_widget.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/player/player_files.h"
#include "game/screens/game_selector.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/user_dialog.h"
#include "game/screens/yarv_edit_widget.h"
#include "tests/game/app/dialog_log.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_failure.h"

namespace
{

// The application with the dialogs it opens and closes logged; the player flows run for real.
class FlowsApp : public DialogLogging<>
{
public:
    FlowsApp()
    {
        widgetManager->width = 800;
        widgetManager->height = 600;
    }

    // Samples are dropped, so the flows run without playing a sound.
    void PlaySample(int) override {}
};

// Members are destroyed in reverse order of declaration, so app goes first, while the folders and
// the dialog images are still there for it. Keep app last when adding members.
class PlayerFlowsTest : public testing::Test
{
protected:
    // The body runs after the members are built, so saves already has its path; a test then reads
    // and writes its players under that folder.
    PlayerFlowsTest() { gUserDataFolder = saves.Path(); }
    ~PlayerFlowsTest() override
    {
        app.KillGameSelector();
        // Takes the first entry afresh on each turn instead of walking the map, because closing a
        // dialog changes the map. The loop ends only because a kill takes its entry out.
        while (!app.dialogMap.empty())
            app.KillDialogById(app.dialogMap.begin()->first);
        // Runs after the kills, so that dialogs they left waiting for deletion are gone before the
        // members are destroyed.
        app.ProcessSafeDeleteList();
    }

    // Players added and saved; the first becomes the current one.
    void AddPlayers(const std::vector<std::string>& names)
    {
        // Names go in as given, but the manager keeps them in name order: adding Bob and then Anna
        // saves Anna, Bob. The current player is still Bob, the first argument.
        for (const std::string& name : names)
            ASSERT_NE(app.mProfileMgr->AddProfile(name), nullptr);
        ASSERT_TRUE(app.mProfileMgr->Save());
        // Looked up only after the last player has been added. An empty list of names leaves
        // nobody current.
        app.mProfile = names.empty() ? nullptr : app.mProfileMgr->GetProfile(names.front());
    }

    UserDialog* OpenList()
    {
        auto* list = new UserDialog(&app.mDialogHost);
        app.AddDialogById(DIALOG_USER, list);
        return list;
    }

    // Gives null both when no dialog with this id is open and when the one open is of another
    // type, so one null check covers either case.
    NewUserDialog* NameDialog(int dialogId) { return dynamic_cast<NewUserDialog*>(app.GetDialog(dialogId)); }

    // A closed dialog yields a fixed text instead of null, so a table can compare "no dialog" and
    // "this header" with one expectation.
    std::string HeaderOf(int dialogId) const
    {
        const Tavo::Dialog* dialog = app.GetDialog(dialogId);
        return dialog != nullptr ? dialog->header : "(closed)";
    }

    // The player list as the next run reads it.
    static std::vector<std::string> SavedNames()
    {
        // A second manager starts without the players in app's memory, so a name it finds must
        // have come from the file.
        ProfileMgr reread;
        reread.Load();
        std::vector<std::string> names;
        for (const auto& [name, profile] : reread.GetProfiles())
            names.push_back(name);
        return names;
    }

    TestSupport::ScopedAppFolders folders;
    TestSupport::TempFolder saves;
    TestSupport::DialogImages pieces;
    FlowsApp app;
};

TEST_F(PlayerFlowsTest, NewPlayerErrorsKeepTheNameDialogOpen)
{
    // The table crosses the button pressed with whether a player exists. Cancelling is allowed
    // only when there is already a player to go on with.
    struct Case
    {
        const char* name;
        bool withPlayer;
        const char* typed;
        int code;
        const char* errorHeader; // null: no error
        bool nameDialogStays;
    };
    // DIALOG_NEW_USER is 30, so 2030 is its OK and 3030 its cancel. Typing "bOB" while Bob exists
    // is a conflict because names are compared without regard to case.
    const Case cases[] = {
        {"empty name", true, "", 2030, "Enter Your Name", true},
        {"blanks only", true, "   ", 2030, "Enter Your Name", true},
        {"cancel without a player", false, "Dora", 3030, "Enter Your Name", true},
        {"empty name without a player", false, "", 2030, "Enter Your Name", true},
        {"taken in another case", true, "bOB", 2030, "Name Conflict", true},
        {"cancel with a player", true, "Dora", 3030, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts the case from nobody. The current player is reset along with the list, as the
        // pointer would otherwise refer to an entry that Clear has removed.
        app.mProfileMgr->Clear();
        app.mProfile = nullptr;
        if (c.withPlayer)
            AddPlayers({"Bob"});
        app.DoNewUserDialog();
        ASSERT_NE(NameDialog(DIALOG_NEW_USER), nullptr);
        NameDialog(DIALOG_NEW_USER)->mEditWidget->SetText(c.typed);
        app.ButtonDepress(c.code);
        EXPECT_EQ(NameDialog(DIALOG_NEW_USER) != nullptr, c.nameDialogStays);
        EXPECT_EQ(HeaderOf(DIALOG_NEW_USER_ERROR), c.errorHeader != nullptr ? c.errorHeader : "(closed)");
        // None of the cases may add a player: Bob alone remains where he was added, and otherwise
        // the list stays empty.
        EXPECT_EQ(app.mProfileMgr->GetNumProfiles(), c.withPlayer ? 1u : 0u);

        // OK on the error closes it and hands the name field the focus again.
        if (c.errorHeader != nullptr)
        {
            app.ButtonDepress(2000 + DIALOG_NEW_USER_ERROR);
            EXPECT_EQ(app.GetDialog(DIALOG_NEW_USER_ERROR), nullptr);
            EXPECT_EQ(app.widgetManager->focusWidget, NameDialog(DIALOG_NEW_USER)->mEditWidget.get());
        }
        // The dialog is still open in the cases that showed an error; in the last case cancel has
        // closed it already. Emptying the delete list lets the next case open the same id anew.
        app.KillDialogById(DIALOG_NEW_USER);
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlayerFlowsTest, NewPlayerIsSavedMadeCurrentAndTheMenuShowsThemAroundTheLoadingMessage)
{
    AddPlayers({"Bob"});
    app.ShowGameSelector();
    // The list lies under the name dialog, so that the OK below has to close both.
    OpenList();
    app.DoNewUserDialog();
    NameDialog(DIALOG_NEW_USER)->mEditWidget->SetText("  Dora   Lee ");
    // Drops the openings logged during the setup; the comparison below then covers only what the
    // OK press caused.
    app.dialogLog.clear();
    app.ButtonDepress(2000 + DIALOG_NEW_USER);

    ASSERT_NE(app.mProfile, nullptr);
    // Blanks at both ends are dropped and the run of three inside shrinks to one.
    EXPECT_EQ(app.mProfile->mName, "Dora Lee");
    // Compares addresses: the current player has to be the manager's own entry and not a copy, or
    // later changes would miss the saved one.
    EXPECT_EQ(app.mProfile, &app.mProfileMgr->Find("dora lee")->second);
    EXPECT_EQ(app.GetDialog(DIALOG_USER), nullptr);
    EXPECT_EQ(app.GetDialog(DIALOG_NEW_USER), nullptr);
    // The order counts: the list (29) and the name dialog (30) are gone before dialog 48 opens,
    // and 48 is closed again by the time the press returns.
    EXPECT_EQ(app.dialogLog, (std::vector<std::string>{"close 29", "close 30", "open 48", "close 48"}));
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Bob", "Dora Lee"}));
}

TEST_F(PlayerFlowsTest, OkOnTheListChoosesTheSelectedPlayer)
{
    AddPlayers({"Anna", "Bob"});
    struct Case
    {
        const char* name;
        int line;
        const char* current;
    };
    // Lines: Anna (current), Bob, the create line.
    const Case cases[] = {
        {"another player", 1, "Bob"},
        {"the create line chooses nobody", 2, "Anna"},
        {"no selection", -1, "Anna"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case leaves Bob current, so Anna is put back before the list is built;
        // otherwise the line numbers in the table would point at other players.
        app.mProfile = app.mProfileMgr->GetProfile("Anna");
        UserDialog* list = OpenList();
        // Set directly, which also allows -1, the value for no selected line.
        list->mUserList->selected = c.line;
        app.ButtonDepress(2000 + DIALOG_USER);
        ASSERT_NE(app.mProfile, nullptr);
        EXPECT_EQ(app.mProfile->mName, c.current);
        // OK closes the list even when the selected line names nobody.
        EXPECT_EQ(app.GetDialog(DIALOG_USER), nullptr);
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlayerFlowsTest, RenameInAnotherCaseKeepsTheCurrentPlayerFoundById)
{
    AddPlayers({"Bob", "Anna"});
    // Copied as a number, because the rename may replace the entry that mProfile points at, while
    // the id stays with the player.
    const uint32_t bobId = app.mProfile->mId;
    UserDialog* list = OpenList();
    ASSERT_EQ(list->GetSelectedName(), "Bob");
    // Button 0 of the list asks for a new name for the selected player; button 1, used further
    // down, asks whether to delete them.
    list->ButtonDepress(0);
    NewUserDialog* rename = NameDialog(DIALOG_RENAME_USER);
    ASSERT_NE(rename, nullptr);
    rename->mEditWidget->SetText("BOB");
    app.ButtonDepress(2000 + DIALOG_RENAME_USER);

    EXPECT_EQ(app.GetDialog(DIALOG_RENAME_USER), nullptr);
    // "BOB" matches the existing Bob when case is ignored, yet this is the player being renamed,
    // so it is no conflict.
    EXPECT_EQ(app.GetDialog(DIALOG_RENAME_USER_ERROR), nullptr);
    ASSERT_NE(app.mProfile, nullptr);
    EXPECT_EQ(app.mProfile->mId, bobId);
    EXPECT_EQ(app.mProfile->mName, "BOB");
    EXPECT_EQ(list->mUserList->GetStringAt(0), "BOB");
    EXPECT_EQ(app.widgetManager->focusWidget, list);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Anna", "BOB"}));
}

TEST_F(PlayerFlowsTest, RenameToANewNameMovesTheCurrentPlayerToTheNewEntry)
{
    AddPlayers({"Bob", "Anna"});
    const uint32_t bobId = app.mProfile->mId;
    UserDialog* list = OpenList();
    list->ButtonDepress(0);
    NameDialog(DIALOG_RENAME_USER)->mEditWidget->SetText("Carl");
    app.ButtonDepress(2000 + DIALOG_RENAME_USER);
    ASSERT_NE(app.mProfile, nullptr);
    // The entry is now found under the new name, and mProfile must have followed it there, with
    // the id unchanged.
    EXPECT_EQ(app.mProfile, &app.mProfileMgr->Find("Carl")->second);
    EXPECT_EQ(app.mProfile->mId, bobId);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Anna", "Carl"}));
}

TEST_F(PlayerFlowsTest, RenameOntoAnotherPlayerOrWithoutANameChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* typed;
        int code;
        bool conflict;
        bool renameStays;
    };
    // DIALOG_RENAME_USER is 32, which gives 2032 and 3032. Unlike a new player, a rename to blanks
    // shows no error: the dialog just stays open.
    const Case cases[] = {
        {"another player's name in another case", "anna", 2032, true, true},
        {"empty name", "   ", 2032, false, true},
        {"cancel", "Zed", 3032, false, false},
    };
    // Added once for the whole table, as no case may change the players; each one checks the saved
    // list and the current player again.
    AddPlayers({"Bob", "Anna"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UserDialog* list = OpenList();
        list->ButtonDepress(0);
        NameDialog(DIALOG_RENAME_USER)->mEditWidget->SetText(c.typed);
        app.ButtonDepress(c.code);
        EXPECT_EQ(HeaderOf(DIALOG_RENAME_USER_ERROR), c.conflict ? "Name Conflict" : "(closed)");
        EXPECT_EQ(NameDialog(DIALOG_RENAME_USER) != nullptr, c.renameStays);
        EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Anna", "Bob"}));
        EXPECT_EQ(app.mProfile->mName, "Bob");
        // Focus goes back to the list only once the rename dialog has closed.
        if (!c.renameStays)
        {
            EXPECT_EQ(app.widgetManager->focusWidget, list);
        }
        // Closes from the top down, error first and list last. Some of these are already closed,
        // depending on the case.
        app.KillDialogById(DIALOG_RENAME_USER_ERROR);
        app.KillDialogById(DIALOG_RENAME_USER);
        app.KillDialogById(DIALOG_USER);
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PlayerFlowsTest, DeletingTheCurrentPlayerMakesTheNextCurrent)
{
    AddPlayers({"Anna", "Bob", "Carl"});
    // Kept by value, since the entry behind mProfile is about to be removed.
    const uint32_t annaId = app.mProfile->mId;
    UserDialog* list = OpenList();
    list->ButtonDepress(1);
    ASSERT_NE(app.GetDialog(DIALOG_CONFIRM_DELETE_USER), nullptr);
    app.ButtonDepress(2000 + DIALOG_CONFIRM_DELETE_USER);

    EXPECT_EQ(app.GetDialog(DIALOG_CONFIRM_DELETE_USER), nullptr);
    EXPECT_EQ(app.mProfileMgr->Find("Anna"), app.mProfileMgr->End());
    ASSERT_NE(app.mProfile, nullptr);
    EXPECT_NE(app.mProfile->mId, annaId);
    EXPECT_EQ(app.mProfile->mName, "Bob");
    EXPECT_EQ(list->mUserList->GetStringAt(0), "Bob");
    EXPECT_EQ(app.widgetManager->focusWidget, list);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Bob", "Carl"}));
    // Players remain, so the dialog for a new one must stay away; it opens only after the last
    // player is deleted.
    EXPECT_EQ(app.GetDialog(DIALOG_NEW_USER), nullptr);
}

TEST_F(PlayerFlowsTest, DeletingAnotherPlayerKeepsTheCurrentOne)
{
    AddPlayers({"Bob", "Anna"});
    UserDialog* list = OpenList();
    list->mUserList->SetSelect(1);
    ASSERT_EQ(list->GetSelectedName(), "Anna");
    list->ButtonDepress(1);
    app.ButtonDepress(2000 + DIALOG_CONFIRM_DELETE_USER);
    ASSERT_NE(app.mProfile, nullptr);
    EXPECT_EQ(app.mProfile->mName, "Bob");
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Bob"}));
}

TEST_F(PlayerFlowsTest, DeletingTheLastPlayerOpensTheNewPlayerDialog)
{
    AddPlayers({"Anna"});
    UserDialog* list = OpenList();
    list->ButtonDepress(1);
    app.ButtonDepress(2000 + DIALOG_CONFIRM_DELETE_USER);
    EXPECT_EQ(app.mProfile, nullptr);
    EXPECT_NE(NameDialog(DIALOG_NEW_USER), nullptr);
    // AddPlayers had saved Anna, so an empty result shows that the removal reached the disk as
    // well.
    EXPECT_TRUE(SavedNames().empty());
}

TEST_F(PlayerFlowsTest, NoOnTheDeleteQuestionDeletesNobody)
{
    AddPlayers({"Anna"});
    UserDialog* list = OpenList();
    list->ButtonDepress(1);
    app.ButtonDepress(3000 + DIALOG_CONFIRM_DELETE_USER);
    EXPECT_EQ(app.GetDialog(DIALOG_CONFIRM_DELETE_USER), nullptr);
    ASSERT_NE(app.mProfile, nullptr);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Anna"}));
    EXPECT_EQ(app.widgetManager->focusWidget, list);
}

TEST_F(PlayerFlowsTest, AListSaveThatFailedIsDoneAtExit)
{
    AddPlayers({"Anna"});
    // A folder in the list's place makes the write fail.
    const std::string listPath = ResolveUserDataPath("userdata/users.dat");
    // The file has to go first, because a folder cannot be created under a path that is a file.
    // The folder inside keeps the blocking one from being empty.
    std::filesystem::remove(listPath);
    std::filesystem::create_directories(listPath + "/blocked");
    app.DoNewUserDialog();
    NameDialog(DIALOG_NEW_USER)->mEditWidget->SetText("Bob");
    app.ButtonDepress(2000 + DIALOG_NEW_USER);
    // A failed save does not undo the new player: Bob exists and is current in memory, and the
    // flag remembers that the list still has to be written.
    ASSERT_NE(app.mProfile, nullptr);
    EXPECT_EQ(app.mProfile->mName, "Bob");
    EXPECT_TRUE(app.mPlayerListSaveOwed);

    // Frees the path, so that the save owed can succeed when the exit code tries it again.
    std::filesystem::remove_all(listPath);
    app.WriteToRegistry();
    EXPECT_FALSE(app.mPlayerListSaveOwed);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Anna", "Bob"}));
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, which is why the caller first asserts that its texts are not empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A full or read-only save folder: the player learns once that saving failed, in the game's own
// dialog at the next update, and the files saved before stay as they were.
TEST_F(PlayerFlowsTest, ASaveThatFailsIsToldOnceAndTheFilesSavedBeforeStay)
{
    AddPlayers({"Anna"});
    // AddPlayers saves only the list; this writes Anna's own file, the second of the two counted
    // at the end.
    ASSERT_TRUE(app.mProfile->SaveDetails());
    const std::string listPath = ResolveUserDataPath(kUserListFileName);
    const std::string annaPath = ResolveUserDataPath(ProfileFileName(app.mProfile->mId));
    const std::string list = FileText(listPath);
    const std::string anna = FileText(annaPath);
    ASSERT_FALSE(list.empty());
    ASSERT_FALSE(anna.empty());
    auto opened = [&] { return std::count(app.dialogLog.begin(), app.dialogLog.end(), "open 53"); };
    {
        // Writes fail until the end of this block, so the file comparisons after it run with
        // writing restored.
        TestSupport::ScopedFailingWrites failing;
        app.DoNewUserDialog();
        NameDialog(DIALOG_NEW_USER)->mEditWidget->SetText("Bob");
        app.ButtonDepress(2000 + DIALOG_NEW_USER);
        ASSERT_NE(app.mProfile, nullptr);
        EXPECT_EQ(app.mProfile->mName, "Bob");
        EXPECT_TRUE(app.mPlayerListSaveOwed);
        EXPECT_FALSE(app.mProfile->SaveDetails());
        // Two saves have failed by now, the list's and Bob's own, yet one update opens one dialog
        // for both.
        app.UpdateFrames();
        EXPECT_EQ(opened(), 1);
        const Tavo::Dialog* told = app.GetDialog(DIALOG_SAVE_FAILED);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->header, "Progress Not Saved");
        // The message names the folder that could not be written to.
        EXPECT_NE(told->lines.find(saves.Path()), std::string::npos);
        app.ButtonDepress(2000 + DIALOG_SAVE_FAILED);
        EXPECT_EQ(app.GetDialog(DIALOG_SAVE_FAILED), nullptr);
        // Every later save fails alike; the player has been told.
        EXPECT_FALSE(app.SavePlayerList());
        EXPECT_FALSE(app.mProfile->SaveDetails());
        app.UpdateFrames();
        EXPECT_EQ(opened(), 1);
    }
    EXPECT_EQ(FileText(listPath), list);
    EXPECT_EQ(FileText(annaPath), anna);
    // The current player is Bob by now, and his only saves failed, so no file may exist for him.
    EXPECT_FALSE(std::filesystem::exists(ResolveUserDataPath(ProfileFileName(app.mProfile->mId))));
    // Counts what lies beside the list: the list and Anna's file. A third would be a leftover of a
    // failed write.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(listPath).parent_path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

} // namespace
