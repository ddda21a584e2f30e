/*
 * Turns pointer and keyboard events into calls on single widgets. Pointer events settle the over
 * widget through SetMousePosition and its hit test, but while downButtons is not zero, moves go to
 * pressedWidget as drags. Keys, text and the wheel go to focusWidget, except the Ctrl+Tab
 * character, which goes to defaultTab. Handlers may change the tree, so targets are looked up
 * again after steps that can run them.
 */
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

int WidgetManager::RootFlags() const
{
    int flags = appHasFocus ? defaultFlags : ApplyFlagsMod(defaultFlags, lostFocusFlagsMod);
    // HitTest applies only the modifiers of the children it visits, so the root's own has to go in
    // here.
    return ApplyFlagsMod(flags, flagsMod);
}

// Top to bottom; a child's own children are searched before the child. passedModal is shared by
// the whole search, so everything met after the base modal widget (everything below it in the
// depth-first z-order) takes the below-modal modifier, whatever level it sits on.
Widget* WidgetManager::HitTest(const WidgetContainer* container, int atX, int atY, int flags, bool& passedModal,
                               int* localX, int* localY) const
{
    // Children are drawn first to last, so the last one lies on top and is asked first.
    for (auto it = container->children.rbegin(); it != container->children.rend(); ++it)
    {
        Widget* child = *it;
        int childFlags = ApplyFlagsMod(flags, child->flagsMod);
        if (passedModal)
            childFlags = ApplyFlagsMod(childFlags, belowModalFlagsMod);
        const bool isModal = child == baseModalWidget;

        // Without the mouse flag, or when not visible, a child takes its whole subtree out of the
        // search.
        if ((childFlags & WIDGETFLAGS_ALLOW_MOUSE) && child->visible)
        {
            const int childX = atX - child->x;
            const int childY = atY - child->y;
            // A separate copy tells a modal widget found inside this child from one passed
            // earlier.
            bool passedInside = passedModal;
            Widget* inner = HitTest(child, childX, childY, childFlags, passedInside, localX, localY);
            if (inner != nullptr)
                return inner;
            // The child comes before a modal widget inside it, so it lies below that widget.
            int ownFlags = childFlags;
            // With childFlags 61 and a modifier removing 48, ownFlags become 13, so the area of a
            // container around its modal child takes no mouse.
            if (passedInside && !passedModal)
                ownFlags = ApplyFlagsMod(ownFlags, belowModalFlagsMod);
            // mouseVisible bars only the child itself, as its children were searched above.
            // GetInsetRect is tested in the parent's coordinates, IsPointVisible in the child's
            // own.
            if ((ownFlags & WIDGETFLAGS_ALLOW_MOUSE) && child->mouseVisible &&
                child->GetInsetRect().Contains(atX, atY) && child->IsPointVisible(childX, childY))
            {
                if (localX != nullptr)
                    *localX = childX;
                if (localY != nullptr)
                    *localY = childY;
                return child;
            }
            passedModal = passedModal || passedInside;
        }
        else if (!passedModal && baseModalWidget != nullptr && child->IsBelow(baseModalWidget, nullptr))
        {
            // A skipped subtree that holds the modal widget still puts the rest below it.
            passedModal = true;
        }
        // Set only after the modal widget and its subtree were tested, so they keep their
        // unmodified flags.
        if (isModal)
            passedModal = true;
    }
    return nullptr;
}

Widget* WidgetManager::GetWidgetAt(int atX, int atY, int* localX, int* localY) const
{
    bool passedModal = false;
    int hitX = 0;
    int hitY = 0;
    Widget* hit = HitTest(this, atX, atY, RootFlags(), passedModal, &hitX, &hitY);
    // The search does not go on below a disabled hit.
    if (hit != nullptr && hit->disabled)
        hit = nullptr;
    // A miss or a disabled hit reports 0, 0 and overwrites what the caller had there.
    if (localX != nullptr)
        *localX = hit != nullptr ? hitX : 0;
    if (localY != nullptr)
        *localY = hit != nullptr ? hitY : 0;
    return hit;
}

void WidgetManager::SetMousePosition(int mouseX, int mouseY)
{
    // The old point tells a real move from RehupMouse, which repeats the stored one: an unchanged
    // over widget then gets no extra MouseMove.
    const int oldX = lastMouseX;
    const int oldY = lastMouseY;
    lastMouseX = mouseX;
    lastMouseY = mouseY;

    int localX = 0;
    int localY = 0;
    Widget* widget = GetWidgetAt(mouseX, mouseY, &localX, &localY);
    if (widget != overWidget)
    {
        DropOverWidget();
        if (widget != nullptr)
        {
            SetOverWidget(widget);
            widget->MouseMove(localX, localY);
        }
    }
    else if (widget != nullptr && (oldX != mouseX || oldY != mouseY))
    {
        widget->MouseMove(localX, localY);
    }
}

void WidgetManager::RehupMouse()
{
    if (pressedWidget != nullptr)
    {
        // During a press this can only take the over state away; MouseMove gives it back when the
        // pointer is on the pressed widget.
        if (overWidget != nullptr && GetWidgetAt(lastMouseX, lastMouseY) != pressedWidget)
            DropOverWidget();
        return;
    }
    // After MouseExit the stored point no longer says where the pointer is.
    if (mouseIn)
        SetMousePosition(lastMouseX, lastMouseY);
}

