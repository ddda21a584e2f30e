#include "tests/support/app_fixture.h"

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>

#include "tests/support/gl_driver_pin.h"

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
    SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
    SDL_Quit();
}

void AppFixture::Attach(Tavo::TavoAppBase& app)
{
    auto clockOwned = std::make_unique<FakeClock>(1000);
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

void AppFixture::WithoutVideo()
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
}

} // namespace TestSupport
