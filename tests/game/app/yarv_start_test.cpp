/*
 * Starts the application on a temporary resource folder and checks what start-up loads, how it
 * fails and what the way out writes. RecordedYarvApp replaces the window with recorded GL calls
 * and can add a loading thread and an error box. Either RunYarvApp takes it from start to exit
 * code, or a test calls Init, then Start and Shutdown, itself. Start-ups that end the process run
 * in a child process as death tests. The global settings are shared with the application, so the
 * fixture saves them and puts them back.
 */
#include <gtest/gtest.h>

#include <SDL3/SDL_events.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/memory_image.h"
#include "framework/resources/resource_manager.h"
#include "game/app/kerm_resource_manager.h"
#include "effects/definitions/error_box.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/app/app_settings.h"
#include "framework/app/regemu.h"
#include "framework/util/paths.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_main.h"
#include "tests/support/app_fixture.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"

using namespace TestSupport;

namespace
{

// The path has no extension; the file that answers to it is images/logo.png, which WriteGoodFolder
// writes.
constexpr char kManifest[] = "<ResourceManifest><Resources id=\"Init\"><Image id=\"IMAGE_LOGO\" path=\"images/logo\"/>"
                            "</Resources></ResourceManifest>";

// The game's start-up on recorded GL calls instead of a window and context. A test may give it a
// loading thread that works until it is asked to stop, and an error box at the end of Init.
class RecordedYarvApp : public YarvApp
{
public:
    void MakeWindow() override { MakeRecordedGLInterface(*this); }
    void Init() override
    {
        YarvApp::Init();
        // A start-up that has already asked to end gets no thread. The thread starts before the
        // error box below, so the box is met with loading under way.
        if (withLoadingThread && !shutdownFlag)
            StartLoadingThread();
        if (errorBoxAfterInit)
            ThrowErrorBox("Error", "Failed to load particle 'particles/Planting.xml'");
    }
    void LoadingThreadProc() override
    {
        // Set before the wait, so a test can make sure the thread is running before it asks for
        // the stop.
        loadingWorking = true;
        // Works until the stop request; the bound only catches a hang.
        stoppedInTime = TestSupport::WaitFor([] { return GetEffectsHost().IsLoadingStopped(); });
    }

    // Init reads this switch and the next, so both have to be set before it is called.
    bool withLoadingThread = false;
    bool errorBoxAfterInit = false;
    // Atomic, as is the next flag, because the loading thread writes them while the test's thread
    // may read them.
    std::atomic<bool> loadingWorking{false};
    std::atomic<bool> stoppedInTime{false};
};

// Gives each test an attached application with a data folder of its own. A test that needs a
// working start calls WriteGoodFolder before Init.
class YarvStartFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Attach(app);
        // Has to be set before Init, which looks for the manifest in this folder.
        app.resourceFolderArg = data.Path();
    }

    // A resource folder the program starts on: the manifest, the image of "Init" and the two
    // animations the title screen draws at once.
    void WriteGoodFolder()
    {
        // A failed ASSERT in a helper leaves only the helper, so the test goes on and may then
        // report start-up failures whose real cause is here.
        ASSERT_TRUE(data.Write("images/logo.png", EncodeArgbPng(2, 1, {0xFF112233, 0xFF445566})));
        ASSERT_TRUE(data.Write("properties/resources.xml", kManifest));
        ASSERT_TRUE(data.Write("reanim/LoadBar_sprout.reanim", "<fps>12</fps>"));
        // The two frame rates differ so that a test can tell which file filled which definition:
        // 24 belongs to index 1.
        ASSERT_TRUE(data.Write("reanim/LoadBar_Zombiehead.reanim", "<fps>24</fps>"));
        // SettingsWritten looks under this same key; if the two differed it would answer false
        // even after a good shut-down.
        app.registryKey = "YarvTest";
    }

    // Whether the shut-down wrote the settings: start-up writes only its in-progress mark.
    bool SettingsWritten() const
    {
        // Loads the file into an object of its own, so a value that is only in gRegEmu does not
        // count as written.
        RegEmu stored;
        stored.Load(saves.Join("registry.regemu"));
        int32_t type = 0;
        int32_t length = 0;
        // The call needs room for the value, its type and its length, but none of them is
        // examined: only whether the value is found matters.
        uint8_t bytes[4] = {};
        return Tavo::RegistryReadValue(stored, "YarvTest", "MusicVolume", type, bytes, sizeof bytes, length);
    }

    void TearDown() override
    {
        // The global outlives the fixture, so without this the settings of one test would reach
        // the next.
        gRegEmu = savedSettings;
        // The application's destructor shuts the mixer down, which needs SDL still running.
        app.resourceManager.reset();
        app.musicInterface.reset();
        app.soundManager.reset();
        AppFixture::TearDown();
    }

    // Copied while the fixture is constructed, before SetUp and so before the application can
    // change the global.
    RegEmu savedSettings = gRegEmu;
    GLRecorder gl;
    TempFolder data;
    // Declared last and so destroyed first, while the recorder and the data folder still exist.
    RecordedYarvApp app;
};

