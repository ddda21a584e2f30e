/*
 * Keeps the root's record of over, pressed, focus and modal widgets consistent while the tree, the
 * modality or the application's focus changes. Dropping the over or pressed widget clears the
 * member before the widget's handler runs, so a handler that calls back sees the new state.
 * AddBaseModal saves on modalStack what SetBaseModal then overwrites, and RemoveBaseModal replays
 * the entries from the top. BuildModalFlags turns the same state into the flags each update walk
 * starts with.
 */
#include "framework/widgets/widget_manager.h"

#include <algorithm>

#include "framework/widgets/widget.h"

namespace Tavo
{

WidgetManager::WidgetManager(WidgetHost* host) : app(host)
{
    widgetManager = this;
}

WidgetManager::~WidgetManager()
{
    // Widgets may outlive the manager; none may keep pointing to it.
    RemoveAllWidgets(false, false);
}

ModalFlags WidgetManager::BuildModalFlags() const
{
    ModalFlags flags;
    // With a modal widget the walk starts on underFlags and switches when it reaches that widget;
    // without one overFlags hold throughout.
    flags.aboveModal = baseModalWidget == nullptr;
    flags.overFlags = appHasFocus ? defaultFlags : ApplyFlagsMod(defaultFlags, lostFocusFlagsMod);
    // With the default flags 61 and a modifier removing mouse and focus (48), underFlags are 13:
    // update, draw and clip remain.
    flags.underFlags = ApplyFlagsMod(flags.overFlags, belowModalFlagsMod);
    return flags;
}

void WidgetManager::UpdateFrame()
{
    ModalFlags flags = BuildModalFlags();
    // Advanced before the walk, so code run by UpdateAll already sees this frame's number.
    ++updateCount;
    lastUpdateCount = updateCount;
    UpdateAll(flags);
}

void WidgetManager::UpdateFrameF(double frac)
{
    ModalFlags flags = BuildModalFlags();
    UpdateFAll(flags, frac);
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == focusWidget)
        return;
    if (focusWidget != nullptr)
        focusWidget->LostFocus();
    // A detached widget, or one of another manager, is treated like null and clears the focus.
    // While the application is inactive the new widget is only stored; GotFocus notifies it later.
    if (widget != nullptr && widget->widgetManager == this)
    {
        focusWidget = widget;
        if (appHasFocus)
            widget->GotFocus();
    }
    else
    {
        focusWidget = nullptr;
    }
}

void WidgetManager::DropOverWidget()
{
    Widget* widget = overWidget;
    if (widget == nullptr)
        return;
    // Cleared first, so a MouseLeave handler that gets back here finds nothing to drop and no
    // second leave is sent.
    overWidget = nullptr;
    widget->isOver = false;
    widget->MouseLeave();
    if (widget->doFinger)
        widget->ShowFinger(false);
}

void WidgetManager::SetOverWidget(Widget* widget)
{
    // The previous over widget must already be dropped, or it would keep isOver and miss its
    // MouseLeave.
    overWidget = widget;
    widget->isOver = true;
    widget->MouseEnter();
    if (widget->doFinger)
        widget->ShowFinger(true);
}

void WidgetManager::ReleaseButtons(Widget* widget, int buttons)
{
    // Positions are absolute so that a nested widget gets the point in its own coordinates.
    for (int bit : {BUTTONBIT_LEFT, BUTTONBIT_RIGHT, BUTTONBIT_MIDDLE})
    {
        if (!(buttons & bit))
            continue;
        // Read again for each button, since the previous release handler may have moved the
        // widget. A pointer at 120 over a widget at 100 gives a local x of 20.
        Point abs = widget->GetAbsPos();
        widget->isDown = false;
        widget->MouseUpDispatch(lastMouseX - abs.x, lastMouseY - abs.y, ButtonBitClickCode(bit));
    }
}

void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    if (overWidget == widget)
        DropOverWidget();
    if (pressedWidget == widget)
    {
        pressedWidget = nullptr;
        int buttons = downButtons;
        downButtons = 0;
        ReleaseButtons(widget, buttons);
    }
    if (focusWidget == widget)
    {
        focusWidget = nullptr;
        widget->LostFocus();
    }
    // The modalStack entry stays, so RemoveBaseModal can still unwind it.
    if (baseModalWidget == widget)
        baseModalWidget = nullptr;
}

