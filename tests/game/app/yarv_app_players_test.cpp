/*
 * Checks what carries over from one run of the program to the next: the player list, the current
 * player's name kept as CurUser in the settings, and the progress files. Runs are played by
 * separate YarvApp objects in one process, which share the global settings store gRegEmu and the
 * user data folder. A test usually writes players with one app, starts another with StartRun, and
 * looks at whom it picked. For recordings, StartPlayback hands the recorder's buffer to a second
 * app, which must then see the same reads and save results without using the disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/app/app_settings.h"
#include "framework/app/regemu.h"
#include "framework/util/paths.h"
#include "game/app/yarv_app.h"
#include "game/player/player_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_failure.h"

namespace
{
// StartRun and StoreCurUser must use the same key, or a stored name would not be found by the run
// that follows.
constexpr char kRegistryKey[] = "Yarv";

class YarvAppPlayersTest : public testing::Test
{
protected:
    YarvAppPlayersTest()
    {
        // Points both the player files and the settings at the temporary folder. mSavedStore has
        // copied the old store by then, as members are initialised before this body runs.
        gUserDataFolder = mFolder.Path();
        gRegEmu.Load(RegistryPath());
    }
    // The store is a global, so its earlier contents are put back for the tests that follow.
    ~YarvAppPlayersTest() override { gRegEmu = mSavedStore; }

    std::string RegistryPath() const { return mFolder.Join("registry.regemu"); }

    // A run of the program up to its player list: the settings as a new process reads them.
    static void StartRun(YarvApp& app)
    {
        // The key comes first, because loading the player list looks up CurUser under it.
        app.registryKey = kRegistryKey;
        app.LoadPlayerList();
    }

    // A run that plays back what recorder recorded, from its start.
    static void StartPlayback(YarvApp& player, const YarvApp& recorder)
    {
        // Playback has to be on and the buffer rewound before the run starts, since loading the
        // list already reads files. The buffer is copied, so call this only after the recorder has
        // recorded all that the replay needs.
        player.demoPlaying = true;
        player.demoBuffer = recorder.demoBuffer;
        player.demoBuffer.SetReadPos(0);
        StartRun(player);
    }

    // Players written by the program, each with its own level.
    static void WritePlayers(const std::vector<std::string>& names)
    {
        YarvApp app;
        StartRun(app);
        // Levels count up in the order given: for Anna, bob, Carl they are 2, 3 and 4, so a level
        // read back tells whose file was loaded.
        int32_t level = 2;
        for (const std::string& name : names)
        {
            PlayerProfile* player = app.mProfileMgr->AddProfile(name);
            ASSERT_NE(player, nullptr);
            player->mLevel = level++;
            ASSERT_TRUE(player->SaveDetails());
        }
        ASSERT_TRUE(app.mProfileMgr->Save());
    }

    // Takes the type and the raw bytes, so a test can store a wrong type or embedded zero bytes.
    // The length is the string's size, without a terminator.
    static void StoreCurUser(int32_t type, const std::string& bytes)
    {
        ASSERT_TRUE(Tavo::RegistryWriteValue(gRegEmu, kRegistryKey, "CurUser", type,
                                             reinterpret_cast<const uint8_t*>(bytes.data()),
                                             static_cast<int32_t>(bytes.size())));
    }

    TestSupport::ScopedAppFolders mFolders;
    TestSupport::TempFolder mFolder;
    RegEmu mSavedStore = gRegEmu;
};

TEST_F(YarvAppPlayersTest, SecondRunTakesThePlayerTheFirstLeftWithTheirProgress)
{
    WritePlayers({"Anna", "bob", "Carl"});
    {
        // The inner block ends the first run before the second one starts.
        YarvApp first;
        StartRun(first);
        ASSERT_NE(first.mProfile, nullptr);
        EXPECT_EQ(first.mProfile->mName, "Anna");
        // Points at the manager's own entry, as the application does, so that the exit code stores
        // Carl's name and progress.
        first.mProfile = &first.mProfileMgr->Find("Carl")->second;
        first.mProfile->mLevel = 12;
        first.mProfile->mMoney = 345;
        EXPECT_TRUE(first.WriteToRegistry());
    }
    // Reads the settings back from the file, so the second run depends on what the first wrote
    // there and not on what was left in memory.
    gRegEmu.Load(RegistryPath());

    YarvApp second;
    StartRun(second);
    ASSERT_NE(second.mProfile, nullptr);
    EXPECT_EQ(second.mProfile->mName, "Carl");
    EXPECT_EQ(second.mProfile->mLevel, 12);
    EXPECT_EQ(second.mProfile->mMoney, 345);
    EXPECT_EQ(second.mProfileMgr->GetNumProfiles(), 3u);
}

TEST_F(YarvAppPlayersTest, StartTakesCurUserElseTheFirstByName)
{
    struct Case
    {
        const char* name;
        bool stored;
        int32_t type;
        std::string value;
        const char* expected;
    };
    // A value that is missing, of another type, too long or without a matching player falls back
    // to the first name. The limit lies between 4 + 1019 = 1023 bytes, which are accepted, and 4 +
    // 1020 = 1024, which are not. Text ends at its first zero byte, so the six bytes of the third
    // case still read as Carl.
    const Case cases[] = {
        {"named", true, kRegEmuTypeText, "Carl", "Carl"},
        {"case ignored", true, kRegEmuTypeText, "BOB", "bob"},
        {"ends at a zero byte", true, kRegEmuTypeText, std::string("Carl\0x", 6), "Carl"},
        {"no setting", false, 0, "", "Anna"},
        {"names no player", true, kRegEmuTypeText, "Dora", "Anna"},
        {"empty name", true, kRegEmuTypeText, "", "Anna"},
        {"not text", true, kRegEmuTypeNumber, "Carl", "Anna"},
        {"longest accepted", true, kRegEmuTypeText, "Carl" + std::string(1019, '\0'), "Carl"},
        {"too long", true, kRegEmuTypeText, "Carl" + std::string(1020, '\0'), "Anna"},
    };
    // Anna is added last on purpose: falling back to her shows that name order decides, not the
    // order of adding.
    WritePlayers({"Carl", "bob", "Anna"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With no file at that path the load has to leave the store empty. The case without a
        // setting relies on this, as the one before it stored Carl.
        gRegEmu.Load(RegistryPath());
        if (c.stored)
            StoreCurUser(c.type, c.value);
        YarvApp app;
        StartRun(app);
        ASSERT_NE(app.mProfile, nullptr);
        EXPECT_EQ(app.mProfile->mName, c.expected);
        // Removes a settings file if there is one, so the next case starts without any.
        std::remove(RegistryPath().c_str());
    }
}

// The player files go through the application's recorded file calls: a replay of a recording
// reads what the recorded run read, whatever the disk holds by then.
TEST_F(YarvAppPlayersTest, AReplayReadsThePlayersTheRecordedRunRead)
{
    WritePlayers({"Anna", "bob"});
    StoreCurUser(kRegEmuTypeText, "bob");
    YarvApp recorder;
    // Switched on before the run starts, so that the reading of the list and the players is
    // recorded too.
    recorder.demoRecording = true;
    StartRun(recorder);
    ASSERT_NE(recorder.mProfile, nullptr);
    // bob was written second and so has level 3; the replay must show the same number.
    EXPECT_EQ(recorder.mProfile->mLevel, 3);

    // With the folder gone, the players can only come from the recording.
    std::filesystem::remove_all(mFolder.Join("userdata"));
    YarvApp player;
    StartPlayback(player, recorder);
    ASSERT_NE(player.mProfile, nullptr);
    EXPECT_EQ(player.mProfile->mName, "bob");
    EXPECT_EQ(player.mProfile->mLevel, 3);
    EXPECT_EQ(player.mProfileMgr->GetNumProfiles(), 2u);
    EXPECT_FALSE(player.shutdownFlag);
    // Nothing was written back to the disk.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Join("userdata")));
    // The recording itself is not kept.
    recorder.demoRecording = false;
}

// A replay writes no file: a recording and its replay log what each save of a player file holds,
// so that a run can tell the replay saved the same bytes; without a recording nothing is logged.
TEST_F(YarvAppPlayersTest, ARecordingAndItsReplayLogWhatEachPlayerSaveHolds)
{
    WritePlayers({"Anna"});
    // Keeps only the lines that start with this text; rfind with position 0 tests for a prefix
    // without searching further.
    const auto savedLines = [](const TestSupport::LogCapture& log) {
        std::vector<std::string> saved;
        for (const std::string& text : log.Texts())
        {
            if (text.rfind("Saved the player file ", 0) == 0)
                saved.push_back(text);
        }
        return saved;
    };
    std::vector<std::string> recorded;
    YarvApp recorder;
    recorder.demoRecording = true;
    StartRun(recorder);
    ASSERT_NE(recorder.mProfile, nullptr);
    {
        // The capture starts after the run has loaded, so the one line counted comes from the save
        // below.
        TestSupport::LogCapture log;
        recorder.mProfile->mMoney = 120;
        ASSERT_TRUE(recorder.mProfile->SaveDetails());
        recorded = savedLines(log);
    }
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].rfind("Saved the player file 'userdata/user", 0), 0u) << recorded[0];

    YarvApp player;
    StartPlayback(player, recorder);
    ASSERT_NE(player.mProfile, nullptr);
    {
        TestSupport::LogCapture log;
        // The same change as in the recorded run, so the bytes to save are equal and the whole log
        // lines can be compared.
        player.mProfile->mMoney = 120;
        ASSERT_TRUE(player.mProfile->SaveDetails());
        EXPECT_EQ(savedLines(log), recorded);
    }
    // Both modes are switched off before the plain run, which works on the disk alone.
    recorder.demoRecording = false;
    player.demoPlaying = false;

    // Other bytes log another line; a run without a recording logs none.
    YarvApp plain;
    StartRun(plain);
    ASSERT_NE(plain.mProfile, nullptr);
    TestSupport::LogCapture log;
    // One more than the 120 saved before, enough to make the contents differ and so the line
    // logged for them.
    plain.mProfile->mMoney = 121;
    ASSERT_TRUE(plain.mProfile->SaveDetails());
    EXPECT_TRUE(savedLines(log).empty());
    // The same app logs its next save once recording is on, so the flag is looked at on each save,
    // not just at the start.
    plain.demoRecording = true;
    ASSERT_TRUE(plain.mProfile->SaveDetails());
    plain.demoRecording = false;
    const std::vector<std::string> other = savedLines(log);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NE(other[0], recorded[0]);
}

// A save is logged once it has landed: a write that fails logs its failure and no saved line, in
// the recording and in its replay alike.
TEST_F(YarvAppPlayersTest, APlayerSaveThatFailsLogsTheFailureAndNoSavedLine)
{
    WritePlayers({"Anna"});
    // Like the filter in the test above, but with the start of the line as a parameter, for both
    // successes and failures.
    const auto linesFrom = [](const TestSupport::LogCapture& log, const std::string& start) {
        std::vector<std::string> lines;
        for (const std::string& text : log.Texts())
        {
            if (text.rfind(start, 0) == 0)
                lines.push_back(text);
        }
        return lines;
    };
    YarvApp recorder;
    recorder.demoRecording = true;
    StartRun(recorder);
    ASSERT_NE(recorder.mProfile, nullptr);
    const std::string annaName = ProfileFileName(recorder.mProfile->mId);
    const std::string annaPath = ResolveUserDataPath(annaName);
    ASSERT_TRUE(std::filesystem::exists(annaPath));
    // Taken before the failing save, to show afterwards that the earlier file was not cut short.
    const auto annaSize = std::filesystem::file_size(annaPath);
    std::vector<std::string> failed;
    {
        TestSupport::LogCapture log;
        recorder.mProfile->mMoney = 130;
        {
            // The failure covers this one save; the next one, outside the block, goes through.
            TestSupport::ScopedFailingWrites failing;
            EXPECT_FALSE(recorder.mProfile->SaveDetails());
        }
        EXPECT_TRUE(linesFrom(log, "Saved the player file ").empty()) << ::testing::PrintToString(log.Texts());
        failed = linesFrom(log, "Couldn't save the player file ");
        ASSERT_EQ(failed.size(), 1u) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(failed[0].rfind("Couldn't save the player file '" + annaName + "': bytes ", 0), 0u) << failed[0];
        EXPECT_EQ(std::filesystem::file_size(annaPath), annaSize);

        // The same save once the disk takes it logs the saved line alone.
        ASSERT_TRUE(recorder.mProfile->SaveDetails());
        const std::vector<std::string> saved = linesFrom(log, "Saved the player file ");
        ASSERT_EQ(saved.size(), 1u) << ::testing::PrintToString(log.Texts());
        // The text from "': bytes " onward describes the contents, so it must be the same for the
        // failed save and for the one that worked.
        EXPECT_EQ(saved[0].substr(saved[0].find("': bytes ")), failed[0].substr(failed[0].find("': bytes ")));
        EXPECT_EQ(linesFrom(log, "Couldn't save the player file ").size(), 1u);
    }
    recorder.demoRecording = false;

    YarvApp player;
    StartPlayback(player, recorder);
    ASSERT_NE(player.mProfile, nullptr);
    {
        TestSupport::LogCapture log;
        player.mProfile->mMoney = 130;
        // Writes are not made to fail here: the false comes from the recording, whose first save
        // failed. The recorder's second, successful save is not repeated.
        EXPECT_FALSE(player.mProfile->SaveDetails());
        EXPECT_TRUE(linesFrom(log, "Saved the player file ").empty()) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(linesFrom(log, "Couldn't save the player file "), failed);
    }
    player.demoPlaying = false;
}

TEST_F(YarvAppPlayersTest, StartWithEmptyListHasNoPlayer)
{
    // A remembered name alone must not create a player when the list is empty.
    StoreCurUser(kRegEmuTypeText, "Carl");
    YarvApp app;
    StartRun(app);
    EXPECT_EQ(app.mProfile, nullptr);
    EXPECT_EQ(app.mProfileMgr->GetNumProfiles(), 0u);
}

TEST_F(YarvAppPlayersTest, ExitWithoutPlayerWritesNoCurUser)
{
    YarvApp app;
    StartRun(app);
    // Having nobody to save is no failure, so the exit still reports success.
    EXPECT_TRUE(app.WriteToRegistry());
    int32_t type = 0;
    int32_t length = 0;
    uint8_t bytes[16];
    // False means that the value does not exist; the run must not leave an empty name behind.
    EXPECT_FALSE(Tavo::RegistryReadValue(gRegEmu, kRegistryKey, "CurUser", type, bytes, sizeof bytes, length));
}

TEST_F(YarvAppPlayersTest, ExitReportsProgressThatCouldNotBeWritten)
{
    WritePlayers({"Anna"});
    YarvApp app;
    StartRun(app);
    ASSERT_NE(app.mProfile, nullptr);
    // The player folder is a file now: the progress cannot be written.
    std::filesystem::remove_all(mFolder.Join("userdata"));
    // The folder has to be removed first, since a file cannot take its name while it is there.
    ASSERT_TRUE(mFolder.Write("userdata", "not a folder"));
    EXPECT_FALSE(app.WriteToRegistry());
    // The name is remembered all the same.
    gRegEmu.Load(RegistryPath());
    int32_t type = 0;
    int32_t length = 0;
    uint8_t bytes[16];
    ASSERT_TRUE(Tavo::RegistryReadValue(gRegEmu, kRegistryKey, "CurUser", type, bytes, sizeof bytes, length));
    // The stored length is that of the name itself, four bytes for Anna, with no zero byte at the
    // end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)), "Anna");
}

TEST_F(YarvAppPlayersTest, ExitReportsAPlayerListThatCouldNotBeWrittenAgain)
{
    WritePlayers({"Anna"});
    YarvApp app;
    StartRun(app);
    ASSERT_NE(app.mProfile, nullptr);
    // A folder holds the list's name: the list cannot be written, the progress beside it can.
    std::filesystem::remove(mFolder.Join("userdata/users.dat"));
    std::filesystem::create_directories(mFolder.Join("userdata/users.dat/in the way"));
    // The failed save sets the flag. The exit then tries again, fails on the same obstacle and
    // reports it, although Anna's progress can be written; the flag stays set.
    EXPECT_FALSE(app.SavePlayerList());
    EXPECT_FALSE(app.WriteToRegistry());
    EXPECT_TRUE(app.mPlayerListSaveOwed);
}

TEST_F(YarvAppPlayersTest, ProgressQuestionsAskTheCurrentPlayer)
{
    // No run is started, as these questions need only mProfile, which is null at first.
    YarvApp app;
    // No player: a new player at level 1 without trophies.
    EXPECT_TRUE(app.HasSeedType(0));
    EXPECT_FALSE(app.HasSeedType(1));
    EXPECT_EQ(app.GetUnlockedSeedCount(), 1);
    EXPECT_FALSE(app.HasTrophyForMode(GAMEMODE_GEMROT));

    // This player belongs to the test and not to the manager.
    PlayerProfile player;
    player.mLevel = 6;
    player.mChallengeRecords[GAMEMODE_GEMROT] = 1;
    app.mProfile = &player;
    EXPECT_TRUE(app.HasSeedType(4));
    // Seed types count from 0, so five unlocked ones are 0 to 4, which agrees with the check of
    // type 4 above.
    EXPECT_EQ(app.GetUnlockedSeedCount(), 5);
    EXPECT_TRUE(app.HasTrophyForMode(GAMEMODE_GEMROT));
    EXPECT_EQ(app.CountTrophiesOnPage(1), 1);
    EXPECT_FALSE(app.HasAllTrophies());
    // player is declared after app and so is destroyed before it; without this the app would be
    // left with a pointer to a dead object.
    app.mProfile = nullptr;
}

} // namespace
