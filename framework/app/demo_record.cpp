/*
 * Turns SDL events into entries of the demo stream. RecordPlatformEvent picks the writer calls for
 * an event, after the helpers have reduced its platform values to what the stream can hold. It
 * relies on the state from before the event is handled, so it has to run ahead of the live
 * handler.
 */
#include "framework/app/demo_record.h"

#include <algorithm>

#include "framework/app/key_codes.h"
#include "framework/app/pointer_mapping.h"

namespace Tavo
{

// The writer keeps only the low 12 bits of a coordinate, so without the clamp a drag to x = -5
// would be stored as 4091, at the far side.
void MapPointerForDemo(const Rect& dest, const Rect& source, float windowX, float windowY, int& x, int& y)
{
    MapWindowToLogical(dest, source, windowX, windowY, x, y);
    x = std::clamp(x, 0, kDemoMaxCoordinate);
    y = std::clamp(y, 0, kDemoMaxCoordinate);
}

// The results lie in -2..3 and so fit the writer's signed three-bit field. A release after a
// double click gets the plain code, and so does a third quick press, whose click count is 3.
int ClickCodeFromSdl(uint8_t button, bool press, int clicks)
{
    if (press && clicks == 2)
        return button == SDL_BUTTON_LEFT ? 2 : -2;
    if (button == SDL_BUTTON_LEFT)
        return 1;
    if (button == SDL_BUTTON_RIGHT)
        return -1;
    return 3;
}

bool IsFullScreenToggle(const SDL_KeyboardEvent& key)
{
    const bool enter = key.key == SDLK_RETURN || key.key == SDLK_KP_ENTER;
    return enter && !key.repeat && (key.mod & SDL_KMOD_ALT) != 0;
}

void RecordPlatformEvent(DemoStreamWriter& writer, const SDL_Event& event, const DemoRecordContext& context)
{
    const uint32_t now = context.updateCount;
    switch (event.type)
    {
    case SDL_EVENT_WILL_ENTER_BACKGROUND:
    case SDL_EVENT_WINDOW_MINIMIZED:
        writer.Minimised(now, true);
        break;
    case SDL_EVENT_DID_ENTER_FOREGROUND:
    case SDL_EVENT_WINDOW_RESTORED:
        writer.Minimised(now, false);
        break;
    case SDL_EVENT_WINDOW_MOUSE_ENTER:
        if (!context.pointerInside)
        {
            // The live handler moves the pointer to where it entered; the absolute position that
            // follows makes the replay do the same.
            writer.Event(now, DemoKind::kPointerEnter);
            writer.PointerPosition(now, context.enterX, context.enterY);
        }
        break;
    case SDL_EVENT_WINDOW_MOUSE_LEAVE:
        if (context.pointerInside)
            writer.Event(now, DemoKind::kPointerLeave);
        break;
    case SDL_EVENT_WINDOW_FOCUS_GAINED:
        writer.Focus(now, true);
        break;
    case SDL_EVENT_WINDOW_FOCUS_LOST:
        writer.Focus(now, false);
        break;
    case SDL_EVENT_KEY_DOWN:
    {
        // Only the press that toggles is left out; its release and auto-repeated presses are
        // recorded like other keys.
        if (IsFullScreenToggle(event.key))
            break;
        writer.KeyDown(now, KeyCodeFromSdl(event.key.key));
        int character = 0;
        if (KeyToChar(event.key, character))
            writer.KeyChar(now, character);
        break;
    }
    case SDL_EVENT_KEY_UP:
        writer.KeyUp(now, KeyCodeFromSdl(event.key.key));
        break;
    case SDL_EVENT_TEXT_INPUT:
        if (event.text.text != nullptr && event.text.text[0] != '\0')
            writer.TextInput(now, event.text.text);
        break;
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    {
        const bool motion = event.type == SDL_EVENT_MOUSE_MOTION;
        int x = 0;
        int y = 0;
        MapPointerForDemo(context.pointerDest, context.pointerSource, motion ? event.motion.x : event.button.x,
                          motion ? event.motion.y : event.button.y, x, y);
        // The move goes first because a button entry carries no coordinates: on replay it gets the
        // last position read.
        writer.PointerMoved(now, x, y);
        if (!motion)
        {
            const bool press = event.type == SDL_EVENT_MOUSE_BUTTON_DOWN;
            writer.Button(now, press, ClickCodeFromSdl(event.button.button, press, event.button.clicks));
        }
        // Motion or a button can arrive while the pointer still counts as outside, and then
        // implies an enter.
        if (!context.pointerInside)
            writer.Event(now, DemoKind::kPointerEnter);
        break;
    }
    case SDL_EVENT_MOUSE_WHEEL:
        writer.Wheel(now, event.wheel.integer_y);
        break;
    default:
        break;
    }
}

} // namespace Tavo
