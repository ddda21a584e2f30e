/*
 * Puts an application object on fake services and shuts SDL down after the test. Attach swaps in
 * the clock, presenter and save folder, ParseSwitches feeds it a made-up command line, and
 * MakeRecordedGLInterface stands in for opening a window.
 */
#include "tests/support/app_fixture.h"

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>

#include "tests/support/gl_driver_pin.h"
#include "framework/graphics/gl_image.h"
#include "tests/support/gl_recorder.h"

namespace TestSupport
{

// Before the members of a derived fixture, which may set a folder of their own.
AppFixture::AppFixture()
{
    gResourceFolder.clear();
    gUserDataFolder.clear();
}

void AppFixture::SetUp()
{
    PinMesaDrivers();
}

void AppFixture::TearDown()
{
    // Undoes WithoutVideo, whose override would otherwise reach the next test.
    SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
    SDL_Quit();
}

void AppFixture::Attach(Tavo::TavoAppBase& app)
{
    auto clockOwned = std::make_unique<FakeClock>(1000);
    // The application owns the clock from here; this pointer is good only while it keeps it.
    clock = clockOwned.get();
    app.clock = std::move(clockOwned);
    // The constructor read the platform's clock.
    app.startTicks = clock->GetTicks();
    app.lastDrawTick = app.startTicks;
    app.nextDrawAllowed = app.startTicks;
    auto presenterOwned = std::make_unique<RecordingPresenter>();
    presenter = presenterOwned.get();
    app.messagePresenter = std::move(presenterOwned);
    app.saveFolderArg = saves.Path();
}

void AppFixture::ParseSwitches(Tavo::TavoAppBase& app, const std::vector<std::string>& switches)
{
    std::vector<std::string> args = {"yarv"};
    args.insert(args.end(), switches.begin(), switches.end());
    // Filled only once args is complete, since growing args could move the strings these pointers
    // refer to.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    app.argc = static_cast<int>(argv.size());
    app.argv = argv.data();
    app.ParseCommandLine();
    // The strings go with this call.
    app.argc = 0;
    app.argv = nullptr;
}

bool MakeRecordedGLInterface(Tavo::TavoAppBase& app)
{
    if (app.glInterface)
        return true;
    app.glInterface = std::make_unique<Tavo::GLInterface>(app.imageRegistry, nullptr, app.width, app.height);
    if (!app.glInterface->Init(GLRecorder::Loader))
    {
        // Dropped so that a later call tries again instead of returning true above.
        app.glInterface.reset();
        return false;
    }
    app.widgetManager->image = app.glInterface->GetScreenImage();
    app.refreshRate = app.glInterface->refreshRate;
    return true;
}

void AppFixture::WithoutVideo()
{
    // Override priority wins even over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
}

} // namespace TestSupport
