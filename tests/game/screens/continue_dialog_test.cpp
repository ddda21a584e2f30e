/*
 * Checks the question asked over a level in play: continue it, start anew or leave. OverLevel
 * builds the level with a saved game file, has the application show the dialog and hands it to the
 * test, which answers by key or button. The result is read from the application: the dialogs,
 * board and screens that remain, the sounds recorded and whether the file still exists. Continuing
 * and leaving keep the file, while starting anew removes it and first takes a second question, so
 * that path needs two answers.
 */
#include "game/screens/continue_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/board/board.h"
#include "game/player/player_files.h"
#include "game/screens/game_selector.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

// The entry that RainPlayed looks for among the sounds the application has recorded.
constexpr int32_t kRainSoundKind = 49;
// The code of the letter N, a key the dialog must not take as an answer.
constexpr int kKeyN = 78;

class ContinueDialogTest : public BoardFixture
{
protected:
    // The base sets up the application first, as the strings are stored in it. The button labels
    // and the adventure form of the second question are looked up by these keys, so the checks
    // compare with the texts given here.
    void SetUp() override
    {
        BoardFixture::SetUp();
        app.SetString("CONTINUE_BUTTON", "Continue");
        app.SetString("RESTART_LEVEL", "Restart Level");
        app.SetString("NEW_GAME_BUTTON", "New Game");
        app.SetString("DIALOG_BUTTON_CANCEL", "Cancel");
        app.SetString("RESTART_LEVEL_HEADER", "Restart Level?");
        app.SetString("RESTART_LEVEL_BODY", "From the start?");
        app.SetString("RESTART_BUTTON", "Restart");
    }

    // The dialog as the application shows it over a level of the mode in play, whose saved game
    // stands on the disk.
    ContinueDialog* OverLevel(GameMode mode, int32_t level = 12)
    {
        // Level and mode are both parameters because the rain depends on both; the tests that
        // don't care about the level take 12.
        SetProgress(level, 0);
        NewBoard(mode);
        BeginPlay();
        savedGame = GetSaveGameFileName(mode, profile->mId);
        std::filesystem::create_directories(std::filesystem::path(savedGame).parent_path());
        std::ofstream(savedGame) << "the level left";
        // Cleared after play has begun and before the dialog opens, so sounds made while the level
        // started can't be mistaken for ones the answer caused.
        app.sounds.clear();
        app.DoContinueDialog();
        auto* dialog = dynamic_cast<ContinueDialog*>(app.GetDialog(DIALOG_CONTINUE));
        // This failure doesn't stop the test, and a null pointer is still returned. A test that
        // uses the pointer without checking it would then crash instead of ending cleanly.
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    void Press(int key)
    {
        app.widgetManager->KeyDown(key);
        app.widgetManager->KeyUp(key);
    }

    // Covers every sound since OverLevel last cleared the list, so it tells about the latest
    // dialog alone.
    bool RainPlayed() const
    {
        return std::count(app.sounds.begin(), app.sounds.end(), kRainSoundKind) > 0;
    }

    TestSupport::DialogImages pieces;
    std::string savedGame;
};

// Adventure offers to restart the level and mode 20 to start a new game; the layout checks are the
// same for both.
TEST_F(ContinueDialogTest, AsksByModeWithTwoButtonsAboveTheCancelButton)
{
    struct Case
    {
        GameMode mode;
        const char* lines;
        const char* second;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, "Do you want to continue your current game or restart the level?", "Restart Level"},
        {GameMode(20), "Do you want to continue your current game or start a new game?", "New Game"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.second);
        ContinueDialog* dialog = OverLevel(c.mode);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->modal);
        EXPECT_TRUE(dialog->mTallBottom);
        EXPECT_EQ(dialog->header, "CONTINUE GAME?");
        EXPECT_EQ(dialog->lines, c.lines);
        EXPECT_EQ(app.widgetManager->focusWidget, dialog);
        EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
        EXPECT_EQ(dialog->y, (600 - dialog->height) / 2);
        // The dialog's yes button serves as its cancel button, under another label. That is why
        // the leaving test below presses DIALOGBUTTON_YES to go out of the level.
        ASSERT_NE(dialog->mYesButton, nullptr);
        EXPECT_EQ(dialog->mNoButton, nullptr);
        EXPECT_EQ(dialog->mYesButton->label, "Cancel");
        const YarvStoneButton& footer = *dialog->mYesButton;
        const YarvStoneButton& first = *dialog->mContinueButton;
        const YarvStoneButton& second = *dialog->mRestartButton;
        EXPECT_EQ(first.label, "Continue");
        EXPECT_EQ(second.label, c.second);
        EXPECT_EQ(first.parent, dialog);
        EXPECT_EQ(second.parent, dialog);
        // Three middle pieces between the caps, in a row above the cancel button, reaching 20
        // pixels past its ends.
        EXPECT_EQ(first.width, 3 * 10 + 12 + 14);
        EXPECT_EQ(second.width, first.width);
        EXPECT_EQ(first.height, footer.height);
        // With equal heights, the row's lower edge lies exactly on the upper edge of the cancel
        // button: first.y + first.height equals footer.y.
        EXPECT_EQ(first.y, footer.y - footer.height);
        EXPECT_EQ(second.y, first.y);
        EXPECT_EQ(first.x, footer.x - 20);
        // The row is 40 pixels wider than the cancel button, 20 on either side. Two buttons of 56
        // take 112 of it, so for a cancel button of width W the gap between them is W + 40 - 112 =
        // W - 72.
        EXPECT_EQ(second.x + second.width, footer.x + footer.width + 20);
        // The level waits under the question.
        EXPECT_TRUE(app.mBoard->mPaused);
        app.KillDialogById(DIALOG_CONTINUE);
    }
}

