#include <gtest/gtest.h>

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/app/app_settings.h"
#include "framework/app/regemu.h"
#include "framework/util/file_read.h"
#include "framework/util/paths.h"
#include "game/board/board.h"
#include "game/player/player_files.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/box_watch.h"
#include "tests/support/log_capture.h"
#include "tests/support/platform_required.h"
#include "tests/support/stored_setting.h"

namespace
{

using TestSupport::ZombieFixture;

constexpr const char* kRegistryKey = "Tavo/WayOut";

std::optional<int32_t> StoredNumber(const std::string& path, const std::string& name)
{
    return TestSupport::StoredNumber(path, kRegistryKey, name);
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    Tavo::ReadDiskFile(path, bytes);
    return bytes;
}

// The program on its way out with a level in play whose saved game cannot be replaced: a folder
// stands where the file goes, which stops every user alike. The player's other files and the
// settings can still be written.
class WayOutTest : public ZombieFixture
{
protected:
    void SetUp() override
    {
        ZombieFixture::SetUp();
        app.forwardLevelSaves = true;
        levelFile = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        profileFile = ResolveUserDataPath(ProfileFileName(profile->mId));
        settingsFile = saves.Join("registry.regemu");
        Board& board = NewAdventureBoard(12);
        BeginPlay();
        Tick(5);
        ASSERT_TRUE(board.SaveGame());
        ASSERT_TRUE(profile->SaveDetails());
        std::filesystem::remove(levelFile);
        std::filesystem::create_directories(levelFile + "/held");
    }

    std::string levelFile;
    std::string profileFile;
    std::string settingsFile;
};

// A box waits for a person, and a session that ends the program hard meanwhile must find on the
// disk everything the run changed: the level, the player's files and the settings are all written
// before the player is told that one of them failed.
TEST_F(WayOutTest, EveryWriteLandsBeforeThePlayerIsToldOfAFailedSave)
{
    app.registryKey = kRegistryKey;
    app.ReadFromRegistry();
    ASSERT_EQ(StoredNumber(settingsFile, "InProgress"), 1);
    app.SetMusicVolume(0.0);
    const std::vector<uint8_t> profileBefore = FileBytes(profileFile);
    profile->mLevel = 13;

    std::optional<int32_t> musicAtTheBox;
    std::optional<int32_t> inProgressAtTheBox;
    std::vector<uint8_t> profileAtTheBox;
    presenter->onShow = [&] {
        musicAtTheBox = StoredNumber(settingsFile, "MusicVolume");
        inProgressAtTheBox = StoredNumber(settingsFile, "InProgress");
        profileAtTheBox = FileBytes(profileFile);
    };
    TestSupport::LogCapture log;
    app.Shutdown();

    const std::vector<std::string> boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Progress Not Saved|Your progress could not be saved in '", 0), 0u) << boxes[0];
    EXPECT_EQ(musicAtTheBox, 0);
    EXPECT_EQ(inProgressAtTheBox, 0);
    EXPECT_NE(profileAtTheBox, profileBefore);
    EXPECT_EQ(profileAtTheBox, FileBytes(profileFile));
    EXPECT_TRUE(log.Contains("Not saved on the way out: '" + levelFile + "'"));
    EXPECT_TRUE(log.Contains("Told the player that saving failed"));
}

// A quit request from outside (SDL turns SIGTERM into one: a session's logout, a launcher) has no
// one to answer a box: the program ends at once and the log says what was not saved.
TEST_F(WayOutTest, AQuitFromOutsideEndsWithoutABoxAndLogsWhatWasNotSaved)
{
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS));
    TestSupport::LogCapture log;
    std::raise(SIGTERM);
    // Polled as the main loop polls: SDL hands the signal over as a quit request.
    for (int polls = 0; polls < 1000 && !app.mCloseRequested; ++polls)
        app.ProcessEvents();
    ASSERT_TRUE(app.mCloseRequested);
    EXPECT_FALSE(app.UpdateApp());
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_TRUE(log.Contains("Not saved on the way out: '" + levelFile + "'"));
    EXPECT_TRUE(log.Contains("Saving in '" + gUserDataFolder +
                             "' failed; the quit came from outside the program, so no box tells the player"));
    EXPECT_FALSE(log.Contains("Told the player that saving failed"));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The player who closed the window is told once in the program's own box, which a further quit
// request ends as OK does: a session ending while the box shows still ends the program. The
// system's box, which nothing but a person closes, held it until the alarm.
TEST_F(WayOutTest, ThePlayersBoxOnTheWayOutEndsOnAFurtherQuitRequest)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO))
        TAVO_PLATFORM_MISSING("no X display for the box");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EXIT(
        {
            alarm(TestSupport::kBoxTestAlarmSeconds);
            app.messagePresenter = std::make_unique<Tavo::SdlMessagePresenter>();
            // The window's close, as the player makes it.
            app.CloseRequest();
            TestSupport::BoxWatch watch("Progress Not Saved", TestSupport::BoxWatch::SendTerm);
            app.UpdateApp();
            std::_Exit(app.shutdownFlag && watch.Done() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "Told the player that saving failed");
}

} // namespace
