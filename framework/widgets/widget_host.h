#pragma once

#include <string>
#include <string_view>

#include "framework/graphics/rect.h"

namespace Tavo
{

class Widget;
class _Font;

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

    // The font controls draw with when none was set; null until the application has one. Not owned.
    virtual _Font* GetDefaultFont() const = 0;

    // Platform text input for the application's window.
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
    // area is in window pixels; cursorOffset is the caret's offset inside it.
    virtual void SetTextInputArea(const Rect& area, int cursorOffset) = 0;

    // Empty when the clipboard holds no text.
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;

    // Input comes from a recording; controls leave the real clipboard alone meanwhile.
    virtual bool IsPlayingDemo() const = 0;

    // Runs one step of the main loop for a control that waits inside it; false when every nested
    // loop is to unwind.
    virtual bool RunMainLoopStep() = 0;
    // Closes and deletes the dialog open under dialogId, but only when that is still dialog: a
    // waiting dialog may have been replaced under its id meanwhile.
    virtual void KillDialogIfOpen(int dialogId, const Widget* dialog) = 0;
};

} // namespace Tavo
