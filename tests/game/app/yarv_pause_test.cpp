/*
 * Opens and closes dialogs over a board in play and checks what pausing does to the board, its
 * sounds, its music and its saves. PlayingBoard sets up the common start: a level in play with one
 * looping sound and a current tune. A dialog then pauses these unless its kind or the game mode
 * exempts it, and closing the last one resumes them. Fake sounds log their calls to one shared
 * list, and the application counts level saves, so tests clear both where only the later steps
 * matter. The remaining tests leave, restart or quit a level through its dialogs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/data/zombie_definitions.h"
#include "game/player/player_files.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/support/board_fixture.h"
#include "tests/support/fake_sound_instance.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_music.h"

namespace
{

using TestSupport::BoardFixture;
using TestSupport::FakeInstance;

// Adds a sound table and a music player built on fakes to the board fixture, so pausing can be
// observed without real audio.
class PauseTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        InstallSoundEffectParams();
        app.mSoundEffects = std::make_unique<SoundEffectTable>();
        // The player gets pointers to members of this fixture, which is why TearDown has to
        // destroy it while they still exist.
        app.mMusicPlayer = std::make_unique<MusicPlayer>(&music, &musicHost);
    }

    void TearDown() override
    {
        // The application belongs to the base fixture and outlives this class's members. The table
        // goes first, while the digger sound its slot may point to still exists.
        app.mSoundEffects.reset();
        g_soundEffectParams.store(nullptr);
        app.mMusicPlayer.reset();
        BoardFixture::TearDown();
    }

    // The tests place a sound in the first slot of its kind's row, so this is the only slot they
    // need to look at.
    SoundEffectSlot& Slot(int32_t kind) { return app.mSoundEffects->mRows[size_t(kind)].mSlots[0]; }

    Board& PlayingBoard()
    {
        Board& board = NewAdventureBoard(3);
        BeginPlay();
        // A looping sound of the ziro and a tune, as a level plays them.
        digger.playing = true;
        // One use and not paused: the state of a sound that is playing.
        Slot(SFX_DIGGER_ZOMBIE) = {&digger, 1, false, 0};
        app.mMusicPlayer->mCurTune = MUSIC_TUNE_DAY;
        return board;
    }

    TestSupport::RecordingMusicInterface music;
    NoBoardMusicHost musicHost;
    // Declared before digger, which is handed this list when it is constructed; members are
    // initialised in order of declaration.
    std::vector<std::string> calls;
    FakeInstance digger{1, calls};
};

TEST_F(PauseTest, AModalDialogOverPlayPausesTheBoardAndTheLastCloseResumesIt)
{
    Board& board = PlayingBoard();
    profile->mMoney = 30;
    // Ends while the board is paused; it is not paused itself, having no pause flag.
    FakeInstance ended(2, calls);
    ended.playing = true;
    Slot(SFX_BLEEP) = {&ended, 1, false, 0};

    app.DoDialog(DIALOG_MESSAGE, true, "A", "", "", Tavo::BUTTONS_FOOTER);
    EXPECT_TRUE(board.mPaused);
    // The pause shows the player's money for this long. Without a player the countdown stays at 0,
    // as a later test checks.
    EXPECT_EQ(board.mCoinBankCountdown, 1000);
    EXPECT_EQ(app.levelSaves, 1);
    EXPECT_TRUE(Slot(SFX_DIGGER_ZOMBIE).mPaused);
    EXPECT_TRUE(app.mMusicPlayer->mPaused);

    // A second dialog neither pauses nor saves again; closing the first keeps the pause.
    app.DoDialog(DIALOG_QUIT, true, "B", "", "", Tavo::BUTTONS_FOOTER);
    // The quit dialog is still open, so the pause holds: it ends with the last dialog, not with
    // the one that began it.
    app.KillDialogById(DIALOG_MESSAGE);
    EXPECT_TRUE(board.mPaused);
    EXPECT_EQ(app.levelSaves, 1);

    // The sound ends during the pause. Clearing the log then leaves only the calls made by the
    // resume.
    ended.playing = false;
    calls.clear();
    app.KillDialogById(DIALOG_QUIT);
    EXPECT_FALSE(board.mPaused);
    EXPECT_FALSE(Slot(SFX_DIGGER_ZOMBIE).mPaused);
    EXPECT_FALSE(app.mMusicPlayer->mPaused);
    // The ended sound is released before the paused ones play again, looping as their kind does.
    EXPECT_EQ(calls, (std::vector<std::string>{"2:release", "1:play loop=true auto=false"}));
    EXPECT_EQ(Slot(SFX_BLEEP).mUseCount, 0);
    // Focus has to return to the board, or key presses would not reach it after the dialog closes.
    EXPECT_EQ(app.widgetManager->focusWidget, &board);
}

TEST_F(PauseTest, DialogsThatDoNotPauseTheBoard)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int dialogId;
    };
    const Case cases[] = {
        {"seed chooser warning", GAMEMODE_ADVENTURE, DIALOG_CHOOSER_WARNING},
        {"imitater choice", GAMEMODE_ADVENTURE, DIALOG_IMITATER},
        {"guide's message", GAMEMODE_ADVENTURE, DIALOG_GUIDE_MESSAGE},
        {"zen garden", GAMEMODE_ZEN_GARDEN, DIALOG_MESSAGE},
        {"tree of wisdom", GAMEMODE_TREE_OF_WISDOM, DIALOG_MESSAGE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayingBoard();
        // Set only after PlayingBoard, which builds an adventure board. The mode is then swapped
        // under the running board, and put back at the end of the case for the next one.
        app.mGameMode = c.mode;
        app.DoDialog(c.dialogId, true, "A", "", "", Tavo::BUTTONS_FOOTER);
        EXPECT_FALSE(board.mPaused);
        EXPECT_FALSE(Slot(SFX_DIGGER_ZOMBIE).mPaused);
        app.KillDialogById(c.dialogId);
        app.mGameMode = GAMEMODE_ADVENTURE;
    }
    // Checked once after the loop: a save in any of the cases would have raised the count.
    EXPECT_EQ(app.levelSaves, 0);
}

TEST_F(PauseTest, ThePauseSavesOnlyWhilePlayingAModeThatIsSaved)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        GameScene scene;
        bool saved;
        bool soundsPaused;
    };
    // The last two columns are separate rules. Adventure play is both saved and silenced; the
    // intro scene is neither, although its board is paused; the ice level is silenced but not
    // saved because of its mode.
    const Case cases[] = {
        {"playing", GAMEMODE_ADVENTURE, SCENE_PLAYING, true, true},
        // The level intro's sounds and music go on under its dialogs.
        {"level intro", GAMEMODE_ADVENTURE, SCENE_LEVEL_INTRO, false, false},
        {"zombies won", GAMEMODE_ADVENTURE, SCENE_ZOMBIES_WON, false, true},
        {"ice level", GAMEMODE_ICE_LEVEL, SCENE_PLAYING, false, true},
        {"intro", GAMEMODE_INTRO, SCENE_PLAYING, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = PlayingBoard();
        app.mGameMode = c.mode;
        // Forcing the scene on a board already in play lets one setup serve all rows.
        app.mGameScene = c.scene;
        // Counts add up over the cases, so each starts from zero and expects exactly 0 or 1.
        app.levelSaves = 0;
        app.DoDialog(DIALOG_MESSAGE, true, "A", "", "", Tavo::BUTTONS_FOOTER);
        EXPECT_TRUE(board.mPaused);
        EXPECT_EQ(app.levelSaves, c.saved ? 1 : 0);
        EXPECT_EQ(Slot(SFX_DIGGER_ZOMBIE).mPaused, c.soundsPaused);
        EXPECT_EQ(app.mMusicPlayer->mPaused, c.soundsPaused);
        app.KillDialogById(DIALOG_MESSAGE);
        EXPECT_FALSE(board.mPaused);
        app.mGameMode = GAMEMODE_ADVENTURE;
    }
}

TEST_F(PauseTest, WithoutAPlayerThePauseShowsNoMoney)
{
    Board& board = PlayingBoard();
    // The dialog still pauses the board, but with no player there is no money to show, so the coin
    // bank countdown is not started.
    app.mProfile = nullptr;
    app.DoDialog(DIALOG_MESSAGE, true, "A", "", "", Tavo::BUTTONS_FOOTER);
    EXPECT_TRUE(board.mPaused);
    EXPECT_EQ(board.mCoinBankCountdown, 0);
}

TEST_F(PauseTest, ThePauseDialogPausesTheBoardItselfWithItsFigure)
{
    Board& board = PlayingBoard();
    // In the zen garden dialogs never pause the board, but the pause dialog does.
    app.mGameMode = GAMEMODE_ZEN_GARDEN;
    app.DoPauseDialog();
    EXPECT_TRUE(board.mPaused);
    auto* dialog = dynamic_cast<YarvDialog*>(app.GetDialog(DIALOG_PAUSE));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->header, "GAME PAUSED");
    EXPECT_EQ(dialog->lines, "Click to resume game");
    ASSERT_NE(dialog->mYesButton, nullptr);
    EXPECT_EQ(dialog->mYesButton->label, "Resume Game");
    // There is a single button, so the dialog can only be answered by resuming.
    EXPECT_EQ(dialog->mNoButton, nullptr);
    EXPECT_EQ(dialog->spaceAfterHeader, 155);
    // Centred on an 800 by 600 screen: a dialog 300 wide would stand at x = 250.
    EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
    EXPECT_EQ(dialog->y, (600 - dialog->height) / 2);
    const ReanimationWidget& figure = *dialog->mReanimationWidget;
    EXPECT_EQ(figure.width, 10);
    EXPECT_EQ(figure.height, 10);
    // The figure's animation belongs to the widget: the effect system leaves it alone.
    ASSERT_NE(figure.mReanimation, nullptr);
    EXPECT_EQ(figure.mReanimation->mReanimationType, 30);
    EXPECT_TRUE(figure.mReanimation->mManualUpdate);
    EXPECT_EQ(figure.mReanimation->mLoopType, LOOP_REPEAT);
    EXPECT_EQ(figure.mPosX, 72.0f);
    EXPECT_EQ(figure.mPosY, 42.0f);
    // Any answer closes it, and then the garden goes on.
    app.ButtonDepress(2000 + DIALOG_PAUSE);
    EXPECT_EQ(app.GetDialog(DIALOG_PAUSE), nullptr);
    EXPECT_FALSE(board.mPaused);
}

TEST_F(PauseTest, LeavingTheGameSavesTheLevelKeepsItsFileAndShowsTheMenu)
{
    PlayingBoard();
    const std::string v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    // The stream below does not create missing folders, so without this the file would not be
    // written and the last check would fail.
    std::filesystem::create_directories(std::filesystem::path(v4).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // level is left. Its content does not matter, only whether it survives.
    std::ofstream(v4) << "saved";
    app.DoLeaveGameDialog();
    auto* dialog = dynamic_cast<YarvDialog*>(app.GetDialog(DIALOG_LEAVE_GAME));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->header, "Leave Game?");
    ASSERT_NE(dialog->mNoButton, nullptr);
    // Opening the leave dialog paused the board and saved the level already; the count is reset so
    // that the 1 below is the save made by the answer.
    app.levelSaves = 0;
    app.ButtonDepress(2000 + DIALOG_LEAVE_GAME);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_QUIT);
    EXPECT_EQ(app.levelSaves, 1);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_NE(app.mGameSelector, nullptr);
    EXPECT_TRUE(std::filesystem::exists(v4));
}

TEST_F(PauseTest, LeavingWhileAnotherDialogHoldsThePauseReleasesThePausedSounds)
{
    Board& board = PlayingBoard();
    app.DoDialog(DIALOG_MESSAGE, true, "A", "", "", Tavo::BUTTONS_FOOTER);
    // The message dialog is still open below this one, so answering the leave dialog does not end
    // the pause.
    app.DoLeaveGameDialog();
    ASSERT_TRUE(board.mPaused);
    calls.clear();
    app.ButtonDepress(2000 + DIALOG_LEAVE_GAME);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_EQ(Slot(SFX_DIGGER_ZOMBIE).mUseCount, 0);
    // The release is the only call: the paused sound is not started again for a moment before the
    // board goes.
    EXPECT_EQ(calls, std::vector<std::string>{"1:release"});
}

TEST_F(PauseTest, ClosingTheOptionsDialogForgetsTheTimeItWasOpen)
{
    PlayingBoard();
    // With no options dialog open there is nothing to close, and the call says so.
    EXPECT_FALSE(app.CloseOptionsDialog());
    app.DoOptionsDialog(false);
    clock->Advance(5000);
    // Stands for updates that piled up while the dialog was open. Closing has to drop them and
    // restart the clock from now, or the board would rush through the missed time.
    app.timeOwed = 180.0;
    app.ButtonDepress(2000 + DIALOG_OPTIONS);
    EXPECT_EQ(app.GetDialog(DIALOG_OPTIONS), nullptr);
    EXPECT_EQ(app.timeOwed, 0.0);
    EXPECT_EQ(app.lastTick, clock->GetTicks());
    EXPECT_FALSE(app.mBoard->mPaused);
}

TEST_F(PauseTest, TheOptionsOfALevelPauseItAndTheirOkResumesIt)
{
    Board& board = PlayingBoard();
    // Unlike the test before, this one follows the pause itself: it is on while the dialog is open
    // and gone after its OK.
    app.DoOptionsDialog(false);
    ASSERT_NE(app.GetDialog(DIALOG_OPTIONS), nullptr);
    EXPECT_TRUE(board.mPaused);
    app.ButtonDepress(2000 + DIALOG_OPTIONS);
    EXPECT_EQ(app.GetDialog(DIALOG_OPTIONS), nullptr);
    EXPECT_FALSE(board.mPaused);
}

TEST_F(PauseTest, RestartingKeepsTheYetiFlagOfTheAbandonedBoard)
{
    // Adventure level 40 after two play-throughs brings in the yeti in the middle wave, unless the
    // yeti was killed on the board the player abandons.
    auto middleWaveYetis = [this](bool yetiKilled) {
        Board& board = NewAdventureBoard(40, 2);
        board.mYetiKilled = yetiKilled;
        app.DoDialog(DIALOG_RESTART_LEVEL_CONFIRM, true, "Restart?", "", "", Tavo::BUTTONS_YES_NO);
        // Seeded just before the restart, so both runs build the new board from the same random
        // sequence and the yeti flag is the only difference between them.
        SeedRandom(kSeed);
        app.ButtonDepress(2000 + DIALOG_RESTART_LEVEL_CONFIRM);
        // The restart replaces the board, so the flag has to be carried over from the old one.
        EXPECT_NE(app.mBoard, &board);
        EXPECT_EQ(app.GetDialog(DIALOG_RESTART_LEVEL_CONFIRM), nullptr);
        return CountInMiddleWave(ZOMBIE_YETI);
    };
    // Only the comparison counts: the run with the yeti already killed must have fewer in the
    // middle wave, whatever the exact numbers are.
    EXPECT_GT(middleWaveYetis(false), middleWaveYetis(true));
}

TEST_F(PauseTest, QuittingWhileALevelIsOpenSavesItAsQuit)
{
    PlayingBoard();
    app.PreShutdown();
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_QUIT_APP);
    EXPECT_EQ(app.levelSaves, 1);
    // With no board left, a second shutdown has no level to save, so the count stays at 0.
    app.KillBoard();
    app.levelSaves = 0;
    app.PreShutdown();
    EXPECT_EQ(app.levelSaves, 0);
}

} // namespace
