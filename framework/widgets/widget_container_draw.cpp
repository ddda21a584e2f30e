#include "framework/graphics/graphics.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_container.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

void WidgetContainer::DrawAll(ModalFlags& modalFlags, Graphics* g)
{
    WidgetManager* manager = widgetManager;
    // Overlays queued with a lower priority go beneath this widget.
    if (manager != nullptr && priority > manager->minDeferredOverlayPriority)
        manager->FlushDeferredOverlays(priority);

    ModalFlagsScope scope(modalFlags, flagsMod);

    if (clip && (modalFlags.GetFlags() & WIDGETFLAGS_CLIP))
        g->ClipRect(0, 0, width, height);

    if (children.empty())
    {
        if (modalFlags.GetFlags() & WIDGETFLAGS_DRAW)
            Draw(g);
    }
    else
    {
        if (modalFlags.GetFlags() & WIDGETFLAGS_DRAW)
        {
            // Draw's changes to colour, font, clip and the rest must not reach the children. A
            // local copy keeps them apart without a heap block per container and frame.
            const GraphicsState saved = *g;
            Draw(g);
            static_cast<GraphicsState&>(*g) = saved;
        }
        // Draw must not add, remove or reorder siblings: this loop has no walk protection.
        for (Widget* child : children)
        {
            if (!child->visible)
                continue;
            if (manager != nullptr && child == manager->baseModalWidget)
                modalFlags.aboveModal = true;
            Graphics childGraphics(*g);
            childGraphics.translateX += float(child->x);
            childGraphics.translateY += float(child->y);
            child->DrawAll(modalFlags, &childGraphics);
            child->dirty = false;
        }
    }
}

} // namespace Tavo
