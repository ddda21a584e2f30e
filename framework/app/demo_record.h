#pragma once

#include <algorithm>
#include <cstdint>

#include <SDL3/SDL_events.h>

#include "framework/app/demo_stream.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

// What the recorder needs of the application besides the event itself.
struct DemoRecordContext
{
    uint32_t updateCount = 0;
    // The widget manager's pointer rectangles: dest is the logical area, source the drawn one.
    Rect pointerDest;
    Rect pointerSource;
    // The application's pointer-inside flag before the event is handled.
    bool pointerInside = false;
    // Where the pointer is when it enters the window, already logical and clamped; the platform's
    // enter event carries no position.
    int enterX = 0;
    int enterY = 0;
};

// The range the stream can hold; pointer positions are clamped into it before they are both
// recorded and dispatched, so a drag into a letterbox bar replays where it happened.
inline constexpr int kDemoMaxCoordinate = 4095;

// A wheel amount as the stream holds it, clamped likewise before it is recorded and dispatched.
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

// Appends what a polled platform event means for the replay, before the event is handled.
void RecordPlatformEvent(DemoStreamWriter& writer, const SDL_Event& event, const DemoRecordContext& context);

} // namespace Tavo
