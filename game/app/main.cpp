#define SDL_MAIN_HANDLED
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_main.h>

#include "game/app/yarv_app.h"
#include "game/app/yarv_main.h"

namespace
{
int YarvMain(int argc, char* argv[])
{
    SetUpYarvProcess();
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
