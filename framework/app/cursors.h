#pragma once

#include <SDL3/SDL_mouse.h>

#include "framework/widgets/widget_host.h"

namespace Tavo
{

// The system cursor shown for a cursor number. CURSOR_HIDDEN has none (the pointer is hidden);
// it and numbers out of range give the default cursor here.
SDL_SystemCursor SystemCursorFor(int cursorNumber);

} // namespace Tavo
