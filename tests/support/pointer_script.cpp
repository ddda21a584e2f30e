/*
 * Turns a list of scripted steps into calls on a widget manager, one step after another, so that a
 * test can state a pointer session as data.
 */
#include "tests/support/pointer_script.h"

#include "framework/widgets/widget_manager.h"

namespace TestSupport
{

void RunPointerScript(Tavo::WidgetManager& manager, const std::vector<PointerEvent>& events)
{
    for (const PointerEvent& ev : events)
    {
        // Letters are case-sensitive ('u' releases a button, 'U' runs an update), and an unknown
        // letter is passed over without an error.
        switch (ev.type)
        {
        case 'm': manager.MouseMove(ev.x, ev.y); break;
        case 'd': manager.MouseDown(ev.x, ev.y, ev.code); break;
        case 'u': manager.MouseUp(ev.x, ev.y, ev.code); break;
        case 'x': manager.MouseExit(); break;
        case 'l':
            // As the application does when its window becomes inactive.
            manager.LostFocus();
            manager.ReleaseHeldButtons();
            break;
        case 'w': manager.MouseWheel(ev.code); break;
        case 'U': manager.UpdateFrame(); break;
        }
    }
}

} // namespace TestSupport
