/*
 * Drives the dialog that jumps to a level or mode, at three depths: the reading of its text, the
 * typing into its field, and the whole jump from a level in play. The first kind calls
 * ApplyLevelText directly and checks mode and player; the last presses Enter or cancel and checks
 * which board, dialogs and saved game file remain. A test that jumps needs the board and its file
 * first, then Open, then Type, because typed text goes to whichever widget has the focus.
 */
#include "game/screens/cheat_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/board/board.h"
#include "game/player/player_files.h"
#include "game/screens/yarv_edit_widget.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

// Each test gets a fresh fixture, so dialogs, boards and progress don't carry over between tests.
// Within one test they do, which is why the loops below reset progress and close their dialogs on
// every row.
class CheatDialogTest : public BoardFixture
{
protected:
    // Also checks that the dialog is registered under DIALOG_CHEAT, since the tests later find and
    // close it by that id.
    CheatDialog* Open()
    {
        CheatDialog* dialog = ShowCheatDialog(&app.mDialogHost);
        EXPECT_EQ(app.GetDialog(DIALOG_CHEAT), dialog);
        return dialog;
    }

    // The player's progress as the saved file holds it.
    PlayerProfile Saved() const
    {
        // Starts from an empty profile with just the id, so whatever LoadDetails fills in comes
        // from the disk and not from the profile in memory. A change that was never saved
        // therefore shows up as a difference.
        PlayerProfile saved;
        saved.mId = profile->mId;
        saved.LoadDetails();
        return saved;
    }

