#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/util/file_read.h"
#include "framework/util/paths.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_saved_game_loader.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/player/player_files.h"
#include "game/screens/continue_dialog.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/write_failure.h"

namespace
{

using TestSupport::ZombieFixture;

constexpr uint32_t kResumeSeed = 9182;

// Levels left through the leave dialog and entered again, read back by the application's own
// loader. The animations have their table's definitions, as in the program: a saved game keeps an
// animation by its definition's place in the table.
class ResumeLevelTest : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        app.forwardLevelSaves = true;
        path = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    }

    // Level 12 with plants, played until its second wave is in, then left: the leave dialog's
    // question pauses and saves it, and its yes saves it again. The state hash of the level left.
    uint64_t LeaveLevelTwelve()
    {
        Board& board = NewAdventureBoard(12);
        BeginPlay();
        EXPECT_NE(board.NewPlant(0, 1, SUNFLOWER, SEED_NONE), nullptr);
        EXPECT_NE(board.NewPlant(1, 2, PEASHOOTER, SEED_NONE), nullptr);
        for (int tick = 0; tick < 6000 && board.mCurrentWave < 2; ++tick)
        {
            if (board.mZombieCountdown > 30)
                board.mZombieCountdown = 30;
            Tick();
        }
        EXPECT_GE(board.mCurrentWave, 2);
        EXPECT_GT(board.mZombies.LiveCount(), 0u);
        app.DoLeaveGameDialog();
        const uint64_t left = SavedStateHash(board);
        app.ButtonDepress(kDialogYesCode + DIALOG_LEAVE_GAME);
        EXPECT_EQ(app.mBoard, nullptr);
        return left;
    }

    // Every record of the board's pools answers to this board and application.
    template <typename Pool>
    void ExpectLinked(const Pool& pool)
    {
        for (const auto& record : pool)
        {
            EXPECT_EQ(record.mBoard, app.mBoard);
            EXPECT_EQ(record.mApp, &app);
        }
    }

    // A level of its first updates, saved; the bytes of its saved game.
    std::vector<uint8_t> SavedLevel()
    {
        Board& board = NewAdventureBoard(12);
        BeginPlay();
        Tick(5);
        EXPECT_TRUE(board.SaveGame());
        std::vector<uint8_t> file;
        EXPECT_EQ(Tavo::ReadDiskFile(path, file), Tavo::FileReadResult::kOk);
        return file;
    }

    std::vector<uint8_t> FileNow() const
    {
        std::vector<uint8_t> file;
        EXPECT_EQ(Tavo::ReadDiskFile(path, file), Tavo::FileReadResult::kOk);
        return file;
    }

    std::string path;
};

TEST_F(ResumeLevelTest, ALeftLevelComesBackAsItWasUnderTheContinueQuestionAndPlaysOn)
{
    ASSERT_NE(dynamic_cast<YarvSavedGameLoader*>(app.mSavedGameLoader.get()), nullptr);
    TestSupport::LogCapture log;
    const uint64_t left = LeaveLevelTwelve();
    ASSERT_TRUE(std::filesystem::exists(path));
    // The last save, made as the leave dialog's yes let the level go on for a moment.
    std::string lastSave;
    for (const std::string& line : log.Texts())
    {
        if (line.rfind("Saved the level: state ", 0) == 0)
            lastSave = line;
    }
    ASSERT_FALSE(lastSave.empty());

    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    Board& board = *app.mBoard;
    // Paused under the question, it is the level paused under the leave dialog.
    EXPECT_EQ(SavedStateHash(board), left);
    EXPECT_TRUE(log.Contains("Resumed the level: state " + lastSave.substr(lastSave.rfind(' ') + 1)));
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
    EXPECT_GE(board.mCurrentWave, 2);
    ExpectLinked(board.mPlants);
    ExpectLinked(board.mZombies);
    ExpectLinked(board.mProjectiles);
    ExpectLinked(board.mCoins);
    ExpectLinked(board.mZiroMowers);
    ExpectLinked(board.mGridItems);
    ASSERT_NE(dynamic_cast<ContinueDialog*>(app.GetDialog(DIALOG_CONTINUE)), nullptr);
    EXPECT_TRUE(board.mPaused);

    app.widgetManager->KeyDown(Tavo::kKeyEnter);
    EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), nullptr);
    EXPECT_FALSE(board.mPaused);
    const int32_t updates = board.mUpdates;
    Tick(300);
    EXPECT_EQ(app.mBoard, &board);
    EXPECT_EQ(board.mUpdates, updates + 300);
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
}

