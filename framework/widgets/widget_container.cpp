/*
 * Keeps the widget tree consistent while widget code runs inside it: adding, removing, reordering,
 * dirty marking and update walks all work on the same sorted child list. Additions and moves go
 * through InsertByPriority, removals and moves through UnlinkChild, which steps a running update
 * walk off the node it erases. Dirty marks climb to the root, where they also spread to
 * overlapping siblings. A widget being removed is first detached from the manager with its
 * subtree, then unlinked, and last the manager is told to forget the whole group.
 */
#include "framework/widgets/widget_container.h"

#include <iterator>
#include <vector>

#include "framework/util/log.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

WidgetContainer::WidgetContainer() : updateIterator(children.end()) {}

WidgetContainer::~WidgetContainer()
{
    // Children outlive their container in some tear-down orders; they must not keep a link to it.
    for (Widget* child : children)
        child->parent = nullptr;
}

Rect WidgetContainer::GetRect() const
{
    return Rect{x, y, width, height};
}

bool WidgetContainer::Intersects(const WidgetContainer* other) const
{
    Rect a = GetRect();
    Rect b = other->GetRect();
    // Rectangles that only touch do not count, as when one ends at 10 and the other starts at 10.
    // The size tests are needed because an empty rectangle inside the other would pass the edge
    // tests.
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom() && a.width > 0 &&
           a.height > 0 && b.width > 0 && b.height > 0;
}

WidgetContainer::WidgetList::iterator WidgetContainer::FindChild(const Widget* widget)
{
    for (auto it = children.begin(); it != children.end(); ++it)
        if (*it == widget)
            return it;
    return children.end();
}

void WidgetContainer::UnlinkChild(WidgetList::iterator it)
{
    // Erasing a list node invalidates only iterators to that node, so moving this one on is
    // enough. The flag tells UpdateChildren that the step forward is already done.
    if (it == updateIterator)
    {
        ++updateIterator;
        updateIteratorModified = true;
    }
    children.erase(it);
}

void WidgetContainer::InsertByPriority(WidgetList::iterator hint, Widget* widget)
{
    // The hint decides only among widgets of equal zOrder. With zOrders 0, 0, 5, a new 0 lands
    // after both zeros when the hint is the end and before them when it is the beginning; a new 7
    // goes last from either.
    const int z = widget->zOrder;
    auto it = hint;
    while (it != children.end() && (*it)->zOrder < z)
        ++it;
    if (it != children.end() && (it == children.begin() || (*it)->zOrder == z))
    {
        children.insert(it, widget);
        return;
    }
    while (it != children.begin())
    {
        auto before = std::prev(it);
        if ((*before)->zOrder <= z)
        {
            children.insert(it, widget);
            return;
        }
        it = before;
    }
    // Reached with an empty list, or when all the widgets in it have a higher zOrder.
    children.insert(children.begin(), widget);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (widget == nullptr || FindChild(widget) != children.end())
        return;
    // A widget inside its own subtree would send every walk round in a circle.
    for (const WidgetContainer* node = this; node != nullptr; node = node->parent)
    {
        if (node == widget)
        {
            LogFormatted("AddWidget refused: the widget would become its own descendant");
            return;
        }
    }
    // A widget in two child lists would be left dangling in one of them when it is deleted.
    if (widget->parent != nullptr)
        widget->parent->RemoveWidget(widget);

    InsertByPriority(children.end(), widget);
    widget->widgetManager = widgetManager;
    widget->parent = this;
    if (widgetManager != nullptr)
    {
        // The widget's own pointer is already set; this call hands the manager down to its
        // subtree, so a tree built beforehand is attached in one go.
        widget->AddedToManager(widgetManager);
        widget->MarkDirtyFull();
        widgetManager->RehupMouse();
    }
    MarkDirty();
}

namespace
{

// Children before parents, siblings in list order, then the widget itself.
void DetachFromManager(Widget* widget, WidgetManager* manager, std::vector<Widget*>& detached)
{
    // A copy, because RemovedFromManager overrides reached in the loop may change the child list.
    // The test in the loop skips a child that was moved or detached meanwhile.
    std::vector<Widget*> snapshot(widget->children.begin(), widget->children.end());
    for (Widget* child : snapshot)
        if (child->parent == widget && child->widgetManager == manager)
            DetachFromManager(child, manager, detached);

    manager->DisableWidget(widget);
    for (PreModalInfo& info : manager->modalStack)
    {
        if (info.prevBaseModalWidget == widget)
            info.prevBaseModalWidget = nullptr;
        if (info.prevFocusWidget == widget)
            info.prevFocusWidget = nullptr;
    }
    widget->RemovedFromManager(manager);
    // Climbs through the parents to the root, which has to find its child in the list to mark the
    // siblings it overlaps, so this must run before RemoveWidget unlinks the widget.
    widget->MarkDirtyFullChild(widget);
    widget->widgetManager = nullptr;
    detached.push_back(widget);
}

} // namespace

