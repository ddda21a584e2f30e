/*
 * Builds SDL events by value and leaves pushing them to the caller. Each one starts zeroed, so
 * fields that are not set, such as the timestamp, read as 0.
 */
#include "tests/support/sdl_events.h"

namespace TestSupport
{

SDL_Event MouseButtonEvent(SDL_EventType type, Uint8 button, float x, float y, Uint8 clicks)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    // Derived from the type so that the two agree; any type other than button down gives false.
    event.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotionEvent(float x, float y)
{
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_MOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event MouseWheelEvent(int steps)
{
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_WHEEL;
    // Fills the float and the whole-step field alike, so a handler may read either: 2 steps give
    // 2.0 and 2.
    event.wheel.y = static_cast<float>(steps);
    event.wheel.integer_y = steps;
    return event;
}

SDL_Event KeyEvent(SDL_EventType type, SDL_Keycode key, SDL_Keymod mod, bool repeat)
{
    SDL_Event event{};
    event.type = type;
    event.key.key = key;
    event.key.mod = mod;
    event.key.repeat = repeat;
    // Follows the type, also for a repeated key press, which is a key down event with repeat set.
    event.key.down = type == SDL_EVENT_KEY_DOWN;
    return event;
}

SDL_Event TextInputEvent(const char* text)
{
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    // The event keeps the pointer: pass text that outlives it (a literal).
    event.text.text = text;
    return event;
}

SDL_Event WindowEvent(SDL_EventType type, SDL_WindowID windowId)
{
    SDL_Event event{};
    event.type = type;
    event.window.windowID = windowId;
    return event;
}

SDL_Event QuitEvent()
{
    SDL_Event event{};
    event.type = SDL_EVENT_QUIT;
    return event;
}

} // namespace TestSupport
