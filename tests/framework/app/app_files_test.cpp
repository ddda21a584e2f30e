#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/util/paths.h"
#include "tests/support/app_fakes.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"

using namespace TestSupport;

namespace
{

class FilesApp : public Tavo::TavoAppBase
{
public:
    FilesApp()
    {
        clock = std::make_unique<FakeClock>(1000);
        auto presenterOwned = std::make_unique<RecordingPresenter>();
        presenter = presenterOwned.get();
        messagePresenter = std::move(presenterOwned);
    }
    RecordingPresenter* presenter = nullptr;
};

TEST(MissingData, ShowMissingDataError_SaysWhereTheDataBelongsAndEndsOnlyFromTheMainThread)
{
    struct Case
    {
        const char* name;
        bool onMainThread;
        bool exitFlag;
        int exitCode;
    };
    const Case cases[] = {
        {"main thread, ending", true, true, 1},
        {"main thread, returning", true, false, 0},
        {"loading thread, ending", false, true, 1},
    };
    ScopedResourceFolder resourceFolder("/opt/yarv/");
    const std::string expectedBox = "FATAL ERROR|Please place main.pak and the properties/ folder into:\n/opt/yarv/";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        FilesApp app;
        if (c.onMainThread)
        {
            app.ShowMissingDataError(c.exitFlag);
        }
        else
        {
            std::thread loader([&] { app.ShowMissingDataError(c.exitFlag); });
            loader.join();
            // Handed over: nothing is shown and nothing ends until the main thread's next step.
            EXPECT_TRUE(app.presenter->Boxes().empty());
            EXPECT_FALSE(app.shutdownFlag);
            app.Process(true);
        }
        EXPECT_EQ(app.presenter->Boxes(), std::vector<std::string>{expectedBox});
        EXPECT_EQ(app.GetExitCode(), c.exitCode);
        EXPECT_EQ(app.shutdownFlag.load(), c.exitFlag);
    }
}

} // namespace