bool WidgetManager::MouseMove(int mouseX, int mouseY)
{
    mouseIn = true;
    if (downButtons == 0)
    {
        SetMousePosition(mouseX, mouseY);
        return true;
    }

    lastMouseX = mouseX;
    lastMouseY = mouseY;
    if (overWidget != nullptr && overWidget != pressedWidget)
        DropOverWidget();
    // Null when the press began over empty screen; until the release, moves then enter no widget.
    if (pressedWidget != nullptr)
    {
        Widget* pressed = pressedWidget;
        Point abs = pressed->GetAbsPos();
        pressed->MouseDrag(mouseX - abs.x, mouseY - abs.y);
        // MouseDrag may have released or removed the widget.
        if (pressedWidget == pressed)
        {
            // Only the pressed widget can be the over widget during a drag; others get no
            // MouseEnter until the buttons are up.
            if (GetWidgetAt(mouseX, mouseY) == pressed)
            {
                if (overWidget == nullptr)
                    SetOverWidget(pressed);
            }
            else
            {
                DropOverWidget();
            }
        }
    }
    return true;
}

bool WidgetManager::MouseDown(int mouseX, int mouseY, int clickCode)
{
    const int bit = ClickCodeButtonBit(clickCode);
    actualDownButtons |= bit;
    SetMousePosition(mouseX, mouseY);

    if (popupWidget != nullptr && !popupWidget->GetRect().Contains(mouseX, mouseY))
    {
        WidgetContainer* popup = popupWidget;
        // A press outside the pop-up closes it but is not consumed: it goes on to the widget found
        // below.
        popupWidget = nullptr;
        if (Widget* popupAsWidget = popup->AsWidget())
            RemoveWidget(popupAsWidget);
    }

    int localX = 0;
    int localY = 0;
    // Searched only now, because the enter and leave handlers or the removed pop-up may have
    // changed what lies under the point.
    Widget* target = GetWidgetAt(mouseX, mouseY, &localX, &localY);
    if (pressedWidget != nullptr && pressedWidget != target)
    {
        // Another button is held: the press goes to the widget that holds it.
        target = pressedWidget;
        Point abs = target->GetAbsPos();
        localX = mouseX - abs.x;
        localY = mouseY - abs.y;
    }

    lastDownButtonId = clickCode < 0 ? DOWNBUTTON_RIGHT : (clickCode == CLICKCODE_MIDDLE ? DOWNBUTTON_MIDDLE : DOWNBUTTON_LEFT);
    downButtons |= bit;
    // Stored before the focus change and the press handler, so that DisableWidget, if called from
    // one of them, finds the press and releases it.
    pressedWidget = target;

    if (target != nullptr)
    {
        if (target->WantsFocus())
            SetFocus(target);
        target->isDown = true;
        target->MouseDownDispatch(localX, localY, clickCode);
    }
    return true;
}

bool WidgetManager::MouseUp(int mouseX, int mouseY, int clickCode)
{
    const int bit = ClickCodeButtonBit(clickCode);
    actualDownButtons &= ~bit;

    // A button already released through ReleaseHeldButtons is no longer in downButtons, so its
    // late release is not sent twice.
    if (pressedWidget != nullptr && (downButtons & bit))
    {
        Widget* pressed = pressedWidget;
        downButtons &= ~bit;
        // With left and right held, releasing left keeps the widget pressed until right goes up
        // too.
        if (downButtons == 0)
            pressedWidget = nullptr;
        pressed->isDown = false;
        Point abs = pressed->GetAbsPos();
        pressed->MouseUpDispatch(mouseX - abs.x, mouseY - abs.y, clickCode);
    }
    else
    {
        downButtons &= ~bit;
    }

    // Comes after the release, so the over widget is chosen from the tree as the handler left it.
    SetMousePosition(mouseX, mouseY);
    return true;
}

bool WidgetManager::MouseExit()
{
    // A press survives the exit: pressedWidget and downButtons stay as they are.
    mouseIn = false;
    DropOverWidget();
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    if (focusWidget != nullptr)
        focusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyDown(int key)
{
    // Keys outside the table are not recorded but still reach the focus widget.
    if (key >= 0 && key < kKeyCount)
        keyDown[key] = true;
    if (focusWidget != nullptr)
        focusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    if (key >= 0 && key < kKeyCount)
    {
        keyDown[key] = false;
        if (key == kKeyTab && keyDown[kKeyControl])
            return true;
    }
    if (focusWidget != nullptr)
        focusWidget->KeyUp(key);
    return true;
}

void WidgetManager::KeyChar(char c)
{
    // With Control held and no defaultTab, the tab is dropped and does not fall back to the focus
    // widget.
    Widget* target = (c == '\t' && keyDown[kKeyControl]) ? defaultTab : focusWidget;
    if (target != nullptr)
        target->KeyChar(c);
}

void WidgetManager::TextInput(std::string_view text)
{
    if (focusWidget != nullptr)
        focusWidget->TextInput(text);
}

void WidgetManager::DeferOverlay(Widget* widget, int overlayPriority)
{
    if (widget == nullptr)
        return;
    deferredOverlays.push_back(DeferredOverlay{widget, overlayPriority});
    // DrawAll compares against this minimum to decide when to flush. With 5 and 3 queued it is 3;
    // a widget of priority 4 then has 3 drawn beneath it, and the minimum becomes 5.
    if (overlayPriority < minDeferredOverlayPriority)
        minDeferredOverlayPriority = overlayPriority;
}

} // namespace Tavo
