/*
 * Checks the game-over dialog: its place and size, header, dragging, keys and where each answer
 * leads. Most tests run it in a real application over a board from the board fixture, with Open
 * building the board, then the dialog, then giving it the focus, so the results can be read from
 * the application's board, scene and screens. The last test swaps the application for a host that
 * just records requests, which shows their exact order. Closing the dialog or leaving the level
 * ends the life of what Open returned, so the tests then look at the application and not at the
 * old pointers.
 */
#include "game/screens/game_over_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/save/saved_game_loader.h"
#include "game/board/board.h"
#include "game/player/player_files.h"
#include "game/screens/game_dialog_host.h"
#include "game/services/game_button.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

// The ASCII code of a capital N.
constexpr int kKeyN = 78;

// Counts every question put to it: starting a level over must ask none.
class CountingLoader final : public SavedGameLoader
{
public:
    // The count lives in the test, because the loader itself is handed over to the application.
    explicit CountingLoader(int& calls) : mCalls(calls) {}
    // Counts and refuses in one expression: after the increment the count is above zero, so the
    // comparison is false and the caller is told that nothing was loaded.
    bool LoadGameV4(Board&, const std::string&, std::string&) override { return ++mCalls < 0; }
    bool LoadLegacyBoard(Board&, const std::vector<uint8_t>&, std::string&) override { return ++mCalls < 0; }
    void RestoreAfterLoad(Board&) override { ++mCalls; }
    bool SaveGameV4(Board&, const std::string&) override { return ++mCalls < 0; }

private:
    int& mCalls;
};

class GameOverDialogTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // These come after the base set-up and are the texts the tests expect in the header and on
        // the buttons; the survival entry is the key behind that mode's name.
        app.SetString("GAME_OVER", "Game Over");
        app.SetString("TRY_AGAIN", "Try Again");
        app.SetString("MAIN_MENU_BUTTON", "Main Menu");
        app.SetString("SURVIVAL_DAY_NORMAL", "Survival: Day");
    }

    // Made as the board makes it when the zombies win, over a lost level of the mode.
    GameOverDialog* Open(GameMode mode, const std::string& message, bool showModeName)
    {
        board = &NewBoard(mode);
        // Switched on beforehand, so that the dialog turning it off can be seen.
        board->mMenuButtonShown = true;
        auto* dialog = new GameOverDialog(&app.mDialogHost, message, showModeName);
        // Registered under its id, which is how the tests close it and check that it has gone.
        app.AddDialogById(DIALOG_GAME_OVER, dialog);
        app.widgetManager->SetFocus(dialog);
        return dialog;
    }

    // The dialog works out its size from these pieces, so they have to be in place before Open is
    // called.
    TestSupport::DialogImages pieces;
    // The board of the latest Open, not owned here; an answer that ends the level leaves this
    // pointer stale.
    Board* board = nullptr;
};

TEST_F(GameOverDialogTest, IsCentredWithTryAgainAndAMenuButtonAtTheTopRightOfTheScreen)
{
    GameOverDialog* dialog = Open(GAMEMODE_ADVENTURE, "", false);
    EXPECT_EQ(dialog->header, "Game Over");
    EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
    EXPECT_EQ(dialog->y, (600 - dialog->height) / 2);
    // The menu button is a child of the dialog but lies outside its frame, so clipping to the
    // frame would cut it away.
    EXPECT_FALSE(dialog->clip);
    ASSERT_NE(dialog->mYesButton, nullptr);
    EXPECT_EQ(dialog->mYesButton->label, "Try Again");
    EXPECT_EQ(dialog->mNoButton, nullptr);
    ASSERT_NE(dialog->mMenuButton, nullptr);
    EXPECT_EQ(dialog->mMenuButton->label, "Main Menu");
    EXPECT_EQ(dialog->mMenuButton->parent, dialog);
    // The absolute position is checked because the button's own x and y are relative to the
    // dialog. At x 635 and 163 wide it ends at 798, just inside the 800-pixel screen, and its top
    // 10 rows lie above the edge.
    const Tavo::Point at = dialog->mMenuButton->GetAbsPos();
    EXPECT_EQ(at.x, 635);
    EXPECT_EQ(at.y, -10);
    EXPECT_EQ(dialog->mMenuButton->width, 163);
    EXPECT_EQ(dialog->mMenuButton->height, 46);
    // The board's own menu button gives way to it.
    EXPECT_FALSE(board->mMenuButtonShown);
    EXPECT_TRUE(board->mMenuButton->mHidden);
}