    // A level in play whose saved game stands on the disk.
    Board& LevelWithSavedGame(GameMode mode)
    {
        // Progress goes in before the board is made, and level 12 is the value the cancel test
        // expects to find untouched.
        SetProgress(12, 0);
        Board& board = NewBoard(mode);
        BeginPlay();
        savedGame = GetSaveGameFileName(mode, profile->mId);
        // An ofstream doesn't create missing directories; without this the file would silently
        // fail to appear, and the checks that it was removed would pass for nothing.
        std::filesystem::create_directories(std::filesystem::path(savedGame).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test goes on. The tests look at its existence, not its content.
        std::ofstream(savedGame) << "the level left";
        return board;
    }

    // Goes through the widget manager, so the edit field must hold the focus; opening the dialog
    // gives it that.
    void Type(const std::string& text) { app.widgetManager->TextInput(text); }
    void Press(int key)
    {
        app.widgetManager->KeyDown(key);
        app.widgetManager->KeyUp(key);
    }

    // Not named by any test: it is built with the fixture, before the test body opens a dialog,
    // and lives as long as the fixture.
    TestSupport::DialogImages pieces;
    std::string savedGame;
};

TEST_F(CheatDialogTest, ApplyLevelTextTakesTheFirstFormThatMatchesAndRefusesTheRest)
{
    // The area form counts ten levels to an area: "4-2" is (4 - 1) * 10 + 2 = 32. Results outside
    // 1 to 50 are refused, so "6-1" fails as 51 and "1-0" as 0. A leading F also marks the
    // adventure finished. Text after a usable number is ignored, which makes "4 -2" level 4. A C
    // text changes the mode and leaves level and finished alone.
    struct Case
    {
        const char* text;
        bool applied;
        // Refused rows expect mode 20 again, the one set before the text, so a mode changed before
        // the refusal would be caught.
        GameMode mode;
        int32_t level;
        int32_t finished;
    };
    // The player starts at level 12, not finished, in the mode 20 before each text.
    const Case cases[] = {
        {"4-2", true, GAMEMODE_ADVENTURE, 32, 0},
        {"F5-10", true, GAMEMODE_ADVENTURE, 50, 1},
        {"f5-10", true, GAMEMODE_ADVENTURE, 50, 1},
        {"f7", true, GAMEMODE_ADVENTURE, 7, 1},
        {"F7-", true, GAMEMODE_ADVENTURE, 7, 1},
        {"1", true, GAMEMODE_ADVENTURE, 1, 0},
        {"50", true, GAMEMODE_ADVENTURE, 50, 0},
        {" 3", true, GAMEMODE_ADVENTURE, 3, 0},
        {"12abc", true, GAMEMODE_ADVENTURE, 12, 0},
        {"4 -2", true, GAMEMODE_ADVENTURE, 4, 0},
        {"C99", true, GAMEMODE_INTRO, 12, 0},
        {"C-3", true, GAMEMODE_ADVENTURE, 12, 0},
        {"c13", true, GameMode(13), 12, 0},
        {"C72", true, GAMEMODE_INTRO, 12, 0},
        {"C99999999999999999999", true, GAMEMODE_INTRO, 12, 0},
        {"C71", false, GameMode(20), 12, 0},
        {"0", false, GameMode(20), 12, 0},
        {"-5", false, GameMode(20), 12, 0},
        {"51", false, GameMode(20), 12, 0},
        {"60", false, GameMode(20), 12, 0},
        {"6-1", false, GameMode(20), 12, 0},
        {"1-0", false, GameMode(20), 12, 0},
        {"x", false, GameMode(20), 12, 0},
        {"c", false, GameMode(20), 12, 0},
        {"F", false, GameMode(20), 12, 0},
        {"", false, GameMode(20), 12, 0},
        {"99999999999", false, GameMode(20), 12, 0},
        {"5-999999999", false, GameMode(20), 12, 0},
        {"-999999999-5", false, GameMode(20), 12, 0},
        {"2147483648-1", false, GameMode(20), 12, 0},
        {"f1-2147483648", false, GameMode(20), 12, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        SetProgress(12, 0);
        // Puts level 12 on the disk too. Without it, a row that leaves the level alone would read
        // back the file of an earlier row, such as level 50 after "F5-10".
        ASSERT_TRUE(profile->SaveDetails());
        app.mGameMode = GameMode(20);
        CheatDialog* dialog = Open();
        // Set directly because typing drops some of these characters: a typed "4 -2" would lose
        // its space and become "4-2", level 32 instead of 4.
        dialog->mEditWidget->SetText(c.text);
        EXPECT_EQ(dialog->ApplyLevelText(), c.applied);
        EXPECT_EQ(app.mGameMode, c.mode);
        EXPECT_EQ(profile->mLevel, c.level);
        EXPECT_EQ(profile->FinishedAdventure(), c.finished);
        // A level goes into the player's file at once.
        EXPECT_EQ(Saved().mLevel, c.level);
        EXPECT_EQ(Saved().FinishedAdventure(), c.finished);
        // The cast gives null when no such dialog is open, so one pointer covers both outcomes: an
        // error must appear exactly when the text was refused.
        auto* error = dynamic_cast<YarvDialog*>(app.GetDialog(DIALOG_CHEAT_ERROR));
        ASSERT_EQ(error != nullptr, !c.applied);
        if (error != nullptr)
        {
            EXPECT_EQ(error->header, "Enter Level");
            EXPECT_EQ(error->lines,
                      "Invalid Level. Do 'number' or 'area-subarea' or 'Cnumber' or 'Farea-subarea'.");
            ASSERT_NE(error->mYesButton, nullptr);
            EXPECT_EQ(error->mNoButton, nullptr);
        }
        app.KillDialogById(DIALOG_CHEAT_ERROR);
        app.KillDialogById(DIALOG_CHEAT);
    }
}

TEST_F(CheatDialogTest, WithoutAPlayerALevelIsRefusedAndAModeStillApplies)
{
    // A level is stored in the player's profile, so with no profile there is nowhere to put it; a
    // mode belongs to the application and needs no player.
    app.mProfile = nullptr;
    app.mGameMode = GameMode(20);
    CheatDialog* dialog = Open();
    dialog->mEditWidget->SetText("4-2");
    EXPECT_FALSE(dialog->ApplyLevelText());
    EXPECT_EQ(app.mGameMode, GameMode(20));
    EXPECT_NE(app.GetDialog(DIALOG_CHEAT_ERROR), nullptr);
    // Closed here so that the last check speaks about "C5" and not about the error left by "4-2".
    app.KillDialogById(DIALOG_CHEAT_ERROR);

    dialog->mEditWidget->SetText("C5");
    EXPECT_TRUE(dialog->ApplyLevelText());
    EXPECT_EQ(app.mGameMode, GameMode(5));
    EXPECT_EQ(app.GetDialog(DIALOG_CHEAT_ERROR), nullptr);
}

TEST_F(CheatDialogTest, StartsWithTheModeOrTheStageSelectedWhole)
{
    // The reverse of reading a text: level 32 in adventure shows as "4-2", and level 10 as "1-10",
    // not "2-0". Outside adventure the mode is shown and the level ignored. With no player the
    // text is "1-1", whatever the profile holds.
    struct Case
    {
        GameMode mode;
        bool player;
        int32_t level;
        int32_t finished;
        const char* text;
    };
    const Case cases[] = {
        {GameMode(13), true, 12, 0, "C13"},
        {GAMEMODE_ADVENTURE, true, 32, 0, "4-2"},
        {GAMEMODE_ADVENTURE, true, 32, 1, "F4-2"},
        {GAMEMODE_ADVENTURE, true, 10, 0, "1-10"},
        {GAMEMODE_ADVENTURE, false, 32, 1, "1-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        SetProgress(c.level, c.finished);
        app.mProfile = c.player ? profile : nullptr;
        app.mGameMode = c.mode;
        CheatDialog* dialog = Open();
        const YarvEditWidget& field = *dialog->mEditWidget;
        EXPECT_EQ(field.text, c.text);
        // Anchor at the start and cursor at the end mean the whole text is selected, so the first
        // accepted character replaces it.
        EXPECT_EQ(field.anchor, 0);
        EXPECT_EQ(field.cursor, int(field.text.size()));
        EXPECT_EQ(app.widgetManager->focusWidget, &field);
        EXPECT_EQ(dialog->header, "CHEAT");
        EXPECT_EQ(dialog->lines, "Enter New Level:");
        EXPECT_TRUE(dialog->modal);
        EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
        EXPECT_EQ(dialog->y, (600 - dialog->height) / 2);
        app.KillDialogById(DIALOG_CHEAT);
    }
}

TEST_F(CheatDialogTest, TypingReplacesTheSelectionAndKeepsOnlyTheFormsCharacters)
{
    app.mGameMode = GAMEMODE_ADVENTURE;
    CheatDialog* dialog = Open();
    // The refused 'x' takes the field's one capital letter; the selected "1-1" goes.
    Type("x4a-2 bf");
    EXPECT_EQ(dialog->mEditWidget->text, "4-2f");
    // Emptying the field doesn't bring the capital back: "c13" stays in small letters, and is
    // still accepted as a mode.
    dialog->mEditWidget->SetText("");
    Type("c13");
    EXPECT_EQ(dialog->mEditWidget->text, "c13");
    EXPECT_TRUE(dialog->ApplyLevelText());
    EXPECT_EQ(app.mGameMode, GameMode(13));
}

TEST_F(CheatDialogTest, TheBoardsKeyOpensTheJumpOnlyWithTheCheatKeysFlag)
{
    Board& board = NewAdventureBoard(12);
    BeginPlay();
    // KeyChar goes to the focused widget, so the board must have the focus for its own key
    // handling to be tested.
    app.widgetManager->SetFocus(&board);
    app.mCheatKeysEnabled = false;
    app.widgetManager->KeyChar('l');
    EXPECT_EQ(app.GetDialog(DIALOG_CHEAT), nullptr);

    app.mCheatKeysEnabled = true;
    app.widgetManager->KeyChar('l');
    auto* first = dynamic_cast<CheatDialog*>(app.GetDialog(DIALOG_CHEAT));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app.widgetManager->focusWidget, first->mEditWidget.get());
    // The key again, from the board, opens a new one in its place.
    board.KeyChar('l');
    auto* second = dynamic_cast<CheatDialog*>(app.GetDialog(DIALOG_CHEAT));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(app.dialogMap.size(), 1u);
}

TEST_F(CheatDialogTest, OkOnALevelStartsItAnewAndRemovesTheLeftLevelsSavedGame)
{
    // The level left is adventure 12 and the jump goes to 32, so the level number alone tells the
    // new board from the old.
    const Board& left = LevelWithSavedGame(GAMEMODE_ADVENTURE);
    Open();
    Type("4-2");
    Press(Tavo::kKeyEnter);
    EXPECT_EQ(app.GetDialog(DIALOG_CHEAT), nullptr);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_NE(app.mBoard, &left);
    EXPECT_EQ(app.mBoard->mLevel, 32);
    EXPECT_EQ(app.mGameMode, GAMEMODE_ADVENTURE);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_FALSE(std::filesystem::exists(savedGame));
    EXPECT_EQ(Saved().mLevel, 32);
}

TEST_F(CheatDialogTest, AJumpToAnotherModeRemovesTheSavedGameOfTheLevelItLeft)
{
    // Saved game names are built from the mode and the player. The file to remove is the one for
    // adventure, the mode left, although the application is already in mode 5 when the jump ends.
    LevelWithSavedGame(GAMEMODE_ADVENTURE);
    Open();
    Type("c5");
    Press(Tavo::kKeyEnter);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameMode, GameMode(5));
    EXPECT_FALSE(std::filesystem::exists(savedGame));
}

TEST_F(CheatDialogTest, ARefusedTextKeepsTheJumpOpenAndTheLevelAsItWas)
{
    const Board& left = LevelWithSavedGame(GAMEMODE_ADVENTURE);
    Open();
    // Zero passes the field's character filter but lies below the first level, so the refusal
    // comes from Enter and not from the typing.
    Type("0");
    Press(Tavo::kKeyEnter);
    EXPECT_NE(app.GetDialog(DIALOG_CHEAT), nullptr);
    EXPECT_NE(app.GetDialog(DIALOG_CHEAT_ERROR), nullptr);
    EXPECT_EQ(app.mBoard, &left);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
    EXPECT_TRUE(std::filesystem::exists(savedGame));
}

TEST_F(CheatDialogTest, CancelOnlyClosesTheJump)
{
    const Board& left = LevelWithSavedGame(GAMEMODE_ADVENTURE);
    Open();
    // A valid text, so that nothing but the cancel can be the reason the level stays. The button
    // code is the sum of the answer and the dialog's id.
    Type("4-2");
    app.ButtonDepress(kDialogNoCode + DIALOG_CHEAT);
    EXPECT_EQ(app.GetDialog(DIALOG_CHEAT), nullptr);
    EXPECT_EQ(app.mBoard, &left);
    EXPECT_EQ(profile->mLevel, 12);
    EXPECT_TRUE(std::filesystem::exists(savedGame));
}

} // namespace