void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (widget == nullptr || FindChild(widget) == children.end())
        return;

    std::vector<Widget*> detached;
    WidgetManager* manager = widget->widgetManager;
    if (manager != nullptr)
        DetachFromManager(widget, manager, detached);

    // The detach calls reach widget code, which may already have taken the widget out.
    auto it = FindChild(widget);
    if (it == children.end())
        return;
    widget->parent = nullptr;
    UnlinkChild(it);

    if (manager != nullptr)
        manager->ForgetRemovedWidgets(detached);
}

bool WidgetContainer::HasWidget(const Widget* widget) const
{
    for (const Widget* child : children)
        if (child == widget)
            return true;
    return false;
}

void WidgetContainer::DisableWidget(Widget*) {}

void WidgetContainer::RemoveAllWidgets(bool deleteThem, bool recursive)
{
    while (!children.empty())
    {
        Widget* child = children.front();
        RemoveWidget(child);
        // A child whose removal callbacks refused to leave would loop forever.
        if (!children.empty() && children.front() == child)
            UnlinkChild(children.begin());
        // Has to come before the delete, after which the child's list is gone. With deleteThem but
        // not recursive, grandchildren stay alive and only lose their parent link.
        if (recursive)
            child->RemoveAllWidgets(deleteThem, recursive);
        if (deleteThem)
            delete child;
    }
}

void WidgetContainer::SetFocus(Widget*) {}

