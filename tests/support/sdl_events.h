#pragma once

#include <SDL3/SDL_events.h>

// Builders for SDL events to push into the queue in tests.
namespace TestSupport
{

SDL_Event MouseButtonEvent(SDL_EventType type, Uint8 button, float x, float y, Uint8 clicks = 1);
SDL_Event MouseMotionEvent(float x, float y);
SDL_Event MouseWheelEvent(int steps);
SDL_Event KeyEvent(SDL_EventType type, SDL_Keycode key, SDL_Keymod mod = SDL_KMOD_NONE, bool repeat = false);
SDL_Event TextInputEvent(const char* text);
SDL_Event WindowEvent(SDL_EventType type, SDL_WindowID windowId = 0);
SDL_Event QuitEvent();

} // namespace TestSupport
