/*
 * Checks how a board is started, left and torn down by the application: the way from Escape
 * through the dialogs to the menu, which saved games are deleted or set aside, and what the music
 * and the state text read from the board. Tests make a board through the fixture or StartGame, act
 * on it, then look at the application's pointers and at real files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/widgets/input_codes.h"
#include "game/app/app_state_text.h"
#include "game/services/dialog_id.h"
#include "game/app/yarv_music_host.h"
#include "game/board/board.h"
#include "game/screens/new_options_dialog.h"
#include "game/player/player_files.h"
#include "game/screens/game_selector.h"
#include "tests/support/board_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardFixture;

class BoardLaunchTest : public BoardFixture
{
protected:
    // Puts a file in a save's place. Its text is no valid saved game, so it serves to test whether
    // the file is there and what happens to one that cannot be read.
    void WriteSave(const std::string& path)
    {
        // An output stream does not create missing folders, and the write would fail silently
        // without them.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "saved";
    }
};

TEST_F(BoardLaunchTest, EscapeOnABoardOpensTheOptionsWhoseMainMenuAsksToLeaveAndItsYesShowsTheFocusedMenu)
{
    Board& board = NewAdventureBoard(3);
    EXPECT_EQ(app.widgetManager->focusWidget, &board);
    // During the intro no key leaves.
    BeginPlay();
    board.KeyDown(Tavo::kKeyEscape);
    auto* options = dynamic_cast<NewOptionsDialog*>(app.GetDialog(DIALOG_OPTIONS));
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->mFromMenu);
    options->ButtonDepress(NewOptionsDialog::kMainMenuButton);
    ASSERT_NE(app.GetDialog(DIALOG_LEAVE_GAME), nullptr);
    // The main menu button only asks: the board stays until the answer.
    EXPECT_EQ(app.mBoard, &board);
    // The dialog's Yes reaches the application as a button id of 2000 plus the dialog's id.
    app.ButtonDepress(2000 + DIALOG_LEAVE_GAME);
    EXPECT_EQ(app.mBoard, nullptr);
    ASSERT_NE(app.mGameSelector, nullptr);
    EXPECT_EQ(app.widgetManager->focusWidget, app.mGameSelector);
    EXPECT_EQ(app.mGameScene.load(), SCENE_MENU);
}

TEST_F(BoardLaunchTest, OtherKeysLeaveTheBoard)
{
    // No BeginPlay here, so the Enter key arrives during the intro.
    Board& board = NewAdventureBoard(3);
    board.KeyDown(Tavo::kKeyEnter);
    EXPECT_EQ(app.mBoard, &board);
}

TEST_F(BoardLaunchTest, WithoutAPlayerTheAdventurePlaysItsFirstLevelAsAFirstPlay)
{
    // Removed before the board is made, since the level and first play are settled while it is
    // being made.
    app.mProfile = nullptr;
    Board& board = NewBoard(GAMEMODE_ADVENTURE);
    EXPECT_EQ(board.mLevel, 1);
    EXPECT_TRUE(board.IsFirstPlayThrough());
    EXPECT_EQ(board.mRowTypes[0], ROW_DIRT);
    EXPECT_EQ(board.mSun, 150);
}

TEST_F(BoardLaunchTest, KillBoardDeletesTheSavedGameOnlyForAWonLostRestartedOrSkippedLevel)
{
    struct Case
    {
        BoardResult result;
        bool deleted;
    };
    const Case cases[] = {{BOARDRESULT_NONE, false},    {BOARDRESULT_WON, true},       {BOARDRESULT_LOST, true},
                          {BOARDRESULT_RESTART, true},  {BOARDRESULT_QUIT, false},     {BOARDRESULT_QUIT_APP, false},
                          {BOARDRESULT_CHEAT, true}};
    // Both file names are written for each result, so the old one must be kept or deleted together
    // with the new one.
    const std::string v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    const std::string legacy = GetLegacySaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int32_t(c.result));
        NewAdventureBoard(4);
        WriteSave(v4);
        WriteSave(legacy);
        // KillBoard decides by this result, so it has to be set before the call.
        app.mBoardResult = c.result;
        app.KillBoard();
        EXPECT_EQ(app.mBoard, nullptr);
        EXPECT_EQ(std::filesystem::exists(v4), !c.deleted);
        EXPECT_EQ(std::filesystem::exists(legacy), !c.deleted);
    }
}

TEST_F(BoardLaunchTest, ANewLevelDeletesTheModesSavedGamesAndAResumedOneKeepsAnUnreadableOneAside)
{
    const std::string v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    WriteSave(v4);
    SetProgress(6, 0);
    // With true the game tries to resume: the unreadable save is moved to a ".bad" file and level
    // 6 starts afresh.
    app.StartGame(GAMEMODE_ADVENTURE, true);
    EXPECT_FALSE(std::filesystem::exists(v4));
    EXPECT_TRUE(std::filesystem::exists(v4 + ".bad"));
    EXPECT_EQ(app.mBoard->mLevel, 6);
    WriteSave(v4);
    // With false nothing is resumed and the mode's save is deleted.
    app.StartGame(GAMEMODE_ADVENTURE, false);
    EXPECT_FALSE(std::filesystem::exists(v4));
}

TEST_F(BoardLaunchTest, TheMusicAndTheStateTextReadTheBoard)
{
    EXPECT_EQ(GetAppStateString(), "Game Loading");
    Board& board = NewAdventureBoard(13, 1);
    BeginPlay();
    // Ten levels make an area, so level 13 is the third of the second: 2-3.
    EXPECT_EQ(GetAppStateString(), "F2-3");
    Zombie* zombie = board.mZombies.Alloc();
    zombie->mHasHead = true;
    const YarvMusicHost host(app);
    EXPECT_EQ(host.GetBoardLevel(), std::optional<int32_t>(13));
    EXPECT_EQ(host.GetBoardBackground(), BACKGROUND_NIGHT);
    EXPECT_EQ(host.CountActiveZombies(), 1);
    app.KillBoard();
    // The same host object now finds no level, so it looks the board up at each call and does not
    // keep it.
    EXPECT_EQ(host.GetBoardLevel(), std::nullopt);
    EXPECT_EQ(GetAppStateString(), "Not Playing");
}

TEST_F(BoardLaunchTest, AnInactiveWindowRestartsTheFrameRateSample)
{
    Board& board = NewAdventureBoard(3);
    // 500 and 7 differ from each other and from 1, so the checks below show that both counters
    // were reset.
    board.mFramesDrawn = 500;
    board.mFramesAtLastSample = 7;
    app.windowHasFocus = false;
    clock->Advance(250);
    Tick();
    // The sample starts again at 1, not 0, and both times move to the clock's present tick.
    EXPECT_EQ(board.mFramesDrawn, 1);
    EXPECT_EQ(board.mFramesAtLastSample, 1);
    EXPECT_EQ(board.mFrameSampleStart, int64_t(clock->GetTicks()));
    EXPECT_EQ(board.mLastFrameSample, int64_t(clock->GetTicks()));
}

} // namespace