bool WidgetContainer::IsBelowWalk(const Widget* a, const Widget* b, bool& found) const
{
    // found tells a false that means b came first from one that means neither was met here. A
    // parent is met before its descendants and so counts as below them; if a and b are the same
    // widget in this subtree, the answer is true.
    for (const Widget* child : children)
    {
        if (child == a)
        {
            found = true;
            return true;
        }
        if (child == b)
        {
            found = true;
            return false;
        }
        bool result = child->IsBelowWalk(a, b, found);
        if (found)
            return result;
    }
    return false;
}

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const
{
    bool found = false;
    return IsBelowWalk(a, b, found);
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : children)
    {
        // Set first, so that the child's own MarkDirty stops at once in MarkDirtyChild instead of
        // climbing to the root again.
        child->dirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::Reorder(Widget* widget, Widget* ref, ReorderHint hint)
{
    auto it = FindChild(widget);
    if (it == children.end())
        return;
    UnlinkChild(it);

    // The end also serves when ref is not a child, or is the widget just unlinked; the widget then
    // goes on top of its zOrder group.
    WidgetList::iterator position = children.end();
    switch (hint)
    {
    case ReorderHint::Front:
        break;
    case ReorderHint::Back:
        position = children.begin();
        break;
    case ReorderHint::BehindRef:
        position = FindChild(ref);
        break;
    case ReorderHint::InFrontOfRef:
        position = FindChild(ref);
        if (position != children.end())
            ++position;
        break;
    }
    InsertByPriority(position, widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToFront(Widget* widget)
{
    Reorder(widget, nullptr, ReorderHint::Front);
}

void WidgetContainer::BringToBack(Widget* widget)
{
    Reorder(widget, nullptr, ReorderHint::Back);
}

void WidgetContainer::PutBehind(Widget* widget, Widget* ref)
{
    Reorder(widget, ref, ReorderHint::BehindRef);
}

void WidgetContainer::PutInFront(Widget* widget, Widget* ref)
{
    Reorder(widget, ref, ReorderHint::InFrontOfRef);
}

Point WidgetContainer::GetAbsPos() const
{
    if (parent == nullptr)
        return Point{x, y};
    Point p = parent->GetAbsPos();
    return Point{x + p.x, y + p.y};
}

void WidgetContainer::MarkDirty()
{
    if (parent != nullptr)
        parent->MarkDirtyChild(AsWidget());
    else
        dirty = true;
}

void WidgetContainer::MarkDirtyFull()
{
    if (parent != nullptr)
        parent->MarkDirtyFullChild(AsWidget());
    else
        dirty = true;
}

void WidgetContainer::MarkDirtyChild(Widget* child)
{
    // This return also ends the recursion when overlapping siblings mark one another.
    if (child->dirty)
        return;
    MarkDirty();
    child->dirty = true;
    // Only the root spreads marks to overlapping siblings; inner containers redraw whole subtrees.
    if (parent != nullptr)
        return;
    if (child->hasAlpha)
    {
        MarkDirtyFullChild(child);
        return;
    }
    auto it = FindChild(child);
    if (it == children.end())
        return;
    // Siblings later in the list are drawn over the child, so those that overlap it have to be
    // drawn again after it.
    for (++it; it != children.end(); ++it)
    {
        Widget* sibling = *it;
        if (sibling->visible && sibling->Intersects(child))
            MarkDirtyChild(sibling);
    }
}

void WidgetContainer::MarkDirtyFullChild(Widget* child)
{
    // Unlike MarkDirtyChild, this goes on when the child is already dirty, since what lies beneath
    // it may not be marked yet.
    MarkDirtyFull();
    child->dirty = true;
    if (parent != nullptr)
        return;
    auto found = FindChild(child);
    if (found == children.end())
        return;

    // Downward: redraw what lies beneath, stopping at the first opaque sibling that covers the child.
    Rect area = child->GetRect().Intersection(Rect{0, 0, width, height});
    // In a root of 800 by 600, a child of 100 by 100 at (-20, 0) leaves the area 0 to 80 by 0 to
    // 100, so a sibling that contains (0, 0) and (79, 99) covers all of it.
    const int left = area.x;
    const int top = area.y;
    const int right = area.Right();
    const int bottom = area.Bottom();
    for (auto it = found; it != children.begin();)
    {
        --it;
        Widget* sibling = *it;
        if (!sibling->visible)
            continue;
        if (!sibling->hasTransparencies && !sibling->hasAlpha && sibling->Contains(left, top) &&
            sibling->Contains(right - 1, bottom - 1))
        {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkDirtyChild(sibling);
    }

    for (auto it = FindChild(child); it != children.end(); ++it)
    {
        Widget* sibling = *it;
        if (sibling->visible && sibling->Intersects(child))
            MarkDirtyChild(sibling);
    }
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : children)
    {
        child->widgetManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : children)
    {
        // During a removal DetachFromManager has already made this call for the child and cleared
        // its widgetManager, so overrides must bear repeated calls and use the manager passed in.
        child->RemovedFromManager(manager);
        child->widgetManager = nullptr;
    }
    if (manager != nullptr && manager->popupWidget == this)
        manager->popupWidget = nullptr;
}

void WidgetContainer::Update()
{
    ++updateCount;
}

// The iterator is a member so that RemoveWidget and the reordering operations can step it past a
// node they unlink. A nested walk of this container (an update loop run from inside Update) leaves
// it at the end, which ends this walk too instead of reading a stale node.
template <typename Step>
void WidgetContainer::UpdateChildren(ModalFlags& modalFlags, Step step)
{
    updateIterator = children.begin();
    // The manager is tested on each round because a step may take this container out of the tree.
    while (widgetManager != nullptr && updateIterator != children.end())
    {
        updateIteratorModified = false;
        Widget* child = *updateIterator;
        // Set before the step, so that it holds for the base modal widget itself and not just for
        // the siblings above it.
        if (child == widgetManager->baseModalWidget)
            modalFlags.aboveModal = true;
        step(child);
        if (!updateIteratorModified)
            ++updateIterator;
    }
    // When this walk ran inside another one over the same container, the flag keeps the outer walk
    // from stepping past the end.
    updateIterator = children.end();
    updateIteratorModified = true;
}

void WidgetContainer::UpdateAll(ModalFlags& modalFlags)
{
    ModalFlagsScope scope(modalFlags, flagsMod);

    if (modalFlags.GetFlags() & WIDGETFLAGS_MARK_DIRTY)
        MarkDirty();

    if (widgetManager == nullptr)
        return;
    // A child moved up during a walk can be met again in the same walk; the stored count keeps its
    // Update from running twice for one manager count.
    if ((modalFlags.GetFlags() & WIDGETFLAGS_UPDATE) && lastUpdateCount != widgetManager->updateCount)
    {
        lastUpdateCount = widgetManager->updateCount;
        Update();
    }

    UpdateChildren(modalFlags, [&](Widget* child) { child->UpdateAll(modalFlags); });
}

void WidgetContainer::UpdateFAll(ModalFlags& modalFlags, double frac)
{
    ModalFlagsScope scope(modalFlags, flagsMod);
    UpdateChildren(modalFlags, [&](Widget* child) { child->UpdateFAll(modalFlags, frac); });
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    // A plain walk without UpdateChildren's protection: SysColorChanged must not take the child
    // being visited out of this list.
    for (Widget* child : children)
        child->SysColorChangedAll();
}

void WidgetContainer::SysColorChanged() {}

} // namespace Tavo
