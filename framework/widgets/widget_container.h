#pragma once

#include <list>

#include "framework/graphics/rect.h"
#include "framework/widgets/widget_flags.h"

namespace Tavo
{

class Graphics;
class Widget;
class WidgetManager;

// A node of the widget tree: the ordered child list and the recursive operations over it (z-order
// insertion, removal, dirty marking, the update and draw walks). A container never owns its
// children; they are deleted by their creators after being removed.
class WidgetContainer
{
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // Frees only the list; children still attached lose their parent link.
    virtual ~WidgetContainer();

    // {x, y, width, height} in the parent's coordinates.
    virtual Rect GetRect() const;
    // The two rectangles overlap with positive area.
    virtual bool Intersects(const WidgetContainer* other) const;

    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(const Widget* widget) const;
    virtual void DisableWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool deleteThem = false, bool recursive = false);
    virtual void SetFocus(Widget* widget);
    // a comes before b in a depth-first, bottom-to-top walk of this subtree.
    virtual bool IsBelow(const Widget* a, const Widget* b) const;
    virtual void MarkAllDirty();

    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* ref);
    virtual void PutInFront(Widget* widget, Widget* ref);

    virtual Point GetAbsPos() const;

    virtual void MarkDirtyChild(Widget* child);
    virtual void MarkDirty();
    virtual void MarkDirtyFullChild(Widget* child);
    virtual void MarkDirtyFull();

    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);

    virtual void Update();
    virtual void UpdateAll(ModalFlags& modalFlags);
    virtual void UpdateFAll(ModalFlags& modalFlags, double frac);
    // g is already translated to this widget's origin.
    virtual void Draw(Graphics* g);
    virtual void DrawAll(ModalFlags& modalFlags, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged();

    // This node as a widget, or null for a container that is not one (the manager).
    virtual Widget* AsWidget() { return nullptr; }
    virtual const Widget* AsWidget() const { return nullptr; }

    // Bottom (drawn first) to top (drawn last); kept sorted by ascending zOrder.
    WidgetList children;
    WidgetManager* widgetManager = nullptr;
    WidgetContainer* parent = nullptr;
    bool updateIteratorModified = false;
    WidgetList::iterator updateIterator;
    int lastUpdateCount = 0;
    int updateCount = 0;
    bool dirty = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Not opaque: marking it dirty also redraws what lies beneath, and it never covers anything.
    bool hasAlpha = false;
    bool clip = true;
    FlagsMod flagsMod;
    // Queued overlays of lower priority are drawn before this widget.
    int priority = 0;
    int zOrder = 0;

protected:
    // Inserts by zOrder starting the search at hint; see AddWidget and the reordering operations.
    void InsertByPriority(WidgetList::iterator hint, Widget* widget);
    WidgetList::iterator FindChild(const Widget* widget);
    // Erases a child's node without breaking a walk that stands on it.
    void UnlinkChild(WidgetList::iterator it);

private:
    enum class ReorderHint { Front, Back, BehindRef, InFrontOfRef };
    void Reorder(Widget* widget, Widget* ref, ReorderHint hint);
    bool IsBelowWalk(const Widget* a, const Widget* b, bool& found) const;
    // Runs step(child) on each child bottom to top, for the update walks.
    template <typename Step>
    void UpdateChildren(ModalFlags& modalFlags, Step step);
};

} // namespace Tavo
