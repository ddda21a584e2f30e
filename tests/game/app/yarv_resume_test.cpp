/*
 * Resumes adventure games through StartGame from saves laid out on the disk, and checks which
 * readers are asked, in what order, and what becomes of each file. ResumeTest hands the
 * application a RecordingLoader, which logs every call into the fixture's list and succeeds or
 * fails as the test has set it. Files and loader settings have to be in place before StartGame;
 * its effects are then read from the call list, the scene, the log and the files left behind.
 * SCENE_PLAYING marks a resumed game, SCENE_LEVEL_INTRO a new level.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/save/saved_game_loader.h"
#include "game/board/board.h"
#include "game/player/player_files.h"
#include "tests/support/board_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardFixture;

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Reads the files it is told are good; every call is logged with the file's extension or the
// step ("v4 .dat", "legacy", "restore", "save .v4").
class RecordingLoader final : public SavedGameLoader
{
public:
    // Keeps only a reference, so the list has to outlive every call made through this loader.
    explicit RecordingLoader(std::vector<std::string>& log) : mLog(log) {}

    bool LoadGameV4(Board& board, const std::string& path, std::string& failure) override
    {
        // Logged before the file is judged, so a refused read is recorded too. "v4 .dat" shows
        // that the current reader was tried on the older file.
        mLog.push_back("v4 " + std::filesystem::path(path).extension().string());
        // Matched by bare file name, so the folder does not matter. The set starts empty, which
        // makes every read in the current format fail until a test names a file.
        if (goodV4.count(FileName(path)) == 0)
        {
            failure = "not a saved game";
            return false;
        }
        board.mStageCleared = stageCleared;
        return true;
    }
    // Ignores the bytes: legacyReads alone decides, so no test has to build a complete older save.
    // The reason is filled in only on failure, and the tests look for it in the application's log.
    bool LoadLegacyBoard(Board&, const std::vector<uint8_t>&, std::string& failure) override
    {
        mLog.push_back("legacy");
        if (!legacyReads)
            failure = "its trailer is missing";
        return legacyReads;
    }
    void RestoreAfterLoad(Board&) override { mLog.push_back("restore"); }
    bool SaveGameV4(Board&, const std::string& path) override
    {
        mLog.push_back("save " + std::filesystem::path(path).extension().string());
        // With a host set, its answer is returned and saveWorks is not consulted. The plain write
        // below replaces whatever is at the path, so it could not show a refusal to overwrite a
        // damaged file.
        if (host != nullptr)
        {
            const std::string converted = "converted";
            return host->WriteSavedGameFile(path, std::vector<uint8_t>(converted.begin(), converted.end()));
        }
        if (saveWorks)
            std::ofstream(path) << "converted";
        return saveWorks;
    }

    std::set<std::string> goodV4;
    bool legacyReads = true;
    // False makes the plain write fail without creating a file.
    bool saveWorks = true;
    // Reaches the board only through a successful read in the current format; the older reader
    // leaves the board as it is.
    bool stageCleared = false;
    // The application's own write, with its refusals, instead of the plain one.
    SavedGameHost* host = nullptr;

private:
    std::vector<std::string>& mLog;
};

// Counts lines, not occurrences: a line holding the text twice adds one. It serves where a message
// must appear exactly once, which Contains cannot show.
int LinesWith(const TestSupport::LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const std::string& line : log.Texts())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Builds sixteen bytes: a twelve-byte header of 0xFEEDDEAD, version 2 and the build tag, then
// 0xFEEDDEAD again. That is enough for the header check; whether the rest reads well is up to
// legacyReads.
std::vector<uint8_t> LegacyFileBytes()
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : {0xFEEDDEADu, 2u, LegacySaveBuildTag(), 0xFEEDDEADu})
    {
        // Lowest byte first on any machine: 0xFEEDDEAD becomes AD DE ED FE, and 2 becomes 02 00 00
        // 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(word >> shift));
    }
    return bytes;
}

class ResumeTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        // Comes first because the lines below use the base fixture's app and profile.
        BoardFixture::SetUp();
        auto owned = std::make_unique<RecordingLoader>(calls);
        // Taken before ownership moves to the application. The pointer is usable only while the
        // application keeps this loader.
        loader = owned.get();
        app.mSavedGameLoader = std::move(owned);
        // Both names depend on the mode and the player's id. They are worked out once here, so a
        // test can clear the profile later and still know the paths.
        v4 = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        legacy = GetLegacySaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
        // An ofstream creates no missing folders and Write does not check for failure, so without
        // this the saves would silently be absent.
        std::filesystem::create_directories(std::filesystem::path(v4).parent_path());
        // Level 6 is the number a newly started level is expected to carry.
        SetProgress(6, 0);
    }

    void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // Binary mode keeps a byte such as 0x0A from being changed on platforms that translate
        // line ends. The temporary stream closes at the end of the statement, so the file is
        // complete before StartGame looks at it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::vector<uint8_t> Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened gives an empty vector, so a match with non-empty bytes also
        // proves that the file exists.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    }
    static std::vector<uint8_t> Bytes(const std::string& text)
    {
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // Takes every name a damaged file at path could be kept under.
    void TakeEveryAsideName(const std::string& path)
    {
        // The names run .bad, .bad2, .bad3 and so on to .bad1000, a thousand files with no .bad1.
        // One name left free would let the damaged file be moved there.
        Write(path + ".bad", "kept earlier");
        for (int number = 2; number <= 1000; ++number)
            Write(path + ".bad" + std::to_string(number), "kept earlier");
    }

    // The loader writes here by reference; clearing the list between two starts begins a fresh
    // record.
    std::vector<std::string> calls;
    RecordingLoader* loader = nullptr;
    std::string v4;
    std::string legacy;
};

TEST_F(ResumeTest, ACurrentSaveLoadsAndKeepsItsFiles)
{
    Write(v4, "v4 game");
    Write(legacy, LegacyFileBytes());
    loader->goodV4 = {FileName(v4)};
    TestSupport::LogCapture log;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    // The single entry shows that the older file beside it was not read and that nothing was
    // converted.
    EXPECT_EQ(calls, std::vector<std::string>{"v4 .v4"});
    ASSERT_NE(app.mBoard, nullptr);
    // The continue question over it has the focus.
    EXPECT_EQ(app.widgetManager->focusWidget, app.GetDialog(DIALOG_CONTINUE));
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
    EXPECT_TRUE(log.Contains("Loaded save game (v4)"));
    EXPECT_TRUE(Exists(v4));
    EXPECT_TRUE(Exists(legacy));
}

TEST_F(ResumeTest, AnOlderSaveAloneIsConvertedAndTheOlderFileDeleted)
{
    Write(legacy, LegacyFileBytes());
    TestSupport::LogCapture log;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    // The older file is first offered to the current reader, then to the older one. The board is
    // restored before it is written in the new format, and the older file goes only after that
    // write has worked.
    EXPECT_EQ(calls, (std::vector<std::string>{"v4 .dat", "legacy", "restore", "save .v4"}));
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
    EXPECT_TRUE(log.Contains("Loaded save game (legacy)"));
    EXPECT_TRUE(Exists(v4));
    EXPECT_FALSE(Exists(legacy));
}

TEST_F(ResumeTest, AReplayConvertsTheOlderSaveAsRecordedButKeepsTheOlderFile)
{
    // The run is recorded: what existed and what was read go into the recording.
    Write(legacy, LegacyFileBytes());
    app.demoRecording = true;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    app.demoRecording = false;
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_FALSE(Exists(legacy));

    // The replay reads the recorded answers; the files on the disk are the player's and stay.
    app.KillBoard();
    // The recorded run left a converted file behind. Removing it and writing the older one again
    // gives the replay the same starting point.
    std::filesystem::remove(v4);
    Write(legacy, LegacyFileBytes());
    calls.clear();
    app.demoPlaying = true;
    // Rewinds the buffer, so the replay reads the answers from the first one the recorded run
    // stored.
    app.demoBuffer.SetReadPos(0);
    app.StartGame(GAMEMODE_ADVENTURE, true);
    app.demoPlaying = false;
    EXPECT_EQ(calls, (std::vector<std::string>{"v4 .dat", "legacy", "restore", "save .v4"}));
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
    EXPECT_TRUE(Exists(legacy));
}

TEST_F(ResumeTest, AConversionThatCannotBeWrittenKeepsTheOlderFile)
{
    Write(legacy, LegacyFileBytes());
    loader->saveWorks = false;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    // A failed conversion does not undo the resume. The older file is then the only copy on the
    // disk, so it has to stay.
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_FALSE(Exists(v4));
    EXPECT_TRUE(Exists(legacy));
}

TEST_F(ResumeTest, NoSaveStartsANewLevelWithoutAskingTheLoader)
{
    app.StartGame(GAMEMODE_ADVENTURE, true);
    // With no file under either name the loader is not called at all, not even to fail.
    EXPECT_TRUE(calls.empty());
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mBoard->mLevel, 6);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
}

TEST_F(ResumeTest, AFileNeitherFormatReadsIsKeptAsideAndANewLevelStarts)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::string> calls;
        // The one refusal logged: the reader whose format the file claims.
        std::string refusal;
    };
    // Written under the current name below: the header in the content, not the extension, gets it
    // offered to the older reader as well.
    std::vector<uint8_t> failingLegacy = LegacyFileBytes();
    const std::string currentRefusal = "Saved game '" + v4 + "' was not loaded: not a saved game";
    // The second row has the full twelve bytes and the right first word, but 3 where
    // LegacyFileBytes has 2, so its content and not its length keeps it from the older reader.
    const std::vector<Case> cases = {
        // Too short for the older format's header: only the current format is tried.
        {"five bytes", {1, 2, 3, 4, 5}, {"v4 .v4"}, currentRefusal},
        {"the older header, version 3", {0xAD, 0xDE, 0xED, 0xFE, 3, 0, 0, 0, 0, 0, 0, 0}, {"v4 .v4"}, currentRefusal},
        {"the older format fails", failingLegacy, {"v4 .v4", "legacy"},
         "Older saved game was not loaded: its trailer is missing"},
    };
    loader->legacyReads = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Frees the plain .bad name again. Otherwise the file kept by the case before would still
        // hold it, and the log text expected below would not fit.
        std::filesystem::remove(v4 + ".bad");
        Write(v4, c.bytes);
        TestSupport::LogCapture log;
        app.StartGame(GAMEMODE_ADVENTURE, true);
        EXPECT_EQ(calls, c.calls);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
        EXPECT_FALSE(Exists(v4));
        EXPECT_TRUE(Exists(v4 + ".bad"));
        EXPECT_TRUE(log.Contains("Saved game '" + v4 + "' holds neither format that can be read; kept it as '" + v4 +
                                 ".bad'"))
            << ::testing::PrintToString(log.Texts());
        // In the third case both readers fail, yet only one refusal may be logged, and it must
        // carry the older reader's reason.
        int refusals = 0;
        for (const std::string& line : log.Texts())
            refusals += line.find("was not loaded") != std::string::npos ? 1 : 0;
        EXPECT_EQ(refusals, 1) << ::testing::PrintToString(log.Texts());
        EXPECT_TRUE(log.Contains(c.refusal)) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(ResumeTest, AnUnreadableSaveThatCannotBeSetAsideStaysWhenTheNewLevelStarts)
{
    struct Case
    {
        const char* name;
        bool current;
    };
    const Case cases[] = {{"current format", true}, {"older format", false}};
    loader->legacyReads = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string& damaged = c.current ? v4 : legacy;
        // Every name the file could be kept under is taken.
        TakeEveryAsideName(damaged);
        const std::vector<uint8_t> bytes = c.current ? std::vector<uint8_t>{1, 2, 3, 4, 5} : LegacyFileBytes();
        Write(damaged, bytes);
        TestSupport::LogCapture log;
        app.StartGame(GAMEMODE_ADVENTURE, true);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
        EXPECT_TRUE(log.Contains("Saved game '" + damaged +
                                 "' holds neither format that can be read; could not keep it aside"))
            << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(Read(damaged), bytes);
        // The files already kept under those names must not be overwritten to make room.
        EXPECT_EQ(Read(damaged + ".bad"), Bytes("kept earlier"));

        // The new level plays on. Its saves may not take the damaged file's name: they are refused
        // and the player is told once, as for a full folder. Its end deletes no damaged file.
        BeginPlay();
        // With the current name held, both saves fail. With only the older file damaged, the
        // current name is free and both succeed. The second call gives a repeated notice the
        // chance to appear.
        EXPECT_EQ(app.mBoard->SaveGame(), !c.current);
        EXPECT_EQ(app.mBoard->SaveGame(), !c.current);
        Tick(2);
        EXPECT_EQ(log.Contains("Couldn't write '" + v4 + "': an unreadable saved game"), c.current)
            << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(LinesWith(log, "Told the player that saving failed"), c.current ? 1 : 0);
        EXPECT_EQ(Read(damaged), bytes);
        // A win is what gives a level's end leave to delete its save, so it is the hard case for
        // keeping the damaged file.
        app.mBoardResult = BOARDRESULT_WON;
        app.KillBoard();
        EXPECT_EQ(Read(damaged), bytes);
        // A damaged current file left here would be met first in the next case, which is about the
        // older one.
        std::filesystem::remove(damaged);
    }
}

// The older file resumes but its converting write is refused: the player learns at once which file
// holds the name and that moving it away lets saving go on, and so does the log.
TEST_F(ResumeTest, AHeldDamagedSaveBesideAnOlderFileTellsWhichFileHoldsTheName)
{
    TakeEveryAsideName(v4);
    const std::vector<uint8_t> damaged = {1, 2, 3, 4, 5};
    Write(v4, damaged);
    Write(legacy, LegacyFileBytes());
    // Sends the conversion through the application's own write. The loader's plain write would
    // replace the five damaged bytes and report success.
    loader->host = &app.mSavedGameHost;
    TestSupport::LogCapture log;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"v4 .v4", "v4 .dat", "legacy", "restore", "save .v4"}));
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
    EXPECT_EQ(Read(v4), damaged);
    EXPECT_TRUE(Exists(legacy));
    EXPECT_TRUE(log.Contains("Couldn't write '" + v4 +
                             "': an unreadable saved game that could not be kept aside holds this name; moving it "
                             "away lets saving go on"))
        << ::testing::PrintToString(log.Texts());

    // One update runs before the dialog is looked up; the log line above is already there without
    // it.
    Tick(1);
    const Tavo::Dialog* told = app.GetDialog(DIALOG_SAVE_FAILED);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->header, "Progress Not Saved");
    EXPECT_NE(told->lines.find("'" + v4 + "'"), std::string::npos) << told->lines;
    EXPECT_NE(told->lines.find("Move it out of its folder"), std::string::npos) << told->lines;
    EXPECT_EQ(LinesWith(log, "Told the player that saving failed: the damaged saved game '" + v4 +
                                 "' holds its name; moving it away lets saving go on"),
              1)
        << ::testing::PrintToString(log.Texts());

    // Once the player has moved it away, the level saves again.
    app.ButtonDepress(kDialogYesCode + DIALOG_SAVE_FAILED);
    EXPECT_EQ(app.GetDialog(DIALOG_SAVE_FAILED), nullptr);
    // Frees the name within the same session. The write below must then succeed, so the refusal
    // may last only as long as the file is in the way.
    std::filesystem::rename(v4, v4 + ".moved");
    EXPECT_TRUE(app.mSavedGameHost.WriteSavedGameFile(v4, Bytes("saved again")));
    EXPECT_EQ(Read(v4), Bytes("saved again"));
}

TEST_F(ResumeTest, ABadCurrentSaveStillLetsAGoodOlderFileLoadAfterAStaleWin)
{
    // Sixteen characters, long enough for the older header, but the first four are not AD DE ED
    // FE, so the older reader is not tried on this file.
    Write(v4, "not a saved game");
    Write(legacy, LegacyFileBytes());
    // The result of the level played before; the failed board must not take it as leave to delete
    // the older file that is still to be tried.
    app.mBoardResult = BOARDRESULT_WON;
    TestSupport::LogCapture log;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"v4 .v4", "v4 .dat", "legacy", "restore", "save .v4"}));
    // The current file neither reader takes is logged; the older file the older reader took is not.
    EXPECT_TRUE(log.Contains("Saved game '" + v4 + "' was not loaded")) << ::testing::PrintToString(log.Texts());
    EXPECT_FALSE(log.Contains("Saved game '" + legacy + "' was not loaded")) << ::testing::PrintToString(log.Texts());
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_PLAYING);
    // Both names exist at the end: the damaged file was moved to .bad, then the conversion of the
    // older save wrote a new file under the freed name.
    EXPECT_TRUE(Exists(v4 + ".bad"));
    EXPECT_TRUE(Exists(v4));
    EXPECT_FALSE(Exists(legacy));
}

TEST_F(ResumeTest, ALoadedStageAlreadyClearedCountsAsWon)
{
    Write(v4, "v4 game");
    loader->goodV4 = {FileName(v4)};
    loader->stageCleared = true;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    // The stale-result rule has this other side: the result comes from the loaded board, and stays
    // BOARDRESULT_NONE when its stage is not cleared.
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
}

TEST_F(ResumeTest, WithoutAPlayerNoFileIsTouched)
{
    Write(v4, "v4 game");
    Write(legacy, LegacyFileBytes());
    app.mProfile = nullptr;
    app.StartGame(GAMEMODE_ADVENTURE, true);
    EXPECT_TRUE(calls.empty());
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(Exists(v4));
    EXPECT_TRUE(Exists(legacy));
    // No file is listed in goodV4, so an attempted read would have failed and moved this one
    // aside.
    EXPECT_FALSE(Exists(v4 + ".bad"));
}

TEST_F(ResumeTest, WithoutALoaderAResumeStartsANewLevelAndRenamesNothing)
{
    // Destroys the object that the fixture's loader pointer refers to, so nothing below may use
    // that pointer.
    app.mSavedGameLoader.reset();
    Write(v4, "v4 game");
    app.StartGame(GAMEMODE_ADVENTURE, true);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_TRUE(Exists(v4));
    EXPECT_FALSE(Exists(v4 + ".bad"));
}

TEST_F(ResumeTest, TheOlderHeaderNeedsAllTwelveBytes)
{
    const std::vector<uint8_t> good = LegacyFileBytes();
    EXPECT_TRUE(HasLegacySaveHeader(good));
    // Bytes 0 to 3 hold 0xFEEDDEAD, 4 to 7 the version and 8 to 11 the build tag. Twelve are
    // enough without the closing word; eleven cut the tag short.
    EXPECT_TRUE(HasLegacySaveHeader(std::vector<uint8_t>(good.begin(), good.begin() + 12)));
    EXPECT_FALSE(HasLegacySaveHeader(std::vector<uint8_t>(good.begin(), good.begin() + 11)));
    EXPECT_FALSE(HasLegacySaveHeader({}));
    std::vector<uint8_t> otherBuild = good;
    // Byte 8 is the lowest byte of the build tag, so one flipped bit makes a different tag and
    // leaves the length and the other words alone.
    otherBuild[8] ^= 1;
    EXPECT_FALSE(HasLegacySaveHeader(otherBuild));
}

} // namespace
