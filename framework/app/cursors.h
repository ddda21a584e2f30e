#pragma once

#include <SDL3/SDL_mouse.h>

namespace Tavo
{

enum CursorNumber
{
    CURSOR_ARROW = 0,
    CURSOR_HAND = 1,
    CURSOR_DRAG = 2,
    CURSOR_TEXT = 3,
    CURSOR_NOT_ALLOWED = 4,
    CURSOR_MOVE = 5,
    CURSOR_RESIZE_NESW = 6,
    CURSOR_RESIZE_NS = 7,
    CURSOR_RESIZE_NWSE = 8,
    CURSOR_RESIZE_EW = 9,
    CURSOR_WAIT = 10,
    CURSOR_HIDDEN = 11,
    CURSOR_CUSTOM = 12,
    CURSOR_COUNT = 13,
};

// The system cursor shown for a cursor number. CURSOR_HIDDEN has none (the pointer is hidden);
// it and numbers out of range give the default cursor here.
SDL_SystemCursor SystemCursorFor(int cursorNumber);

} // namespace Tavo
