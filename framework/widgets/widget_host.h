#pragma once

namespace Tavo
{

// The cursor numbers the application shows through SetCursor.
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

// What the widget toolkit needs of the application that owns the widget manager. The application
// implements it; tests record the calls.
class WidgetHost
{
public:
    virtual ~WidgetHost() = default;

    // Chooses the pointer cursor by CursorNumber; takes effect at EnforceCursor.
    virtual void SetCursor(int cursorNumber) = 0;
    // Shows the chosen cursor on the platform now.
    virtual void EnforceCursor() = 0;
};

} // namespace Tavo
