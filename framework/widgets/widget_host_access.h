#pragma once

#include <memory>

namespace Tavo
{

class Widget;
class WidgetHost;
class _Font;

// The application a widget reaches through its manager; null while the widget is detached.
WidgetHost* HostOf(const Widget& widget);
// A copy of the application's default font for a control to own, or null when there is none.
std::unique_ptr<_Font> CopyDefaultFont(const Widget& widget);
// Chooses the cursor and shows it at once, when the widget is in a managed tree.
void ShowHostCursor(const Widget& widget, int cursorNumber);

} // namespace Tavo