TEST_F(YarvStartFixture, Init_ReadsTheManifestAndLoadsInitIntoTheGamesManager)
{
    ASSERT_TRUE(data.Write("images/logo.png", EncodeArgbPng(2, 1, {0xFF112233, 0xFF445566})));
    // The manifest lists images/bar but the test never writes it, so start-up can succeed only if
    // it leaves the "LoaderBar" group alone.
    ASSERT_TRUE(data.Write("properties/resources.xml",
                           "<ResourceManifest><Resources id=\"Init\"><Image id=\"IMAGE_LOGO\" path=\"images/logo\"/>"
                           "</Resources><Resources id=\"LoaderBar\"><Image id=\"IMAGE_BAR\" path=\"images/bar\"/>"
                           "</Resources></ResourceManifest>"));
    ASSERT_TRUE(data.Write("reanim/LoadBar_sprout.reanim", "<fps>12</fps>"));
    ASSERT_TRUE(data.Write("reanim/LoadBar_Zombiehead.reanim", "<fps>12</fps>"));
    app.Init();
    ASSERT_FALSE(app.shutdownFlag);
    // The cast gives null for a manager of another type, so the check below proves that the game's
    // own kind was installed.
    auto* manager = dynamic_cast<KermResourceManager*>(app.resourceManager.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsGroupLoaded("Init"));
    EXPECT_FALSE(manager->IsGroupLoaded("LoaderBar"));
    Tavo::SharedImageRef logo = manager->GetImageOrThrow("IMAGE_LOGO");
    ASSERT_NE(logo.GetImage(), nullptr);
    // Index 1 is the second of the two pixels written above, so this checks the decoded content
    // and not just that an image exists.
    EXPECT_EQ(logo.GetImage()->GetBits()[1], 0xFF445566u);
    // Marked for sanding, as every image the timed load brings in.
    EXPECT_NE(logo.GetImage()->storageFlags & Tavo::IMAGEFLAG_SANDING, 0u);
    EXPECT_TRUE(presenter->Boxes().empty());
}

TEST_F(YarvStartFixture, Init_WithoutAManifestShowsTheMissingDataBoxAndExitsWithCodeOne)
{
    // The threadsafe style runs the test program afresh for the child instead of going on in a
    // fork of a process that may have threads. Init runs only in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 7 means that Init returned, which cannot be mistaken for the expected 1; _Exit
    // leaves without running destructors. The text is searched for in the child's error output.
    EXPECT_EXIT(
        {
            app.Init();
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1),
        "Resource file not found: properties/resources.xml\n\nPlease place main.pak and the properties/ folder into:");
}

TEST_F(YarvStartFixture, Init_WithAMissingInitImageShowsItsErrorAndExitsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The manifest itself is present, so start-up gets past the check for it and fails on the
    // image instead.
    ASSERT_TRUE(data.Write("properties/resources.xml",
                           "<ResourceManifest><Resources id=\"Init\"><Image path=\"images/none\"/></Resources>"
                           "</ResourceManifest>"));
    EXPECT_EXIT(
        {
            app.Init();
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1), "Failed to load image: images/none\n\nPlease place main.pak");
}

TEST_F(YarvStartFixture, Init_LogsTheProductAndSessionAndLoadsTheTwoLoadingBarAnimations)
{
    WriteGoodFolder();
    LogCapture log;
    app.Init();
    ASSERT_FALSE(app.shutdownFlag);
    const std::vector<std::string> lines = log.Texts();
    const std::vector<std::string> expected = {"Product: org.tavo.yarv", "BuildNum: 953", "CommitDate: 2026-11-21",
                                               "session id: " + std::to_string(app.mSessionStart)};
    // Collects matches in the order they were logged. Equality then requires each expected line
    // exactly once and in this order, while other lines may stand between them.
    std::vector<std::string> found;
    for (const std::string& line : lines)
        for (const std::string& want : expected)
            if (line == want)
                found.push_back(line);
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(IsReanimDefinitionLoaded(ReanimType(0)));
    EXPECT_TRUE(IsReanimDefinitionLoaded(ReanimType(1)));
    EXPECT_FLOAT_EQ(g_reanimDefinitions[1].mFps, 24.0f);
    // Not current (no cache before this run): compiled on first use.
    EXPECT_FALSE(IsReanimDefinitionLoaded(ReanimType(7)));
    EXPECT_TRUE(std::filesystem::is_directory(saves.Join("userdata")));
    ASSERT_NE(app.mSoundEffects, nullptr);
    EXPECT_EQ(app.mSoundEffects->mRows[109].mLastVariation, -1);
    ASSERT_NE(app.mEffectSystem, nullptr);
    for (const auto& check : app.mTypingChecks)
        EXPECT_NE(check, nullptr);
    EXPECT_EQ(app.mProfile, nullptr);
}

