/*
 * Translates one SDL event at a time into zero or more DemoEvents appended to the caller's list.
 * It keeps no state between calls: whether the pointer is inside and where it last was come from
 * the context, which the caller has to keep up to date from one event to the next. Enter, motion
 * and button events share one mapping, so a move and the click after it agree on their
 * coordinates.
 */
#include "framework/app/platform_input.h"

#include <algorithm>

#include "framework/app/key_codes.h"
#include "framework/app/pointer_mapping.h"

namespace Tavo
{

namespace
{
DemoEvent Input(DemoKind kind, bool on = false, int value = 0)
{
    DemoEvent event;
    event.kind = static_cast<int>(kind);
    event.on = on;
    event.value = value;
    return event;
}

DemoEvent Pointer(bool move, int x, int y)
{
    DemoEvent event;
    event.shortForm = move;
    // Both forms carry the same kind number; shortForm alone tells a move from a position that is
    // applied even when unchanged.
    event.kind = static_cast<int>(DemoShortKind::kPointerStep);
    event.x = x;
    event.y = y;
    return event;
}
} // namespace

void MapPointerForDemo(const Rect& dest, const Rect& source, float windowX, float windowY, int& x, int& y)
{
    MapWindowToLogical(dest, source, windowX, windowY, x, y);
    // With an 800 wide logical area drawn 1440 wide from x 240, window x 150 maps to -90 * 800 /
    // 1440 = -50 and is kept as 0.
    x = std::clamp(x, 0, kDemoMaxCoordinate);
    y = std::clamp(y, 0, kDemoMaxCoordinate);
}

int ClickCodeFromSdl(uint8_t button, bool press, int clicks)
{
    // Only a count of exactly 2 is a double click: a third quick left press has count 3 and gives
    // 1 again. A release gives the single code even after a double press, so the left button goes
    // 2, then 1.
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

void TranslatePlatformEvent(const SDL_Event& event, const PlatformInputContext& context,
                            std::vector<DemoEvent>& input)
{
    auto map = [&context](float windowX, float windowY, int& x, int& y) {
        if (context.fitStream)
            MapPointerForDemo(context.pointerDest, context.pointerSource, windowX, windowY, x, y);
        else
            MapWindowToLogical(context.pointerDest, context.pointerSource, windowX, windowY, x, y);
    };
    switch (event.type)
    {
    case SDL_EVENT_WILL_ENTER_BACKGROUND:
    case SDL_EVENT_WINDOW_MINIMIZED:
        input.push_back(Input(DemoKind::kMinimised, true));
        break;
    case SDL_EVENT_DID_ENTER_FOREGROUND:
    case SDL_EVENT_WINDOW_RESTORED:
        input.push_back(Input(DemoKind::kMinimised, false));
        break;
    case SDL_EVENT_WINDOW_MOUSE_ENTER:
        if (!context.pointerInside)
        {
            // The pointer moves to where it entered, even when that is where it last was.
            int x = 0;
            int y = 0;
            map(context.enterX, context.enterY, x, y);
            input.push_back(Input(DemoKind::kPointerEnter));
            input.push_back(Pointer(false, x, y));
        }
        break;
    case SDL_EVENT_WINDOW_MOUSE_LEAVE:
        if (context.pointerInside)
            input.push_back(Input(DemoKind::kPointerLeave));
        break;
    case SDL_EVENT_WINDOW_FOCUS_GAINED:
    case SDL_EVENT_WINDOW_FOCUS_LOST:
        input.push_back(Input(DemoKind::kFocus, event.type == SDL_EVENT_WINDOW_FOCUS_GAINED));
        break;
    case SDL_EVENT_KEY_DOWN:
    {
        if (IsFullScreenToggle(event.key))
            break;
        // A key the framework does not know is still appended, with code 0.
        input.push_back(Input(DemoKind::kKeyDown, false, KeyCodeFromSdl(event.key.key)));
        int character = 0;
        // While text input is active the characters come as SDL_EVENT_TEXT_INPUT and KeyToChar
        // returns false, so no character is entered twice.
        if (KeyToChar(event.key, character))
            input.push_back(Input(DemoKind::kKeyChar, false, character & 0xFF));
        break;
    }
    case SDL_EVENT_KEY_UP:
        input.push_back(Input(DemoKind::kKeyUp, false, KeyCodeFromSdl(event.key.key)));
        break;
    case SDL_EVENT_TEXT_INPUT:
        if (event.text.text != nullptr && event.text.text[0] != '\0')
        {
            DemoEvent text = Input(DemoKind::kTextInput);
            text.text = event.text.text;
            input.push_back(std::move(text));
        }
        break;
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    {
        const bool motion = event.type == SDL_EVENT_MOUSE_MOTION;
        int x = 0;
        int y = 0;
        map(motion ? event.motion.x : event.button.x, motion ? event.motion.y : event.button.y, x, y);
        // The comparison is in logical pixels, so window movement too small to change the mapped
        // position adds nothing. A button event at a new position appends the move first, then the
        // button.
        if (x != context.lastX || y != context.lastY)
            input.push_back(Pointer(true, x, y));
        if (!motion)
        {
            const bool press = event.type == SDL_EVENT_MOUSE_BUTTON_DOWN;
            DemoEvent button;
            button.shortForm = true;
            button.kind = static_cast<int>(DemoShortKind::kButton);
            button.on = press;
            button.value = ClickCodeFromSdl(event.button.button, press, event.button.clicks);
            button.x = x;
            button.y = y;
            input.push_back(button);
        }
        // The flag is the state before this event, so motion or a click seen before any enter
        // event still reports the entry, here after the move and the button.
        if (!context.pointerInside)
            input.push_back(Input(DemoKind::kPointerEnter));
        break;
    }
    case SDL_EVENT_MOUSE_WHEEL:
    {
        const int amount = event.wheel.integer_y;
        input.push_back(Input(DemoKind::kWheel, false, context.fitStream ? ClampWheelForDemo(amount) : amount));
        break;
    }
    default:
        break;
    }
}

} // namespace Tavo
