#pragma once

namespace Tavo
{

// What the widget toolkit needs of the application that owns the widget manager. The application
// implements it; tests record the calls.
class WidgetHost
{
public:
    virtual ~WidgetHost() = default;

    // Chooses the pointer cursor by number (0 normal, 1 hand); takes effect at EnforceCursor.
    virtual void SetCursor(int cursorNumber) = 0;
    // Shows the chosen cursor on the platform now.
    virtual void EnforceCursor() = 0;
};

} // namespace Tavo
