#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include "game/app/yarv_app.h"
#include "tests/support/app_fakes.h"

namespace
{

TEST(YarvApp, Constructor_SetsGameScreenAndProductFields)
{
    {
        YarvApp app;
        EXPECT_EQ(gYarvApp, &app);
        EXPECT_EQ(gTavoAppBase, &app);
        EXPECT_EQ(app.width, 800);
        EXPECT_EQ(app.height, 600);
        EXPECT_EQ(app.productName, "Yarv");
        EXPECT_FALSE(app.versionString.empty());
        EXPECT_NE(app.buildNumber, 0u);
        EXPECT_FALSE(app.commitDate.empty());
        // The title screen starts the loading thread, not Start.
        EXPECT_FALSE(app.startLoadingThread);
    }
    EXPECT_EQ(gYarvApp, nullptr);
}

TEST(YarvApp, CloseRequest_ShutsDownAtNextStepOnceLoadingHasEnded)
{
    struct Case
    {
        const char* name;
        bool loadingRunning;
    };
    for (const Case c : {Case{"idle", false}, Case{"loading", true}})
    {
        SCOPED_TRACE(c.name);
        SDL_Init(SDL_INIT_EVENTS);
        YarvApp app;
        app.clock = std::make_unique<TestSupport::FakeClock>(1000);
        app.loadingThreadStarted = c.loadingRunning;

        app.CloseRequest();
        EXPECT_TRUE(app.breakUpdateLoop);
        EXPECT_FALSE(app.shutdownFlag);
        app.breakUpdateLoop = false; // as MainLoop does
        app.UpdateAppStep();
        EXPECT_EQ(app.shutdownFlag.load(), !c.loadingRunning);

        // The loading thread has finished: the next step shuts down.
        app.loadingThreadDone = true;
        app.UpdateAppStep();
        EXPECT_TRUE(app.shutdownFlag);
        SDL_Quit();
    }
}

} // namespace