TEST_F(ResumeLevelTest, ALevelLeftInASaveFolderNamedFromTheWorkingFolderComesBackUnderTheContinueQuestion)
{
    // "-savedir" given relatively, from the folder above it, and made absolute from there as
    // start-up makes it; the data files are looked for under the fixture's resource folder,
    // elsewhere.
    const std::filesystem::path folder(saves.Path());
    TestSupport::ScopedWorkingFolder working(folder.parent_path().string());
    TestSupport::ScopedAppFolders absoluteAgain;
    gUserDataFolder = ResolveRelativePath(folder.filename().string() + "/", "");
    path = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    ASSERT_TRUE(IsPathInsideFolder(path, saves.Path()));

    const uint64_t left = LeaveLevelTwelve();
    ASSERT_TRUE(std::filesystem::exists(folder / "userdata" / std::filesystem::path(path).filename()));
    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_NE(dynamic_cast<ContinueDialog*>(app.GetDialog(DIALOG_CONTINUE)), nullptr);
    EXPECT_EQ(SavedStateHash(*app.mBoard), left);
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
}

TEST_F(ResumeLevelTest, TheSameSavedGameResumedTwicePlaysOnAlike)
{
    LeaveLevelTwelve();
    std::vector<uint8_t> file;
    ASSERT_EQ(Tavo::ReadDiskFile(path, file), Tavo::FileReadResult::kOk);
    uint64_t hashes[2] = {};
    for (uint64_t& hash : hashes)
    {
        ASSERT_TRUE(app.WriteBufferToFile(path, file.data(), int64_t(file.size())));
        SeedRandom(kResumeSeed);
        app.StartGame(GAMEMODE_ADVENTURE, true);
        ASSERT_NE(app.mBoard, nullptr);
        app.widgetManager->KeyDown(Tavo::kKeyEnter);
        Tick(500);
        ASSERT_NE(app.mBoard, nullptr);
        hash = StateHash();
        app.mBoardResult = BOARDRESULT_QUIT;
        app.KillBoard();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(ResumeLevelTest, ADamagedSavedGameIsKeptAsideAndTheLevelStartsAnew)
{
    LeaveLevelTwelve();
    std::vector<uint8_t> file;
    ASSERT_EQ(Tavo::ReadDiskFile(path, file), Tavo::FileReadResult::kOk);
    file[file.size() / 2] ^= 0x40;
    ASSERT_TRUE(app.WriteBufferToFile(path, file.data(), int64_t(file.size())));
    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::vector<uint8_t> kept;
    ASSERT_EQ(Tavo::ReadDiskFile(path + ".bad", kept), Tavo::FileReadResult::kOk);
    EXPECT_EQ(kept, file);
}

TEST_F(ResumeLevelTest, ALevelThatEndsTakesItsSavedGameAlong)
{
    struct Case
    {
        const char* name;
        BoardResult result;
        bool kept;
    };
    const Case cases[] = {
        {"won", BOARDRESULT_WON, false},   {"lost", BOARDRESULT_LOST, false}, {"restarted", BOARDRESULT_RESTART, false},
        {"jumped", BOARDRESULT_CHEAT, false}, {"left", BOARDRESULT_QUIT, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LeaveLevelTwelve();
        app.StartGame(GAMEMODE_ADVENTURE, true);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
        app.widgetManager->KeyDown(Tavo::kKeyEnter);
        app.mBoardResult = c.result;
        app.KillBoard();
        EXPECT_EQ(std::filesystem::exists(path), c.kept);
        std::filesystem::remove(path);
    }
}

// A full or read-only save folder during play: the level keeps the file saved before, and the
// player is told once, in the game's dialog at the next update.
TEST_F(ResumeLevelTest, ALevelThatCannotBeSavedInPlayIsToldOnceInADialogAndKeepsTheSaveBefore)
{
    const std::vector<uint8_t> before = SavedLevel();
    Board& board = *app.mBoard;
    {
        TestSupport::ScopedFailingWrites failing;
        TestSupport::LogCapture log;
        EXPECT_FALSE(board.SaveGame());
        EXPECT_FALSE(board.SaveGame());
        Tick();
        const Tavo::Dialog* told = app.GetDialog(DIALOG_SAVE_FAILED);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->header, "Progress Not Saved");
        EXPECT_TRUE(log.Contains("Told the player that saving failed"));
        app.ButtonDepress(kDialogYesCode + DIALOG_SAVE_FAILED);
        EXPECT_EQ(app.GetDialog(DIALOG_SAVE_FAILED), nullptr);
        EXPECT_FALSE(board.SaveGame());
        Tick();
        EXPECT_EQ(app.GetDialog(DIALOG_SAVE_FAILED), nullptr);
        // Nor again on the way out.
        app.Shutdown();
        app.WriteToRegistry();
    }
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_EQ(FileNow(), before);
}

// The same on the way out, where no update follows: one message box, through the application's
// presenter, for the level and the player's progress that both fail.
TEST_F(ResumeLevelTest, ALevelThatCannotBeSavedOnTheWayOutIsToldOnceInAMessageBoxAndKeepsTheSaveBefore)
{
    const std::vector<uint8_t> before = SavedLevel();
    {
        TestSupport::ScopedFailingWrites failing;
        app.Shutdown();
        EXPECT_FALSE(app.WriteToRegistry());
    }
    const std::vector<std::string> boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Progress Not Saved|Your progress could not be saved in '" + saves.Path(), 0), 0u)
        << boxes[0];
    EXPECT_EQ(FileNow(), before);
}

} // namespace
