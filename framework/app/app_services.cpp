#include "framework/app/app_services.h"

#include <SDL3/SDL_messagebox.h>
#include <SDL3/SDL_timer.h>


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

void SdlMessagePresenter::ShowError(SDL_Window* parent, const std::string& title, const std::string& text)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
}

} // namespace Tavo
