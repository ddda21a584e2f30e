#include <gtest/gtest.h>

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "framework/app/tavo_app_base.h"
#include "tests/support/app_fixture.h"
#include "tests/support/box_watch.h"
#include "tests/support/platform_required.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_for.h"

using namespace TestSupport;

namespace
{

const char* const kMissingDataBox = "FATAL ERROR|Please place main.pak and the properties/ folder into:\n/opt/yarv/";

// Says on standard error when it shuts down, so that a test of a process that ended can see it did.
class MissingDataApp : public Tavo::TavoAppBase
{
public:
    void PreShutdown() override
    {
        std::fputs("PreShutdown ran\n", stderr);
        std::fflush(stderr);
    }
    // The loading work meets missing data half way and must not get past it.
    void LoadingThreadProc() override
    {
        loadingTasksTotal += 2;
        ShowMissingDataError(true);
        continuedAfterError = true;
    }

    std::atomic<bool> continuedAfterError{false};
};

class MissingDataFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Attach(app);
    }

    ScopedResourceFolder resourceFolder{"/opt/yarv/"};
    MissingDataApp app;
};

TEST_F(MissingDataFixture, ShowMissingDataError_OnTheMainThreadShutsDownAndExitsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing after the call runs: the process ends inside it, after the shut-down.
    EXPECT_EXIT(
        {
            app.ShowMissingDataError(true);
            std::fputs("returned to the caller\n", stderr);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1), "Please place main.pak and the properties/ folder into:.*PreShutdown ran");
}

// The missing-data box is the first thing a launcher without a resource folder meets. A SIGTERM
// while it shows (a session's logout, the launcher giving up) ends it as OK does, and the program
// ends as after OK. The system's box ignored the signal until the alarm ended the process.
TEST_F(MissingDataFixture, ShowMissingDataError_ItsBoxEndsOnSigtermAsOnOk)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO))
        TAVO_PLATFORM_MISSING("no X display for the box");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EXIT(
        {
            alarm(kBoxTestAlarmSeconds);
            app.messagePresenter = std::make_unique<Tavo::SdlMessagePresenter>();
            BoxWatch watch("FATAL ERROR", BoxWatch::SendTerm);
            app.ShowMissingDataError(true);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1), "Please place main.pak and the properties/ folder into:.*PreShutdown ran");
}

TEST_F(MissingDataFixture, ShowMissingDataError_WithoutTheExitFlagOnlyReports)
{
    app.ShowMissingDataError(false);
    EXPECT_EQ(presenter->Boxes(), std::vector<std::string>{kMissingDataBox});
    EXPECT_FALSE(app.shutdownFlag);
    EXPECT_EQ(app.GetExitCode(), 0);
}

TEST_F(MissingDataFixture, ShowMissingDataError_OnTheLoadingThreadStopsItAndTheMainThreadEnds)
{
    app.StartLoadingThread();
    ASSERT_TRUE(WaitFor([&] { return app.loadingThreadDone.load(); }));
    app.loadingThread.join();
    // The loading work went no further, and nothing was shown off the main thread.
    EXPECT_FALSE(app.continuedAfterError);
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_FALSE(app.shutdownFlag);

    app.Process(true);
    EXPECT_EQ(presenter->Boxes(), std::vector<std::string>{kMissingDataBox});
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_EQ(app.GetExitCode(), 1);
}

TEST_F(MissingDataFixture, ShowMissingDataError_FromAnotherThreadIsHandedOverAndReturns)
{
    bool returned = false;
    std::thread other([&] {
        app.ShowMissingDataError(true);
        returned = true;
    });
    other.join();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(presenter->Boxes().empty());

    app.Process(true);
    EXPECT_EQ(presenter->Boxes(), std::vector<std::string>{kMissingDataBox});
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_EQ(app.GetExitCode(), 1);
}

class PlayerFileFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Attach(app);
    }

    Tavo::TavoAppBase app;
};

TEST_F(PlayerFileFixture, FileExists_AFileInTheUserDataFolderIsLookedForOnTheDiskAlone)
{
    // The save folder is absolute, as start-up makes it, and the resource folder has files of the
    // same relative names: those are not the player's.
    TempFolder root;
    ASSERT_TRUE(root.Write("res/save2/userdata/game1_0.v4", "not the player's"));
    ASSERT_TRUE(root.Write("save2/userdata/game1_1.v4", "the player's"));
    ASSERT_TRUE(root.Write("save2/properties/local.xml", "the player's"));
    ASSERT_TRUE(root.Write("res/properties/default.xml", "data"));
    ScopedResourceFolder resources(root.Join("res/"));
    gUserDataFolder = root.Join("save2/");
    struct Case
    {
        // Relative to root: where the program was started.
        const char* working;
        std::string name;
        bool exists;
    };
    const Case cases[] = {
        {"", root.Join("save2/userdata/game1_0.v4"), false},
        {"", root.Join("save2/userdata/game1_1.v4"), true},
        {"", root.Join("save2/./userdata/game1_1.v4"), true},
        {"", root.Join("save2/userdata/game1_2.v4"), false},
        // A data name goes to the resource folder, even one that names a player file from the
        // working folder.
        {"", "properties/default.xml", true},
        {"", "save2/userdata/game1_0.v4", true},
        // Started inside the save folder, a data name is still looked for among the data.
        {"save2", "properties/default.xml", true},
        {"save2", "properties/local.xml", false},
        {"save2", "userdata/game1_1.v4", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.working) + ": " + c.name);
        ScopedWorkingFolder working(root.Join(c.working));
        EXPECT_EQ(app.FileExists(c.name), c.exists);
    }
}

} // namespace
