#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_saved_game_loader.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/board_hash.h"
#include "game/player/player_files.h"
#include "game/save/saved_game.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/legacy_save_writer.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::ZombieFixture;

constexpr int32_t kSlotMachineReanim = 100;

// The program's own loader reading an older file that the test writer put in the player's folder;
// the level's animations have their definitions, as every live animation of a saved game must.
class LegacyResumeTest : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        app.mSavedGameLoader = std::make_unique<YarvSavedGameLoader>(app);
        v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        legacy = GetLegacySaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        std::filesystem::create_directories(std::filesystem::path(v4).parent_path());
    }

    void TearDown() override
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
        ZombieFixture::TearDown();
    }

    // Level 12 in its waves, left: its older file written, the board gone.
    uint64_t LeaveLevelAsOlderFile()
    {
        Board& board = NewAdventureBoard(12);
        BeginPlay();
        EXPECT_NE(board.NewPlant(1, 2, PEASHOOTER, SEED_NONE), nullptr);
        board.mZombieCountdown = 20;
        Tick(300);
        EXPECT_GT(board.mZombies.LiveCount(), 0u);
        return LeaveAsOlderFile(board);
    }

    // The board in play, left: its older file written under the mode's name, the board gone.
    uint64_t LeaveAsOlderFile(Board& board)
    {
        const uint64_t hash = SavedStateHash(board);
        MusicPlayer music(nullptr, nullptr);
        TestSupport::LegacyWriterProblems().clear();
        olderFile = TestSupport::WriteLegacySave(board, *app.mEffectSystem, music).bytes;
        EXPECT_EQ(TestSupport::LegacyWriterProblems(), std::vector<std::string>{});
        legacy = GetLegacySaveGameFileName(app.mGameMode, profile->mId);
        v4 = GetSaveGameFileName(app.mGameMode, profile->mId);
        WriteOlderFile();
        app.mBoardResult = BOARDRESULT_QUIT;
        app.KillBoard();
        app.ProcessSafeDeleteList();
        EXPECT_FALSE(std::filesystem::exists(v4));
        return hash;
    }

    // A resumed level waits paused under the continue question; the state hash of the level once it
    // is answered with continue.
    uint64_t ContinuedHash()
    {
        EXPECT_NE(app.GetDialog(DIALOG_CONTINUE), nullptr);
        app.widgetManager->KeyDown(Tavo::kKeyEnter);
        EXPECT_EQ(app.GetDialog(DIALOG_CONTINUE), nullptr);
        return SavedStateHash(*app.mBoard);
    }

    void WriteOlderFile()
    {
        std::ofstream(legacy, std::ios::binary)
            .write(reinterpret_cast<const char*>(olderFile.data()), std::streamsize(olderFile.size()));
    }

    std::string v4;
    std::string legacy;
    std::vector<uint8_t> olderFile;
};

TEST_F(LegacyResumeTest, AnOlderFileResumesIsSavedInTheCurrentFormatAndRemoved)
{
    const uint64_t hash = LeaveLevelAsOlderFile();
    TestSupport::LogCapture log;
    ASSERT_TRUE(std::filesystem::exists(legacy));
    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(log.Contains("Loaded save game (legacy)"));
    // The current reader's refusal of the file it does not read is no news when the older reads it.
    EXPECT_FALSE(log.Contains("was not loaded")) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
    EXPECT_EQ(ContinuedHash(), hash);
    EXPECT_FALSE(std::filesystem::exists(legacy));
    ASSERT_TRUE(std::filesystem::exists(v4));

    // The current file holds the same level.
    app.KillBoard();
    app.ProcessSafeDeleteList();
    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(log.Contains("Loaded save game (v4)"));
    EXPECT_EQ(ContinuedHash(), hash);
}

TEST_F(LegacyResumeTest, APlaybackReadsTheRecordedOlderFileAndKeepsTheOnesOnTheDisk)
{
    const uint64_t hash = LeaveLevelAsOlderFile();
    // The recording starts here, as a program's recording starts with its first update.
    app.updateCount = 0;
    app.demoRecording = true;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    app.demoRecording = false;
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_FALSE(std::filesystem::exists(legacy));
    app.KillBoard();
    app.ProcessSafeDeleteList();

    // Played back at the same update, the file's bytes come from the recording; the older file on
    // the disk stays.
    std::filesystem::remove(v4);
    WriteOlderFile();
    app.updateCount = 0;
    app.demoPlaying = true;
    app.demoBuffer.SetReadPos(0);
    TestSupport::LogCapture log;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    app.demoPlaying = false;
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(log.Contains("Loaded save game (legacy)"));
    EXPECT_EQ(ContinuedHash(), hash);
    EXPECT_TRUE(std::filesystem::exists(legacy));
}

// The slot machine's board makes the machine's animation as it is built; the older file brings the
// machine it had, and loads only into empty effect pools.
TEST_F(LegacyResumeTest, ASlotMachineLevelInAnOlderFileResumesWithItsOwnMachine)
{
    WriteReanim(ReanimType(kSlotMachineReanim), {{"anim_pull"}, {"anim_return"}});
    Board& board = NewBoard(GAMEMODE_SLOT_MACHINE);
    BeginPlay();
    board.StartLevel();
    board.mSun = 300;
    Tick(50);
    const uint32_t machine = board.mChallenge->mReanimChallenge;
    ASSERT_NE(FindReanimationById(machine), nullptr);
    const uint64_t hash = LeaveAsOlderFile(board);

    TestSupport::LogCapture log;
    app.StartGame(GAMEMODE_SLOT_MACHINE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(log.Contains("Loaded save game (legacy)")) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
    EXPECT_EQ(app.mBoard->mChallenge->mReanimChallenge, machine);
    EXPECT_NE(FindReanimationById(machine), nullptr);
    EXPECT_EQ(ContinuedHash(), hash);
    EXPECT_FALSE(std::filesystem::exists(legacy));
    EXPECT_FALSE(std::filesystem::exists(legacy + ".bad"));
    EXPECT_TRUE(std::filesystem::exists(v4));
}

TEST_F(LegacyResumeTest, ADamagedOlderFileIsKeptAsideAndANewLevelStarts)
{
    LeaveLevelAsOlderFile();
    std::filesystem::resize_file(legacy, std::filesystem::file_size(legacy) - 1);
    TestSupport::LogCapture log;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(log.Contains("Older saved game was not loaded: it does not end with its magic"));
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_FALSE(std::filesystem::exists(legacy));
    EXPECT_TRUE(std::filesystem::exists(legacy + ".bad"));
}

} // namespace
