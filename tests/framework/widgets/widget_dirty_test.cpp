/*
 * Checks which widgets get marked for redrawing when one of them changes, is hidden, moves or is
 * removed. A mark spreads upward to visible widgets that overlap the marked one, and downward when
 * the marked one is translucent, until an opaque widget covers its area. Each widget marked on the
 * way spreads the mark further in turn. The tests clear all the flags, make one change and compare
 * the names of the dirty top-level widgets, listed bottom to top.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/widget_manager.h"
#include "tests/support/recording_widget.h"

using TestSupport::CallLog;
using TestSupport::RecordingHost;
using TestSupport::RecordingWidget;

namespace
{

// Bottom to top: a full-screen opaque background, an opaque panel, a small widget on the panel,
// a widget overlapping both, and one far away.
class DirtyTest : public ::testing::Test
{
public:
    DirtyTest() : manager(&host)
    {
        manager.width = 800;
        manager.height = 600;
        // The manager gets plain pointers in stacking order, with later ones above earlier ones;
        // the fixture's unique_ptrs keep ownership.
        for (RecordingWidget* w : {bg.get(), panel.get(), small.get(), top.get(), far.get()})
            manager.AddWidget(w);
        ClearDirty();
    }

    void ClearDirty()
    {
        manager.dirty = false;
        // Writes the flags directly, and just for the manager and its direct children; tests with
        // nested widgets clear those themselves.
        for (Tavo::Widget* w : manager.children)
            w->dirty = false;
    }

    std::string DirtyNames() const
    {
        std::string result;
        for (Tavo::Widget* w : manager.children)
            if (w->dirty)
                result += (result.empty() ? "" : " ") + static_cast<RecordingWidget*>(w)->name;
        return result;
    }

    CallLog log;
    RecordingHost host;
    Tavo::WidgetManager manager;
    std::unique_ptr<RecordingWidget> bg = std::make_unique<RecordingWidget>("bg", &log, Tavo::Rect{0, 0, 800, 600});
    std::unique_ptr<RecordingWidget> panel =
        std::make_unique<RecordingWidget>("panel", &log, Tavo::Rect{100, 100, 200, 200});
    std::unique_ptr<RecordingWidget> small =
        std::make_unique<RecordingWidget>("small", &log, Tavo::Rect{150, 150, 50, 50});
    std::unique_ptr<RecordingWidget> top =
        std::make_unique<RecordingWidget>("top", &log, Tavo::Rect{120, 120, 100, 100});
    std::unique_ptr<RecordingWidget> far =
        std::make_unique<RecordingWidget>("far", &log, Tavo::Rect{600, 400, 100, 100});
};

TEST_F(DirtyTest, WidgetContainer_DirtyMarksSpreadToOverlapsAndStopAtOpaqueCovers)
{
    struct Case
    {
        const char* name;
        std::function<void(DirtyTest&)> act;
        const char* expected;
    };
    const Case cases[] = {
        {"OpaqueMarksItselfAndOverlapsAbove", [](DirtyTest& t) { t.small->MarkDirty(); }, "small top"},
        {"TranslucentRedrawsDownToTheCover",
         [](DirtyTest& t) {
             // Small now shows what is under it, so the panel has to be redrawn as well. The panel
             // is opaque and covers small completely, so the background stays clean.
             t.small->hasAlpha = true;
             t.small->MarkDirty();
         },
         "panel small top"},
        {"CoverStopsTheDownwardPass",
         [](DirtyTest& t) {
             t.top->hasAlpha = true;
             t.top->MarkDirty();
         },
         "panel small top"},
        {"CoverWithTransparenciesDoesNotStopIt",
         [](DirtyTest& t) {
             // With no full cover in the panel, the pass goes down to the background. The
             // background then spreads upward over the whole screen, which is why even the distant
             // far turns dirty.
             t.panel->hasTransparencies = true;
             t.top->hasAlpha = true;
             t.top->MarkDirty();
         },
         "bg panel small top far"},
        {"HidingMarksTheAreaBeneath", [](DirtyTest& t) { t.panel->SetVisible(false); },
         "bg panel small top far"},
        {"HiddenOverlapIsNotMarked",
         [](DirtyTest& t) {
             // Set through the field, because SetVisible would itself mark the area beneath.
             t.top->visible = false;
             t.small->MarkDirty();
         },
         "small"},
        {"AlreadyDirtyDoesNotSpreadAgain",
         [](DirtyTest& t) {
             t.small->dirty = true;
             t.small->MarkDirty();
         },
         "small"},
        {"MovingRedrawsTheCoverBeneathTheOldArea", [](DirtyTest& t) { t.far->Move(250, 250); },
         "bg panel small top far"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one set of widgets, so each starts from the same flags and from far's
        // first position. ClearDirty comes after Resize, since resizing can leave marks behind.
        for (Tavo::Widget* w : manager.children)
        {
            w->hasAlpha = false;
            w->hasTransparencies = false;
            w->visible = true;
        }
        far->Resize(600, 400, 100, 100);
        ClearDirty();
        c.act(*this);
        EXPECT_EQ(DirtyNames(), c.expected);
        // An already dirty widget marks nothing, not even the root.
        EXPECT_EQ(manager.dirty, std::string(c.name) != "AlreadyDirtyDoesNotSpreadAgain");
    }
}

TEST_F(DirtyTest, WidgetContainer_NestedMarkReachesTopLevelButNotInnerSiblings)
{
    // In screen coordinates inner covers 160 to 180 on both axes, inside small and top, so these
    // are marked along with the panel that holds it. Its overlapping sibling is not.
    RecordingWidget inner("inner", &log, {60, 60, 20, 20});
    RecordingWidget innerSibling("innerSibling", &log, {65, 65, 20, 20});
    panel->AddWidget(&inner);
    panel->AddWidget(&innerSibling);
    ClearDirty();
    inner.dirty = false;
    innerSibling.dirty = false;

    inner.MarkDirty();

    EXPECT_TRUE(inner.dirty);
    EXPECT_FALSE(innerSibling.dirty);
    EXPECT_EQ(DirtyNames(), "panel small top");
    // The inner widgets are locals that die before the fixture's panel, so they are detached
    // first.
    panel->RemoveAllWidgets();
}

TEST_F(DirtyTest, WidgetContainer_MarkAllDirtyMarksEveryDescendant)
{
    RecordingWidget inner("inner", &log, {1, 1, 2, 2});
    far->AddWidget(&inner);
    ClearDirty();
    inner.dirty = false;
    manager.MarkAllDirty();
    EXPECT_EQ(DirtyNames(), "bg panel small top far");
    EXPECT_TRUE(inner.dirty);
    EXPECT_TRUE(manager.dirty);
    far->RemoveAllWidgets();
}

TEST_F(DirtyTest, WidgetContainer_RemovalMarksTheAreaItCovered)
{
    manager.RemoveWidget(panel.get());
    // The background beneath the panel is marked and spreads upward to everything else, including
    // far.
    EXPECT_EQ(DirtyNames(), "bg small top far");
    EXPECT_TRUE(manager.dirty);
}

} // namespace
