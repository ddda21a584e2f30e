/*
 * Passes text input and clipboard requests to SDL and runs single steps of the main loop. The text
 * input calls do nothing while there is no window.
 */
#include <SDL3/SDL_clipboard.h>
#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_stdinc.h>

#include "framework/app/tavo_app_base.h"

namespace Tavo
{

void TavoAppBase::StartTextInput()
{
    if (window != nullptr)
        SDL_StartTextInput(window);
}

void TavoAppBase::StopTextInput()
{
    if (window != nullptr)
        SDL_StopTextInput(window);
}

void TavoAppBase::SetTextInputArea(const Rect& area, int cursorOffset)
{
    if (window == nullptr)
        return;
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_SetTextInputArea(window, &rect, cursorOffset);
}

std::string TavoAppBase::GetClipboardText()
{
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return {};
    // The caller owns the memory SDL returns, so the text is copied before it is freed.
    std::string result(text);
    SDL_free(text);
    return result;
}

void TavoAppBase::SetClipboardText(std::string_view text)
{
    // A string_view need not end in a zero byte, so a terminated copy is made for SDL.
    SDL_SetClipboardText(std::string(text).c_str());
}

bool TavoAppBase::RunMainLoopStep()
{
    return UpdateAppStep(nullptr);
}

} // namespace Tavo