TEST_F(GameOverDialogTest, AnEmptyMessageMovesTheHeaderDownInATallerDialog)
{
    struct Case
    {
        const char* message;
        int insetTop;
    };
    for (const Case& c : {Case{"", 50}, Case{"The zombies ate your brains!", 35}})
    {
        SCOPED_TRACE(c.message);
        GameOverDialog* dialog = Open(GAMEMODE_ADVENTURE, c.message, false);
        EXPECT_EQ(dialog->contentInsets.top, c.insetTop);
        EXPECT_EQ(dialog->lines, c.message);
        // The next round opens a dialog under the same id, so this one has to go first.
        app.KillDialogById(DIALOG_GAME_OVER);
    }
    // Same texts otherwise: the 15 pixels of inset make the frame one 20-pixel centre row taller.
    GameOverDialog* withMessage = Open(GAMEMODE_ADVENTURE, "", false);
    const int emptyHeight = withMessage->height;
    // 50 - 15 = 35, the inset of a dialog with a message. CalcSize then measures the same texts
    // again, so the inset alone accounts for the difference in height.
    withMessage->contentInsets.top -= 15;
    withMessage->CalcSize(0, 0);
    EXPECT_EQ(emptyHeight - withMessage->height, 20);
}

// With showModeName set, the name in the mode's row replaces "Game Over": a key is translated
// through the string table, and plain text is shown as it is. A mode without a row gives an empty
// header and does not fall back to "Game Over".
TEST_F(GameOverDialogTest, TheModeNameHeaderComesFromTheChallengeTable)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        bool showModeName;
        const char* header;
    };
    const Case cases[] = {
        {"survival with its name", GAMEMODE_SURVIVAL_DAY_NORMAL, true, "Survival: Day"},
        {"survival without", GAMEMODE_SURVIVAL_DAY_NORMAL, false, "Game Over"},
        {"a plain-text name", GAMEMODE_TREE_OF_WISDOM, true, "Tree of Wisdom"},
        // The adventure has no row: no name to show.
        {"no row", GAMEMODE_ADVENTURE, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameOverDialog* dialog = Open(c.mode, "Message", c.showModeName);
        EXPECT_EQ(dialog->header, c.header);
        app.KillDialogById(DIALOG_GAME_OVER);
    }
}

TEST_F(GameOverDialogTest, DraggingMovesTheFrameButNotTheMenuButton)
{
    GameOverDialog* dialog = Open(GAMEMODE_ADVENTURE, "Message", false);
    const int startX = dialog->x;
    const int startY = dialog->y;
    dialog->MouseDown(20, 20, 1, 1);
    // Drag positions are relative to the dialog, so going from (20, 20) to (-40, 50) moves it 60
    // left and 30 down.
    dialog->MouseDrag(20 - 60, 20 + 30);
    EXPECT_EQ(dialog->x, startX - 60);
    EXPECT_EQ(dialog->y, startY + 30);
    const Tavo::Point yes = dialog->mYesButton->GetAbsPos();
    // The resume of the layout is unchanged: the Try Again button keeps its place inside the frame
    // and so travels with it.
    EXPECT_EQ(yes.x - dialog->x, dialog->mYesButton->x);
    const Tavo::Point menu = dialog->mMenuButton->GetAbsPos();
    // The menu button is a child too, so to stay put on the screen its relative position has to
    // change by the opposite of the drag, 60 right and 30 up.
    EXPECT_EQ(menu.x, 635);
    EXPECT_EQ(menu.y, -10);
}