TEST_F(ContinueDialogTest, EnterSpaceAndTheFirstButtonContinueTheLevel)
{
    struct Case
    {
        const char* name;
        // A negative value means no key: the row presses the continue button by its id instead.
        int key;
    };
    for (const Case& c : {Case{"Enter", Tavo::kKeyEnter}, Case{"Space", Tavo::kKeySpace}, Case{"button 0", -1}})
    {
        SCOPED_TRACE(c.name);
        ContinueDialog* dialog = OverLevel(GAMEMODE_ADVENTURE);
        const Board* board = app.mBoard;
        if (c.key < 0)
            dialog->ButtonDepress(ContinueDialog::kContinueButtonId);
        else
            Press(c.key);
        EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), nullptr);
        // The same board goes on: continuing neither rebuilds the level nor reads the saved game
        // back in.
        EXPECT_EQ(app.mBoard, board);
        EXPECT_FALSE(app.mBoard->mPaused);
        // The focus has to return to the board, or the keys pressed in play would no longer reach
        // it.
        EXPECT_EQ(app.widgetManager->focusWidget, app.mBoard);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
        EXPECT_TRUE(std::filesystem::exists(savedGame));
        // Adventure level 12 has no rain, so continuing it must not start the sound.
        EXPECT_FALSE(RainPlayed());
    }
}

