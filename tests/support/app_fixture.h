#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "tests/support/app_fakes.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace TestSupport
{

// The one fixture for tests of an application object. Attach gives an application a fake clock, a
// recording message presenter and a save folder of the test's own; the per-user folder root points
// into the test's own folder too. Every process-wide thing an application's Init changes (folders,
// generator, GL limits, SDL itself) is put back afterwards, so each test starts and ends with SDL
// shut down.
class AppFixture : public ::testing::Test
{
protected:
    AppFixture();
    void SetUp() override;
    void TearDown() override;

    // Call before Init; the application keeps the services for its lifetime.
    void Attach(Tavo::TavoAppBase& app);
    // Start-up then finds no video driver, as on a machine without a display.
    void WithoutVideo();
    // Runs the application's command line over switches, as main passes it with the program name.
    static void ParseSwitches(Tavo::TavoAppBase& app, const std::vector<std::string>& switches);

    ScopedAppFolders folders;
    ScopedRandomState random;
    ScopedGLGlobals glGlobals;
    TempFolder home;
    ScopedDataHome dataHome{home.Path()};
    TempFolder saves;
    // The services of the application attached last.
    FakeClock* clock = nullptr;
    RecordingPresenter* presenter = nullptr;
};

// What a MakeWindow of a test does instead of opening a window: the application's GL interface on
// recorded GL calls (a GLRecorder must be alive), its screen image as the widget manager's, and its
// refresh rate. False, with no interface, when its Init fails; nothing when it exists already.
bool MakeRecordedGLInterface(Tavo::TavoAppBase& app);

} // namespace TestSupport
