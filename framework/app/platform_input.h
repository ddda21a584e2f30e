#pragma once

#include <algorithm>
#include <vector>

#include <SDL3/SDL_events.h>

#include "framework/app/demo_stream.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

// What the translation needs of the application besides the event itself: the state before the
// event is handled.
struct PlatformInputContext
{
    // The widget manager's pointer rectangles: dest is the logical area, source the drawn one.
    Rect pointerDest;
    Rect pointerSource;
    // The application's pointer-inside flag.
    bool pointerInside = false;
    // The logical pointer position last applied.
    int lastX = 0;
    int lastY = 0;
    // While recording: pointer positions and wheel amounts are kept within what the stream holds, so
    // the run sees what its replay will.
    bool fitStream = false;
    // Where the pointer is when it enters the window, in window units; the platform's enter event
    // carries no position.
    float enterX = 0.0f;
    float enterY = 0.0f;
};

// The range the stream can hold; pointer positions are clamped into it before they are both
// recorded and dispatched, so a drag into a letterbox bar replays where it happened.
inline constexpr int kDemoMaxCoordinate = 4095;

// A wheel amount as the stream holds it.
inline int ClampWheelForDemo(int amount)
{
    return std::clamp(amount, -128, 127);
}

// A window position as the logical position that is recorded and dispatched.
void MapPointerForDemo(const Rect& dest, const Rect& source, float windowX, float windowY, int& x, int& y);

// The click code of a platform button: 1 left, -1 right, 3 any other; a press with a click count of
// 2 gives 2 for the left button and -2 for any other.
int ClickCodeFromSdl(uint8_t button, bool press, int clicks);

// Alt with Return or keypad Enter, not repeated: the platform layer toggles full screen for it.
bool IsFullScreenToggle(const SDL_KeyboardEvent& key);

// Appends the input a platform event carries, in the form a recording keeps it, to input. Live
// play applies exactly these events and a recording stores exactly these, so a replay cannot take
// another path than the run. Pointer events carry the logical position after the event: a short
// kind 0 is a move (left out when the position did not change), a long kind 0 a position applied
// even when unchanged. Events that are not input (quit, close, resize, the full-screen toggle)
// append nothing.
void TranslatePlatformEvent(const SDL_Event& event, const PlatformInputContext& context,
                            std::vector<DemoEvent>& input);

} // namespace Tavo