// The adventure goes back to the main menu and other modes to a page of the challenge screen: 0
// for survival, 3 for the pot and zombie puzzles, 1 for the rest of the table. Escape and the menu
// button have to agree for each mode.
TEST_F(GameOverDialogTest, EscapeAndTheMenuButtonLeaveByMode)
{
    struct Case
    {
        GameMode mode;
        // Empty for the main menu.
        const char* screen;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, ""},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, "challenge 0"},
        {GAMEMODE_SURVIVAL_ROOF_ENDLESS, "challenge 0"},
        {GAMEMODE_SPOOKY_POTS_1, "challenge 3"},
        {GAMEMODE_I_ZOMBIE_ENDLESS, "challenge 3"},
        {GAMEMODE_WAR_AND_PEAS, "challenge 1"},
        {GAMEMODE_TREE_OF_WISDOM, "challenge 1"},
        {GAMEMODE_INTRO, "challenge 1"},
    };
    for (bool byKey : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(byKey ? "Escape, mode " : "menu button, mode ") + std::to_string(c.mode));
            // The log of opened screens belongs to the application and grows over the cases, so it
            // starts empty for each one.
            app.screens.clear();
            GameOverDialog* dialog = Open(c.mode, "", false);
            // The intro plays as the adventure until it exists; the dialog asks the mode it is in.
            app.mGameMode = c.mode;
            if (byKey)
                dialog->KeyDown(Tavo::kKeyEscape);
            else
                dialog->ButtonDepress(GameOverDialog::kMenuButtonId);
            // The answer has closed the dialog, so it is looked up by id and the pointer is not
            // used again.
            EXPECT_EQ(app.GetDialog(DIALOG_GAME_OVER), nullptr);
            EXPECT_EQ(app.mBoard, nullptr);
            if (c.screen[0] == '\0')
                EXPECT_TRUE(app.screens.empty());
            else
                EXPECT_EQ(app.screens, std::vector<std::string>{c.screen});
            // Exactly one of the two screens is up: the selector for the main menu, the challenge
            // screen for a page.
            EXPECT_EQ(app.mGameSelector != nullptr, c.screen[0] == '\0');
            EXPECT_EQ(app.mChallengeScreen != nullptr, c.screen[0] != '\0');
            // Both are closed whichever was opened, so neither is still there when the next mode
            // is checked.
            app.KillGameSelector();
            app.KillChallengeScreen();
        }
    }
}

// Enter takes the dialog away without running an answer: the same board stays and no menu opens,
// whereas pressing Try Again starts the level over. N has no button to stand for, since this
// dialog has no second answer.
TEST_F(GameOverDialogTest, EnterOnlyClosesTheDialogAndNDoesNothing)
{
    GameOverDialog* dialog = Open(GAMEMODE_ADVENTURE, "", false);
    dialog->KeyDown(kKeyN);
    EXPECT_EQ(app.GetDialog(DIALOG_GAME_OVER), dialog);
    dialog->KeyDown(Tavo::kKeyEnter);
    EXPECT_EQ(app.GetDialog(DIALOG_GAME_OVER), nullptr);
    EXPECT_EQ(app.mBoard, board);
    EXPECT_EQ(app.mGameSelector, nullptr);
}

TEST_F(GameOverDialogTest, TryAgainStartsTheLevelOverWithoutLookingForASavedGame)
{
    int loaderCalls = 0;
    app.mSavedGameLoader = std::make_unique<CountingLoader>(loaderCalls);
    GameOverDialog* dialog = Open(GAMEMODE_ADVENTURE, "", false);
    const std::string v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    // The folder for saved games may not exist yet, and the stream below would not create it.
    std::filesystem::create_directories(std::filesystem::path(v4).parent_path());
    // The content is no real saved game; the test needs just the file's presence, to see whether
    // it is looked for and whether it goes.
    std::ofstream(v4) << "saved";
    // Set before the answer, because the result of the ending board is what gets its saved game
    // deleted.
    app.mBoardResult = BOARDRESULT_LOST;
    dialog->ButtonDepress(Tavo::DIALOGBUTTON_YES);
    EXPECT_EQ(app.GetDialog(DIALOG_GAME_OVER), nullptr);
    ASSERT_NE(app.mBoard, nullptr);
    // The new level starts without the lost result of the board before it.
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_EQ(loaderCalls, 0);
    // The lost board's result deleted the saved game as it ended; nothing was loaded in its place.
    EXPECT_FALSE(std::filesystem::exists(v4));
}