TEST_F(ContinueDialogTest, ContinuingARainyLevelStartsItsRainAgain)
{
    // In adventure the level decides: 40 rains, while its neighbours 39 and 41 don't. Modes 47 and
    // 19 rain at level 12 as well, and mode 20 stays dry even at 40, so the level number counts
    // for nothing there.
    struct Case
    {
        GameMode mode;
        int32_t level;
        bool rain;
    };
    const Case cases[] = {
        {GameMode(47), 12, true},          {GameMode(19), 12, true},           {GAMEMODE_ADVENTURE, 40, true},
        {GAMEMODE_ADVENTURE, 39, false}, {GAMEMODE_ADVENTURE, 41, false},  {GameMode(20), 40, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        OverLevel(c.mode, c.level);
        Press(Tavo::kKeyEnter);
        EXPECT_EQ(RainPlayed(), c.rain);
        // Continuing leaves the board in play, so it is removed before the next row builds its
        // own.
        app.KillBoard();
    }
}

TEST_F(ContinueDialogTest, EscapeAndCancelLeaveTheLevelForTheMenuOrTheModesPage)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        bool escape;
        // The page of modes expected after leaving, or an empty text for the main menu. Modes 20
        // and 47 share a page, while 5 and 55 each have another.
        const char* screen;
    };
    const Case cases[] = {
        {"adventure, Escape", GAMEMODE_ADVENTURE, true, ""},
        {"adventure, cancel", GAMEMODE_ADVENTURE, false, ""},
        {"survival", GameMode(5), true, "challenge 0"},
        {"puzzle", GameMode(55), false, "challenge 3"},
        {"mini-game", GameMode(20), true, "challenge 1"},
        {"stormy night", GameMode(47), false, "challenge 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContinueDialog* dialog = OverLevel(c.mode);
        // Drops what was recorded while the level was set up, so the list holds just the screens
        // opened by leaving.
        app.screens.clear();
        if (c.escape)
            Press(Tavo::kKeyEscape);
        else
            dialog->ButtonDepress(Tavo::DIALOGBUTTON_YES);
        EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), nullptr);
        EXPECT_EQ(app.mBoard, nullptr);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_QUIT);
        // An empty text must turn into an empty list; a list holding one empty string would not
        // compare equal to it.
        EXPECT_EQ(app.screens, c.screen[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.screen});
        // Exactly one of the two screens may exist: the selector after adventure, the modes page
        // after the others.
        EXPECT_EQ(app.mGameSelector != nullptr, c.screen[0] == '\0');
        EXPECT_EQ(app.mChallengeScreen != nullptr, c.screen[0] != '\0');
        // Left, not ended: the saved game stays for the next time.
        EXPECT_TRUE(std::filesystem::exists(savedGame));
        // Both are closed on every row, though one of them is absent each time, so that neither is
        // left for the next row's checks.
        app.KillGameSelector();
        app.KillChallengeScreen();
    }
}

TEST_F(ContinueDialogTest, OtherKeysAreTheDialogsOwn)
{
    ContinueDialog* dialog = OverLevel(GAMEMODE_ADVENTURE);
    // The key must neither close the dialog nor reach the level below, so both the dialog and the
    // board are checked.
    Press(kKeyN);
    EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), dialog);
    EXPECT_NE(app.mBoard, nullptr);
}

// Starting anew throws away the level in play, so the second button just opens a question, and the
// level is replaced on yes.
TEST_F(ContinueDialogTest, TheSecondButtonAsksFirstAndYesStartsTheModeAnew)
{
    struct Case
    {
        GameMode mode;
        const char* header;
        const char* lines;
        const char* yes;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, "Restart Level?", "From the start?", "Restart"},
        {GameMode(20), "New Game?", "Are you sure that you want to start a new game?", "New Game"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.header);
        ContinueDialog* dialog = OverLevel(c.mode);
        const Board* resumed = app.mBoard;
        dialog->ButtonDepress(ContinueDialog::kRestartButtonId);
        // The first dialog stays open under the question, so a no can fall back to it.
        EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), dialog);
        auto* question = dynamic_cast<YarvDialog*>(app.GetDialog(DIALOG_RESTART_LEVEL_CONFIRM));
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->modal);
        EXPECT_EQ(question->header, c.header);
        EXPECT_EQ(question->lines, c.lines);
        ASSERT_NE(question->mYesButton, nullptr);
        ASSERT_NE(question->mNoButton, nullptr);
        EXPECT_EQ(question->mYesButton->label, c.yes);

        // No closes the question alone.
        app.ButtonDepress(kDialogNoCode + DIALOG_RESTART_LEVEL_CONFIRM);
        EXPECT_EQ(app.GetDialog(DIALOG_RESTART_LEVEL_CONFIRM), nullptr);
        EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), dialog);
        EXPECT_EQ(app.mBoard, resumed);

        // The no closed the question, so it has to be opened again before yes can be given. One
        // row thus covers both answers.
        dialog->ButtonDepress(ContinueDialog::kRestartButtonId);
        app.ButtonDepress(kDialogYesCode + DIALOG_RESTART_LEVEL_CONFIRM);
        EXPECT_EQ(app.GetDialog(DIALOG_RESTART_LEVEL_CONFIRM), nullptr);
        // Yes closes both dialogs, the question and the one beneath it.
        EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), nullptr);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_NE(app.mBoard, resumed);
        // The new level keeps the mode that was in play; what changes is the board, which begins
        // again at its intro.
        EXPECT_EQ(app.mGameMode, c.mode);
        EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
        EXPECT_FALSE(std::filesystem::exists(savedGame));
        app.KillBoard();
    }
}

} // namespace