void WidgetManager::ForgetRemovedWidgets(const std::vector<Widget*>& removed)
{
    if (removed.empty())
        return;
    // Nulled, not erased: FlushDeferredOverlays may be stepping through this vector by index, and
    // it skips null entries.
    for (DeferredOverlay& overlay : deferredOverlays)
        if (std::find(removed.begin(), removed.end(), overlay.widget) != removed.end())
            overlay.widget = nullptr;
    if (popupWidget != nullptr && popupWidget->AsWidget() != nullptr &&
        std::find(removed.begin(), removed.end(), popupWidget->AsWidget()) != removed.end())
        popupWidget = nullptr;
    if (std::find(removed.begin(), removed.end(), defaultTab) != removed.end())
        defaultTab = nullptr;
    ClearTabLinksTo(removed, this);
}

void WidgetManager::ClearTabLinksTo(const std::vector<Widget*>& removed, WidgetContainer* container)
{
    for (Widget* child : container->children)
    {
        if (std::find(removed.begin(), removed.end(), child->tabPrev) != removed.end())
            child->tabPrev = nullptr;
        if (std::find(removed.begin(), removed.end(), child->tabNext) != removed.end())
            child->tabNext = nullptr;
        ClearTabLinksTo(removed, child);
    }
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod)
{
    baseModalWidget = widget;
    belowModalFlagsMod = belowFlagsMod;

    // With no modal widget every widget of the tree counts as below it.
    auto liesBelow = [this, widget](const Widget* w) { return widget == nullptr || IsBelow(w, widget); };
    // Later hit tests would not end a hover, press or focus that already exists, so those the new
    // modifier forbids are ended here.
    const bool mouseRemoved = (belowFlagsMod.removeFlags & WIDGETFLAGS_ALLOW_MOUSE) != 0;
    const bool focusRemoved = (belowFlagsMod.removeFlags & WIDGETFLAGS_ALLOW_FOCUS) != 0;

    if (overWidget != nullptr && mouseRemoved && liesBelow(overWidget))
        DropOverWidget();
    if (pressedWidget != nullptr && mouseRemoved && liesBelow(pressedWidget))
    {
        Widget* pressed = pressedWidget;
        int buttons = downButtons;
        downButtons = 0;
        pressedWidget = nullptr;
        ReleaseButtons(pressed, buttons);
    }
    if (focusWidget != nullptr && focusRemoved && liesBelow(focusWidget))
    {
        Widget* focused = focusWidget;
        focusWidget = nullptr;
        focused->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    // Must precede SetBaseModal, which replaces the modal widget and modifier and may drop the
    // focus.
    modalStack.push_back(PreModalInfo{widget, baseModalWidget, focusWidget, belowModalFlagsMod});
    SetBaseModal(widget, defaultBelowModalFlagsMod);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    if (modalStack.empty() || modalStack.back().baseModalWidget != widget)
        return;
    // Entries whose previous modal widget left the tree (nulled by RemoveWidget) unwind with this one.
    while (!modalStack.empty())
    {
        PreModalInfo info = modalStack.back();
        const bool onlyEntry = modalStack.size() == 1;
        SetBaseModal(info.prevBaseModalWidget, info.prevBelowModalFlagsMod);
        // A focus that survived or was set meanwhile wins over the saved one.
        if (focusWidget == nullptr && info.prevFocusWidget != nullptr)
        {
            focusWidget = info.prevFocusWidget;
            focusWidget->GotFocus();
        }
        modalStack.pop_back();
        // If B was opened over A and A has left the tree, B's entry has a null previous widget but
        // is not the last, so A's entry unwinds too.
        if (info.prevBaseModalWidget != nullptr || onlyEntry)
            break;
    }
}

void WidgetManager::GotFocus()
{
    if (appHasFocus)
        return;
    // Set before the handler runs, so a SetFocus call made inside it notifies its new widget at
    // once.
    appHasFocus = true;
    if (focusWidget != nullptr)
        focusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!appHasFocus)
        return;
    actualDownButtons = 0;
    for (int key = 0; key < kKeyCount; ++key)
    {
        if (!keyDown[key])
            continue;
        keyDown[key] = false;
        // Matches KeyUp, which also withholds the Tab release while Control is held.
        if (key == kKeyTab && keyDown[kKeyControl])
            continue;
        if (focusWidget != nullptr)
            focusWidget->KeyUp(key);
    }
    // Changed after the key releases, so that their handlers still run as in an active
    // application. focusWidget is kept for GotFocus to notify again.
    appHasFocus = false;
    if (focusWidget != nullptr)
        focusWidget->LostFocus();
}

void WidgetManager::ReleaseHeldButtons()
{
    Widget* pressed = pressedWidget;
    int buttons = downButtons;
    downButtons = 0;
    pressedWidget = nullptr;
    // A press over empty screen sets downButtons without a pressed widget; then clearing the bits
    // is enough.
    if (pressed != nullptr)
        ReleaseButtons(pressed, buttons);
}

} // namespace Tavo