// Records what the dialog asks of the application, so that it can be answered without one.
class RecordingDialogHost final : public GameDialogHost
{
public:
    // Hands back the caller's default text, so the dialog can be built without a string table.
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }
    void PlaySample(int) override {}
    void PlaySoundEffect(int32_t) override {}
    void UsePointerCursor() override {}
    void CheckTypedPhrasesOnBoard(int) override {}
    Tavo::Dialog* GetDialog(int) const override { return nullptr; }
    void AddDialogById(int, Tavo::Dialog*) override {}
    // Notes the request and frees nothing: the dialog under test is a local variable.
    bool KillDialogById(int dialogId) override
    {
        calls.push_back("kill dialog " + std::to_string(dialogId));
        return true;
    }
    YarvDialog* DoDialog(int, bool, const std::string&, const std::string&, const std::string&, int) override
    {
        return nullptr;
    }
    void DialogButtonDepress(int, int) override {}
    void DoConfirmDeleteUserDialog(const std::string&) override {}
    GameMode GetGameMode() const override { return mode; }
    void SetGameMode(GameMode newMode) override { mode = newMode; }
    // There is no board here, so the dialog has to be built and answered without one.
    Board* GetBoard() const override { return nullptr; }
    void SetBoardResult(BoardResult) override {}
    PlayerProfile* GetProfile() const override { return nullptr; }
    // A reference cannot stand for "none", so a call ends the test run at once instead of going on
    // with a made-up manager.
    ProfileMgr& GetProfileMgr() override { std::abort(); }
    void SelectProfile(PlayerProfile*) override {}
    void OpenMorbexWidget() override {}
    void KillBoard() override { calls.push_back("kill board"); }
    void StartLevelIntro() override { calls.push_back("level intro"); }
    void ShowGameSelector() override { calls.push_back("main menu"); }
    // Noted with its page number, so a wrong page fails the comparison as well as a wrong screen.
    void ShowChallengeScreen(int32_t page) override { calls.push_back("challenge " + std::to_string(page)); }

    GameMode mode = GAMEMODE_ADVENTURE;
    std::vector<std::string> calls;
};

// The dialog is closed first, then the board, and only then is the next screen or level asked for,
// so the new screen never opens over the old level.
TEST(GameOverDialogHostTest, EachAnswerClosesTheDialogAndTheBoardThenGoesWhereTheModeLeads)
{
    TestSupport::DialogImages pieces;
    struct Case
    {
        GameMode mode;
        int buttonId;
        const char* next;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, GameOverDialog::kMenuButtonId, "main menu"},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, GameOverDialog::kMenuButtonId, "challenge 0"},
        {GAMEMODE_SPOOKY_POTS_1, GameOverDialog::kMenuButtonId, "challenge 3"},
        {GAMEMODE_WAR_AND_PEAS, Tavo::DIALOGBUTTON_YES, "level intro"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.next);
        RecordingDialogHost host;
        host.mode = c.mode;
        GameOverDialog dialog(&host, "", false);
        dialog.ButtonDepress(c.buttonId);
        // Comparing the whole list checks the order and also that no further recorded request was
        // made.
        EXPECT_EQ(host.calls, (std::vector<std::string>{"kill dialog " + std::to_string(DIALOG_GAME_OVER),
                                                         "kill board", c.next}));
    }
}

} // namespace
