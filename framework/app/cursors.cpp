#include "framework/app/cursors.h"

namespace Tavo
{

namespace
{
constexpr SDL_SystemCursor kSystemCursors[CURSOR_COUNT] = {
    SDL_SYSTEM_CURSOR_DEFAULT,     // arrow
    SDL_SYSTEM_CURSOR_POINTER,     // hand
    SDL_SYSTEM_CURSOR_DEFAULT,     // drag
    SDL_SYSTEM_CURSOR_TEXT,        // text
    SDL_SYSTEM_CURSOR_NOT_ALLOWED, // not allowed
    SDL_SYSTEM_CURSOR_MOVE,        // move
    SDL_SYSTEM_CURSOR_NESW_RESIZE, // resize NE-SW
    SDL_SYSTEM_CURSOR_NS_RESIZE,   // resize N-S
    SDL_SYSTEM_CURSOR_NWSE_RESIZE, // resize NW-SE
    SDL_SYSTEM_CURSOR_EW_RESIZE,   // resize E-W
    SDL_SYSTEM_CURSOR_WAIT,        // wait
    SDL_SYSTEM_CURSOR_DEFAULT,     // hidden: never shown
    SDL_SYSTEM_CURSOR_DEFAULT,     // custom: no cursor images are registered
};
} // namespace

SDL_SystemCursor SystemCursorFor(int cursorNumber)
{
    if (cursorNumber < 0 || cursorNumber >= CURSOR_COUNT)
        return SDL_SYSTEM_CURSOR_DEFAULT;
    return kSystemCursors[cursorNumber];
}

} // namespace Tavo