TEST_F(YarvStartFixture, Init_WithoutTheLoadingBarAnimationShowsItsErrorBoxAndEndsWithCodeOne)
{
    WriteGoodFolder();
    // Taken out of an otherwise complete folder, so the box can only be about this file.
    std::filesystem::remove(data.Join("reanim/LoadBar_sprout.reanim"));
    EXPECT_EQ(RunYarvApp(app), 1);
    const std::vector<std::string> boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("FATAL ERROR|Error Box\n--Error--\n")) << boxes[0];
    EXPECT_EQ(boxes[0], "FATAL ERROR|Error Box\n--Error--\nmissing resource reanim/LoadBar_sprout.reanim");
    EXPECT_FALSE(SettingsWritten());
}

// An error box met on the main thread while the loading thread works: the box with its text, the
// stop request, the thread joined, exit code 1, and nothing written on the way out.
TEST_F(YarvStartFixture, AnErrorBoxOnTheMainThreadStopsTheLoadingThreadAndWritesNothing)
{
    WriteGoodFolder();
    app.withLoadingThread = true;
    app.errorBoxAfterInit = true;
    EXPECT_EQ(RunYarvApp(app), 1);
    EXPECT_EQ(presenter->Boxes(), std::vector<std::string>{
                                      "FATAL ERROR|Error Box\n--Error--\nFailed to load particle 'particles/Planting.xml'"});
    EXPECT_TRUE(app.shutdownRequest);
    // A thread that never started is not joinable either. The next check rules that out, and
    // stoppedInTime shows that the thread ended on the request and not because its wait ran out.
    EXPECT_FALSE(app.loadingThread.joinable());
    EXPECT_TRUE(app.loadingWorking);
    EXPECT_TRUE(app.stoppedInTime);
    EXPECT_FALSE(SettingsWritten());
    EXPECT_FALSE(std::filesystem::exists(saves.Join("userdata/users.dat")));
}

TEST_F(YarvStartFixture, AWindowCloseEndsWithCodeZeroAfterWritingTheSettings)
{
    WriteGoodFolder();
    app.Init();
    ASSERT_FALSE(app.shutdownFlag);
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    // Queued before Start, so that its event loop finds the close and returns. The assertion keeps
    // the test from entering the loop with no close on its way.
    ASSERT_TRUE(SDL_PushEvent(&quit));
    app.Start();
    app.Shutdown();
    EXPECT_EQ(app.GetExitCode(), 0);
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_TRUE(SettingsWritten());
    EXPECT_TRUE(presenter->Boxes().empty());
}

TEST_F(YarvStartFixture, AWindowCloseWhileLoadingStopsTheThreadJoinsItAndEndsWithCodeZero)
{
    WriteGoodFolder();
    app.withLoadingThread = true;
    app.Init();
    ASSERT_FALSE(app.shutdownFlag);
    // Without this wait the close could come before the thread has begun its work, and the test
    // would not cover stopping it midway.
    ASSERT_TRUE(WaitFor([this] { return app.loadingWorking.load(); }));
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    ASSERT_TRUE(SDL_PushEvent(&quit));
    app.Start();
    // Start has joined the thread, which saw the stop request.
    EXPECT_FALSE(app.loadingThread.joinable());
    EXPECT_TRUE(app.stoppedInTime);
    EXPECT_TRUE(app.loadingThreadDone);
    // Called only after the thread has been checked, so the checks above speak for Start alone.
    app.Shutdown();
    EXPECT_EQ(app.GetExitCode(), 0);
    EXPECT_TRUE(SettingsWritten());
    EXPECT_TRUE(presenter->Boxes().empty());
}

TEST_F(YarvStartFixture, TheCheatSwitchIsAcceptedAndChangesNothing)
{
    // Init is not called here, so the values below show the effect of the switch and nothing else.
    ParseSwitches(app, {"-cheat"});
    EXPECT_EQ(app.GetExitCode(), 0);
    EXPECT_FALSE(app.shutdownFlag);
    EXPECT_FALSE(app.mCheatKeysEnabled);
}

} // namespace
