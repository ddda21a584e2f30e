/*
 * Gives interactive tree nodes their default behaviour: changes of state, place and size that also
 * mark areas for redraw and make the manager look at the pointer again, plus input handlers for
 * subclasses to override. Presses and releases arrive as a click code in the Dispatch methods,
 * which decode it into button and count for MouseDown and MouseUp. Steps that need the manager are
 * skipped while the widget is not attached to one.
 */
#include "framework/widgets/widget.h"

#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_host_access.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

Widget::Widget() = default;

Widget::~Widget()
{
    // Runs while this is still a Widget, so the manager may call the widget handlers on it.
    if (parent != nullptr)
        parent->RemoveWidget(this);
}

void Widget::OrderInManagerChanged() {}

void Widget::SetVisible(bool isVisible)
{
    if (visible == isVisible)
        return;
    visible = isVisible;
    // An opaque widget that appears needs only itself and what lies above it drawn; one that
    // disappears uncovers what lies beneath, so that has to be marked too.
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (widgetManager != nullptr)
        widgetManager->RehupMouse();
}

void Widget::SetDisabled(bool isDisabled)
{
    if (disabled == isDisabled)
        return;
    disabled = isDisabled;
    if (disabled)
    {
        if (widgetManager != nullptr)
            widgetManager->DisableWidget(this);
        MarkDirty();
        return;
    }
    MarkDirty();
    if (widgetManager == nullptr)
        return;
    // The pointer is in screen coordinates, so a nested widget is tested at its absolute place.
    Point abs = GetAbsPos();
    Rect screenRect{abs.x, abs.y, width, height};
    // The last position is handed to the manager again, since a pointer at rest sends no new one.
    if (screenRect.Contains(widgetManager->lastMouseX, widgetManager->lastMouseY))
        widgetManager->SetMousePosition(widgetManager->lastMouseX, widgetManager->lastMouseY);
}

void Widget::ShowFinger(bool on)
{
    ShowHostCursor(*this, on ? CURSOR_HAND : CURSOR_ARROW);
}

void Widget::ResizeRect(const Rect& rect)
{
    Resize(rect.x, rect.y, rect.width, rect.height);
}

void Widget::Resize(int newX, int newY, int newWidth, int newHeight)
{
    if (x == newX && y == newY && width == newWidth && height == newHeight)
        return;
    // Has to run before the fields change, because the area to redraw is read from the current
    // rectangle.
    MarkDirtyFull();
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    MarkDirty();
    if (widgetManager != nullptr)
        widgetManager->RehupMouse();
}

void Widget::Move(int newX, int newY)
{
    Resize(newX, newY, width, height);
}

bool Widget::WantsFocus() const
{
    return wantsFocus;
}

void Widget::DrawOverlayPriority(Graphics* g, int overlayPriority)
{
    DrawOverlay(g, overlayPriority);
}

void Widget::DrawOverlay(Graphics*, int) {}

void Widget::GotFocus()
{
    hasFocus = true;
}

void Widget::LostFocus()
{
    hasFocus = false;
}

void Widget::KeyChar(char) {}

void Widget::TextInput(std::string_view text)
{
    // In UTF-8 an é is the two bytes 0xC3 0xA9, both out of range, so "né" reaches KeyChar as just
    // n.
    for (char c : text)
    {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7F)
            KeyChar(c);
    }
}

void Widget::KeyDown(int key)
{
    if (key != kKeyTab || widgetManager == nullptr)
        return;
    // A null link leaves the focus where it is.
    Widget* target = widgetManager->IsKeyDown(kKeyShift) ? tabPrev : tabNext;
    if (target != nullptr)
        widgetManager->SetFocus(target);
}

void Widget::KeyUp(int) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int, int) {}
void Widget::MouseDown(int, int, int, int) {}

namespace
{

struct ButtonAndCount
{
    int button;
    int count;
};

ButtonAndCount DecodeClickCode(int clickCode)
{
    // Has to come first, because the sign test below accepts any number and would read this code
    // as a click count. Otherwise 2 is a left double click and -1 a single right click.
    if (clickCode == CLICKCODE_MIDDLE)
        return {MOUSEBUTTON_MIDDLE, 1};
    if (clickCode >= 0)
        return {MOUSEBUTTON_LEFT, clickCode};
    return {MOUSEBUTTON_RIGHT, -clickCode};
}

} // namespace

void Widget::MouseDownDispatch(int mouseX, int mouseY, int clickCode)
{
    ButtonAndCount decoded = DecodeClickCode(clickCode);
    MouseDown(mouseX, mouseY, decoded.button, decoded.count);
}

void Widget::MouseUp(int, int, int, int) {}

void Widget::MouseUpDispatch(int mouseX, int mouseY, int clickCode)
{
    // Both handlers run on a release: first the one that takes the raw code, then the one that
    // takes button and count.
    MouseUpCode(mouseX, mouseY, clickCode);
    ButtonAndCount decoded = DecodeClickCode(clickCode);
    MouseUp(mouseX, mouseY, decoded.button, decoded.count);
}

void Widget::MouseUpCode(int, int, int) {}
void Widget::MouseDrag(int, int) {}
void Widget::MouseWheel(int) {}

bool Widget::IsPointVisible(int, int) const
{
    return true;
}

bool Widget::Contains(int px, int py) const
{
    // The right and bottom edges lie outside: x 10 and width 20 take in 10 to 29.
    return px >= x && px < x + width && py >= y && py < y + height;
}

Rect Widget::GetInsetRect() const
{
    return Rect{x + insets.left, y + insets.top, width - insets.left - insets.right,
                height - insets.top - insets.bottom};
}

void Widget::GetClickAreas(std::vector<ClickArea>&) const {}

} // namespace Tavo
