#include "framework/app/app_services.h"

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_messagebox.h>
#include <SDL3/SDL_timer.h>

#include "framework/app/error_window.h"

namespace Tavo
{

uint32_t SdlClock::GetTicks()
{
    return static_cast<uint32_t>(SDL_GetTicks());
}

void SdlClock::DelayNS(uint64_t nanoseconds)
{
    SDL_DelayNS(nanoseconds);
}

namespace
{
// Without the video subsystem SDL opens and closes a display connection of its own for the box: it
// leaks when no display is there, and a box shown that way (a broken properties file at start-up)
// sometimes left the window's video start-up failing afterwards. So the video subsystem comes up
// first and stays up for the window to use; without it there is no box to show, and the text has
// been logged.
bool StartVideoForABox()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    SDL_SetHint(SDL_HINT_APP_ID, kAppId);
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}
} // namespace

void SdlMessagePresenter::ShowError(SDL_Window* parent, const std::string& title, const std::string& text)
{
    if (!StartVideoForABox())
        return;
    if (ShowErrorWindow(title, text, parent) == ErrorWindowEnd::kNotShown)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
}

} // namespace Tavo
