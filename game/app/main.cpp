#define SDL_MAIN_HANDLED
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_main.h>

#include "framework/resources/resource_manager.h"
#include "game/app/yarv_app.h"
#include "game/app/yarv_main.h"
#include "game/data/resource_globals.h"
#include "game/data/text_styles.h"

namespace
{
int YarvMain(int argc, char* argv[])
{
    gTextFormatTable = gYarvTextStyles;
    gTextFormatCount = kYarvTextStyleCount;
    // Every group the application loads copies its resources into the globals through the hook.
    Tavo::gResourceGroupHook = AssignResourceGlobals;
    auto* app = new YarvApp();
    app->argc = argc;
    app->argv = argv;
    const int exitCode = RunYarvApp(*app);
    delete app;
    gYarvApp = nullptr;
    SDL_Quit();
    return exitCode;
}
} // namespace

int main(int argc, char* argv[])
{
    // SDL builds the UTF-8 command line itself where the platform needs it; elsewhere it passes ours.
    return SDL_RunApp(argc, argv, YarvMain, nullptr);
}
