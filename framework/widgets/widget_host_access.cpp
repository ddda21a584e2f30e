/*
 * Reaches the application through a widget's manager; the font and cursor helpers both go through
 * HostOf, so a detached widget, or a manager built without a host, ends in a null font or no
 * cursor change instead of a null dereference.
 */
#include "framework/widgets/widget_host_access.h"

#include "framework/graphics/font.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

WidgetHost* HostOf(const Widget& widget)
{
    return widget.widgetManager != nullptr ? widget.widgetManager->app : nullptr;
}

std::unique_ptr<_Font> CopyDefaultFont(const Widget& widget)
{
    WidgetHost* host = HostOf(widget);
    _Font* font = host != nullptr ? host->GetDefaultFont() : nullptr;
    return std::unique_ptr<_Font>(font != nullptr ? font->Duplicate() : nullptr);
}

void ShowHostCursor(const Widget& widget, int cursorNumber)
{
    WidgetHost* host = HostOf(widget);
    if (host == nullptr)
        return;
    host->SetCursor(cursorNumber);
    host->EnforceCursor();
}

} // namespace Tavo
