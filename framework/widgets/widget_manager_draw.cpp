#include "framework/graphics/graphics.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

bool WidgetManager::DrawScreen()
{
    ModalFlags flags = BuildModalFlags();

    // The back buffer is cleared after every swap, so a frame shows only what it draws: when
    // anything changed the whole tree is drawn, and with nothing dirty no frame is made at all.
    // The manager's own mark counts too: removing or hiding the only widget over empty screen
    // must still present a frame without it.
    int dirtyCount = dirty ? 1 : 0;
    for (Widget* child : children)
        if (child->dirty)
            ++dirtyCount;

    minDeferredOverlayPriority = kNoOverlayPriority;
    deferredOverlays.clear();

    Graphics screen(image);
    screen.observer = drawObserver;
    currentGraphics = &screen;

    const bool drawFrame = dirtyCount > 0;
    if (drawFrame)
    {
        // Cleared first: a mark made while the frame is drawn asks for the next one.
        dirty = false;
        for (Widget* child : children)
        {
            if (child == baseModalWidget)
                flags.aboveModal = true;
            if (child->visible)
            {
                Graphics childGraphics(screen);
                childGraphics.fastStretch = false;
                childGraphics.linearFilter = true;
                childGraphics.translateX += float(child->x - mouseDestRect.x);
                childGraphics.translateY += float(child->y - mouseDestRect.y);
                child->DrawAll(flags, &childGraphics);
            }
            child->dirty = false;
        }
    }

    FlushDeferredOverlays(kNoOverlayPriority);
    currentGraphics = nullptr;
    return drawFrame;
}

void WidgetManager::FlushDeferredOverlays(int maxPriority)
{
    // Overlays draw on the frame in progress only.
    if (currentGraphics == nullptr)
        return;
    while (true)
    {
        int next = kNoOverlayPriority;
        // Index loop: an overlay may queue further overlays while it draws.
        for (size_t i = 0; i < deferredOverlays.size(); ++i)
        {
            Widget* widget = deferredOverlays[i].widget;
            const int overlayPriority = deferredOverlays[i].priority;
            if (widget == nullptr)
                continue;
            if (overlayPriority == minDeferredOverlayPriority)
            {
                deferredOverlays[i].widget = nullptr;
                Graphics overlayGraphics(*currentGraphics);
                // Absolute position: a nested widget's overlay lands where the widget is.
                Point abs = widget->GetAbsPos();
                overlayGraphics.translateX += float(abs.x - mouseDestRect.x);
                overlayGraphics.translateY += float(abs.y - mouseDestRect.y);
                overlayGraphics.fastStretch = !overlayGraphics.destinationIsGL;
                overlayGraphics.linearFilter = overlayGraphics.destinationIsGL;
                widget->DrawOverlayPriority(&overlayGraphics, overlayPriority);
            }
            else if (overlayPriority < next)
            {
                next = overlayPriority;
            }
        }
        minDeferredOverlayPriority = next;
        if (next == kNoOverlayPriority)
        {
            deferredOverlays.clear();
            return;
        }
        if (next >= maxPriority)
            return;
    }
}

} // namespace Tavo
