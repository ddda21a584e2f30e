#pragma once

#include <vector>

namespace Tavo
{
class WidgetManager;
}

namespace TestSupport
{

// One step of a scripted pointer session against a widget manager.
struct PointerEvent
{
    char type; // 'm' move, 'd' down, 'u' up, 'x' pointer leaves the window, 'l' app loses focus,
               // 'w' wheel (code = amount), 'U' one update frame
    int x = 0;
    int y = 0;
    int code = 0;
};

// Plays the steps in order, as the application forwards them.
void RunPointerScript(Tavo::WidgetManager& manager, const std::vector<PointerEvent>& events);

} // namespace TestSupport
