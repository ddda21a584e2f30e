/*
 * Tests the widget tree itself: how children are ordered and moved between parents, how the update
 * walk copes with changes made while it runs, and what is cleaned up when a widget leaves. A
 * widget's removal or destruction must also clear the manager's pointers to it, such as focus,
 * hover and pressed widget. Most checks read either the order of a container's children or the
 * shared log that the recording widgets fill. The fixture owns the widgets it makes, while the
 * tree only links them, so a test can remove a widget and still look at it.
 */
#include <gtest/gtest.h>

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

// Joins the children's names from the bottom of the z order to the top, as in "a n b c". An empty
// container gives an empty string. The cast holds because these tests put only recording widgets
// into the tree.
std::string Order(const Tavo::WidgetContainer& container)
{
    std::string result;
    for (Tavo::Widget* child : container.children)
    {
        if (!result.empty())
            result += ' ';
        result += static_cast<RecordingWidget*>(child)->name;
    }
    return result;
}

// Builds a managed tree of named recording widgets that lives as long as the fixture.
class TreeTest : public ::testing::Test
{
protected:
    TreeTest() : manager(&host)
    {
        manager.width = 800;
        manager.height = 600;
    }

    // The fixture keeps ownership, and the widget is not yet in a tree. The returned pointer stays
    // valid when the vector grows, since only the unique_ptr moves and not the widget, but it
    // dangles once a test erases that element.
    RecordingWidget* Make(const std::string& name, const Tavo::Rect& rect = {0, 0, 10, 10}, int zOrder = 0)
    {
        widgets.push_back(std::make_unique<RecordingWidget>(name, &log, rect, zOrder));
        return widgets.back().get();
    }

    // The log and the host stand above the manager so that they outlive it and the widgets that
    // write to the log.
    CallLog log;
    RecordingHost host;
    Tavo::WidgetManager manager;
    // Declared after the manager: widgets go first and leave the tree as they are destroyed.
    std::vector<std::unique_ptr<RecordingWidget>> widgets;
};

struct ZOrderCase
{
    const char* name;
    std::vector<int> initial; // zOrders of children "a", "b", "c", ... added in this order
    int newZ;                 // zOrder of the widget "n"
    const char* operation;    // "add", "front", "back", "behind:<child>", "infront:<child>"
    const char* expected;
};

class ZOrderTest : public TreeTest, public ::testing::WithParamInterface<ZOrderCase>
{
};

// n is first added by its z order like the others and only then moved, so an operation starts from
// a tree that already holds n.
TEST_P(ZOrderTest, WidgetContainer_InsertsByZOrder)
{
    const ZOrderCase& c = GetParam();
    std::vector<RecordingWidget*> initial;
    for (size_t i = 0; i < c.initial.size(); ++i)
    {
        // The names follow the position in the list: index 0 gives "a", index 1 gives "b". The
        // rectangles stay empty because only the order counts here.
        initial.push_back(Make(std::string(1, char('a' + i)), {}, c.initial[i]));
        manager.AddWidget(initial.back());
    }
    RecordingWidget* n = Make("n", {}, c.newZ);
    manager.AddWidget(n);

    const std::string op = c.operation;
    // Returns null for a name that is not there, which is how the case with "zz" passes a
    // reference that is no child.
    auto findChild = [&](const std::string& childName) -> Tavo::Widget* {
        for (RecordingWidget* w : initial)
            if (w->name == childName)
                return w;
        return nullptr;
    };
    // "add" matches none of the branches, so for it the order left by AddWidget is what gets
    // checked.
    if (op == "front")
        manager.BringToFront(n);
    else if (op == "back")
        manager.BringToBack(n);
    else if (op.rfind("behind:", 0) == 0)
        manager.PutBehind(n, findChild(op.substr(7)));
    else if (op.rfind("infront:", 0) == 0)
        manager.PutInFront(n, findChild(op.substr(8)));

    EXPECT_EQ(Order(manager), c.expected);
    // A move is reported once even when n ends where it was: with z orders 0, 0, 7 and n at 0,
    // AddWidget already gives "a b n c" and bringing n to the front leaves it so. Adding alone
    // reports nothing.
    const size_t expectedOrderCalls = op == "add" ? 0 : 1;
    EXPECT_EQ(log.Filtered({"n.OrderChanged"}).size(), expectedOrderCalls);
}

// Moves never break the z order. In the case with z orders 0, 0, 5 and n at 5, n starts last and
// is put behind a, but cannot go below b, whose z order is lower. It stops at the bottom of its
// own class, giving "a b n c". With equal z orders the reference decides: putting n behind b in "a
// b c n" gives "a n b c".
INSTANTIATE_TEST_SUITE_P(
    Table, ZOrderTest,
    ::testing::Values(ZOrderCase{"EqualGoesOnTopOfItsClass", {0, 5, 5}, 5, "add", "a b c n"},
                      ZOrderCase{"LowerGoesBetween", {0, 5, 5}, 3, "add", "a n b c"},
                      ZOrderCase{"LowestGoesFirst", {2, 5}, 1, "add", "n a b"},
                      ZOrderCase{"HighestGoesLast", {2, 5}, 9, "add", "a b n"},
                      ZOrderCase{"BackGoesBelowEqual", {0, 5, 5}, 5, "back", "a n b c"},
                      ZOrderCase{"BackOfZeroGoesFirst", {0, 0, 0}, 0, "back", "n a b c"},
                      ZOrderCase{"FrontStaysBelowHigher", {0, 0, 7}, 0, "front", "a b n c"},
                      ZOrderCase{"BehindRef", {0, 0, 0}, 0, "behind:b", "a n b c"},
                      ZOrderCase{"InFrontOfRef", {0, 0, 0}, 0, "infront:a", "a n b c"},
                      ZOrderCase{"BehindRefOfLowerZKeepsOrder", {0, 0, 5}, 5, "behind:a", "a b n c"},
                      ZOrderCase{"RefNotAChildCountsAsEnd", {0, 0}, 0, "behind:zz", "a b n"}),
    [](const ::testing::TestParamInfo<ZOrderCase>& info) { return std::string(info.param.name); });

TEST_F(TreeTest, WidgetContainer_AddingAChildTwiceChangesNothing)
{
    RecordingWidget* a = Make("a");
    manager.AddWidget(a);
    // The first AddWidget may mark both as dirty, so the flags are cleared to show that the second
    // one leaves them alone.
    a->dirty = false;
    manager.dirty = false;
    manager.AddWidget(a);
    EXPECT_EQ(Order(manager), "a");
    EXPECT_FALSE(a->dirty);
    EXPECT_FALSE(manager.dirty);
}

TEST_F(TreeTest, WidgetContainer_AddingToAnotherParentMovesTheWidget)
{
    RecordingWidget* p = Make("p", {0, 0, 100, 100});
    RecordingWidget* q = Make("q", {0, 0, 100, 100});
    RecordingWidget* a = Make("a");
    manager.AddWidget(p);
    manager.AddWidget(q);
    p->AddWidget(a);
    // a is still a child of p here. Adding it to q has to take it out of p first, or it would be
    // listed under two parents.
    q->AddWidget(a);
    EXPECT_EQ(Order(*p), "");
    EXPECT_EQ(Order(*q), "a");
    EXPECT_EQ(a->parent, q);
    EXPECT_EQ(a->widgetManager, &manager);
}

TEST_F(TreeTest, WidgetContainer_RefusesToPutAWidgetInsideItself)
{
    RecordingWidget* outer = Make("outer");
    RecordingWidget* inner = Make("inner");
    RecordingWidget* deep = Make("deep");
    manager.AddWidget(outer);
    outer->AddWidget(inner);
    inner->AddWidget(deep);
    struct Case
    {
        RecordingWidget* container;
        RecordingWidget* widget;
    };
    // The pairs cover a widget put into itself, into its child and into its grandchild. A refusal
    // must come before the widget is detached from its old parent, so the tree is compared whole
    // after each attempt.
    const Case cases[] = {{outer, outer}, {inner, outer}, {deep, outer}, {deep, inner}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.container->name + " <- " + c.widget->name);
        c.container->AddWidget(c.widget);
        EXPECT_EQ(Order(manager), "outer");
        EXPECT_EQ(Order(*outer), "inner");
        EXPECT_EQ(Order(*inner), "deep");
        EXPECT_EQ(Order(*deep), "");
    }
    // If a refused call had linked the tree into a ring, this walk would not end. It also shows
    // that parents are updated before their children.
    manager.UpdateFrame();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"outer.Update", "inner.Update", "deep.Update"}));
}

// One change made in the middle of an update walk over the siblings a, b, c and d, with the
// updates expected in that single frame.
struct UpdateWalkCase
{
    const char* name;
    const char* actor;  // whose Update acts
    const char* action; // "remove:<w>", "front:<w>", "back:<w>", "removeall"
    const char* expectedUpdates;
};

class UpdateWalkTest : public TreeTest, public ::testing::WithParamInterface<UpdateWalkCase>
{
};

TEST_P(UpdateWalkTest, WidgetContainer_UpdateWalkSurvivesRemovalAndReorder)
{
    const UpdateWalkCase& c = GetParam();
    std::vector<RecordingWidget*> all = {Make("a"), Make("b"), Make("c"), Make("d")};
    for (RecordingWidget* w : all)
        manager.AddWidget(w);
    auto byName = [&](const std::string& n) {
        for (RecordingWidget* w : all)
            if (w->name == n)
                return w;
        // A lambda without a declared return type needs the same type from each return, and a bare
        // nullptr would not match.
        return static_cast<RecordingWidget*>(nullptr);
    };
    const std::string action = c.action;
    // The callback refers to locals of this test, so it may run only while the test body does, as
    // it does within UpdateFrame below.
    byName(c.actor)->onUpdate = [&, action] {
        if (action.rfind("remove:", 0) == 0)
            manager.RemoveWidget(byName(action.substr(7)));
        else if (action.rfind("front:", 0) == 0)
            manager.BringToFront(byName(action.substr(6)));
        else if (action.rfind("back:", 0) == 0)
            manager.BringToBack(byName(action.substr(5)));
        else if (action == "removeall")
            manager.RemoveAllWidgets(false, false);
    };
    manager.UpdateFrame();

    std::string updates;
    for (const std::string& entry : log.Filtered({"a.Update", "b.Update", "c.Update", "d.Update"}))
    {
        if (!updates.empty())
            updates += ' ';
        // The names are single letters, so the first character of an entry such as "b.Update"
        // identifies the widget.
        updates += entry.front();
    }
    EXPECT_EQ(updates, c.expectedUpdates);
}

// A widget removed before its turn is skipped: b removes c and the frame gives "a b d". Removing
// an earlier one must not make the walk skip or repeat a sibling, and a widget that moves itself
// to the front is not updated a second time at the end.
INSTANTIATE_TEST_SUITE_P(Table, UpdateWalkTest,
                         ::testing::Values(UpdateWalkCase{"RemovesItself", "b", "remove:b", "a b c d"},
                                           UpdateWalkCase{"RemovesNextSibling", "b", "remove:c", "a b d"},
                                           UpdateWalkCase{"RemovesEarlierSibling", "c", "remove:a", "a b c d"},
                                           UpdateWalkCase{"MovesItselfToFront", "b", "front:b", "a b c d"},
                                           UpdateWalkCase{"MovesItselfToBack", "c", "back:c", "a b c d"},
                                           UpdateWalkCase{"RemovesEverything", "b", "removeall", "a b"}),
                         [](const ::testing::TestParamInfo<UpdateWalkCase>& info) { return std::string(info.param.name); });

TEST_F(TreeTest, WidgetContainer_NestedUpdateLoopEndsTheOuterWalkSafely)
{
    RecordingWidget* a = Make("a");
    RecordingWidget* b = Make("b");
    RecordingWidget* c = Make("c");
    manager.AddWidget(a);
    manager.AddWidget(b);
    manager.AddWidget(c);
    int depth = 0;
    // A modal wait runs whole update frames from inside a widget's Update.
    a->onUpdate = [&] {
        // depth is 0 only in the first call, so the inner frame's update of a does not start a
        // third one.
        if (depth++ == 0)
            manager.UpdateFrame();
    };
    manager.UpdateFrame();
    // The second a.Update, b and c belong to the inner frame. The outer walk does not go on to b
    // and c after it, so they are updated once and not twice.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Update", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(TreeTest, WidgetContainer_UpdateRunsOncePerFrameAndFollowsTheUpdateFlag)
{
    RecordingWidget* a = Make("a");
    RecordingWidget* b = Make("b");
    RecordingWidget* inner = Make("inner");
    manager.AddWidget(a);
    manager.AddWidget(b);
    a->AddWidget(inner);
    // The flag is taken from b alone, so b's count stays at 0 while a and its child inner are
    // updated in both frames.
    b->flagsMod.removeFlags = Tavo::WIDGETFLAGS_UPDATE;
    manager.UpdateFrame();
    manager.UpdateFrame();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Update", "inner.Update", "a.Update", "inner.Update"}));
    EXPECT_EQ(a->updateCount, 2);
    EXPECT_EQ(b->updateCount, 0);
}

TEST_F(TreeTest, WidgetContainer_IsBelowFollowsDepthFirstZOrder)
{
    RecordingWidget* a = Make("a");
    RecordingWidget* a1 = Make("a1");
    RecordingWidget* b = Make("b");
    RecordingWidget* loose = Make("loose");
    manager.AddWidget(a);
    a->AddWidget(a1);
    manager.AddWidget(b);
    struct Case
    {
        Tavo::Widget* lower;
        Tavo::Widget* upper;
        bool expected;
    };
    // A parent counts as below its children, and a whole subtree as below the next sibling, so a1
    // is below b. A widget outside the tree is never below b, but b is below it.
    const Case cases[] = {{a, b, true}, {b, a, false}, {a1, b, true}, {a, a1, true},
                          {a1, a, false}, {loose, b, false}, {b, loose, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<RecordingWidget*>(c.lower)->name + " below " +
                     static_cast<RecordingWidget*>(c.upper)->name);
        EXPECT_EQ(manager.IsBelow(c.lower, c.upper), c.expected);
    }
}

TEST_F(TreeTest, WidgetContainer_RemoveDetachesSubtreeChildrenFirst)
{
    RecordingWidget* outer = Make("outer", {0, 0, 100, 100});
    RecordingWidget* inner = Make("inner", {10, 10, 20, 20});
    RecordingWidget* deep = Make("deep", {1, 1, 5, 5});
    manager.AddWidget(outer);
    outer->AddWidget(inner);
    inner->AddWidget(deep);
    EXPECT_EQ(deep->widgetManager, &manager);
    // Offsets add up along the parents: 0 + 10 + 1 = 11 in both directions, so the pointer at
    // (12,12) further down falls inside deep.
    EXPECT_EQ(deep->GetAbsPos(), (Tavo::Point{11, 11}));

    manager.SetFocus(deep);
    manager.MouseMove(12, 12);
    log.Clear();
    manager.RemoveWidget(outer);

    // Only deep had the pointer and the focus. It hears of both losses although the call names
    // outer, two levels above it.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"deep.Leave", "deep.LostFocus"}));
    EXPECT_EQ(outer->parent, nullptr);
    EXPECT_EQ(outer->widgetManager, nullptr);
    EXPECT_EQ(inner->widgetManager, nullptr);
    EXPECT_EQ(deep->widgetManager, nullptr);
    EXPECT_EQ(inner->parent, outer); // the subtree itself stays whole
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(manager.overWidget, nullptr);

    // Added again, the whole subtree is managed again.
    manager.AddWidget(outer);
    // outer kept inner and deep as its descendants, so adding outer is enough to give deep its
    // manager back.
    EXPECT_EQ(deep->widgetManager, &manager);
}

TEST_F(TreeTest, WidgetContainer_RemovalClearsTabLinksToTheRemovedWidget)
{
    RecordingWidget* a = Make("a");
    RecordingWidget* b = Make("b");
    RecordingWidget* c = Make("c");
    manager.AddWidget(a);
    manager.AddWidget(b);
    b->AddWidget(c);
    // c is a child of b, so removing b has to clear links to the whole subtree and not only to b
    // itself.
    a->tabNext = c;
    a->tabPrev = b;
    c->tabNext = a;
    manager.defaultTab = c;
    manager.SetFocus(a);
    manager.RemoveWidget(b);
    EXPECT_EQ(a->tabNext, nullptr);
    EXPECT_EQ(a->tabPrev, nullptr);
    EXPECT_EQ(manager.defaultTab, nullptr);
    // The link is kept in one direction only: a, which stays in the tree, must not point at a
    // widget that has left it.
    EXPECT_EQ(c->tabNext, a); // links out of the removed subtree are kept for when it returns

    // Deleting the removed widgets leaves Tab with nothing to follow.
    widgets.erase(widgets.begin() + 1, widgets.end());
    // The first press would follow tabNext, and the one with key 16 held would follow tabPrev.
    // Links left in place would now lead to destroyed widgets.
    manager.KeyDown(9);
    manager.KeyDown(16);
    manager.KeyDown(9);
    EXPECT_EQ(manager.focusWidget, a);
}

TEST_F(TreeTest, Widget_DestroyedWhileInTreeLeavesIt)
{
    RecordingWidget* a = Make("a", {0, 0, 50, 50});
    RecordingWidget* b = Make("b", {0, 0, 50, 50});
    manager.AddWidget(a);
    a->AddWidget(b);
    manager.SetFocus(b);
    // The press makes b the pressed widget and the one under the pointer, next to having the
    // focus, so the manager refers to it in three places when it is destroyed.
    manager.MouseDown(5, 5, 1);
    EXPECT_EQ(manager.pressedWidget, b);

    widgets.erase(widgets.begin() + 1); // b
    EXPECT_TRUE(a->children.empty());
    EXPECT_EQ(manager.pressedWidget, nullptr);
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(manager.overWidget, nullptr);
    // The button is still down from before, and its release must cope with there being no pressed
    // widget any more.
    manager.MouseUp(5, 5, 1);
}

TEST_F(TreeTest, WidgetManager_DestroyedFirstDetachesEveryWidget)
{
    // These objects are declared outside the inner block so that they outlive the manager, the
    // reverse of the fixture's order.
    CallLog localLog;
    RecordingWidget a("a", &localLog, {0, 0, 10, 10});
    RecordingWidget b("b", &localLog, {0, 0, 5, 5});
    {
        RecordingHost localHost;
        // The manager is destroyed at the end of this block. It detaches a, its direct child, and
        // clears the manager pointer through the whole subtree, while the link from b to a stays.
        Tavo::WidgetManager localManager(&localHost);
        localManager.AddWidget(&a);
        a.AddWidget(&b);
    }
    EXPECT_EQ(a.parent, nullptr);
    EXPECT_EQ(a.widgetManager, nullptr);
    EXPECT_EQ(b.widgetManager, nullptr);
    EXPECT_EQ(b.parent, &a);
}

TEST_F(TreeTest, Widget_TextInputPassesOnlyPrintableAsciiBytes)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    };
    // Bytes from 0x20 to 0x7F pass, and those on either side, 0x1F and 0x80, do not. The accented
    // letter is two UTF-8 bytes, both above 0x7F, so it yields nothing at all.
    const Case cases[] = {
        {"AccentedLetter", "\xC3\xA9", {}},
        {"TabBetweenLetters", "a\tb", {"a.KeyChar(97)", "a.KeyChar(98)"}},
        {"Edges", std::string("\x1F\x20\x7F\x80", 4), {"a.KeyChar(32)", "a.KeyChar(127)"}},
    };
    RecordingWidget* a = Make("a");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        // a was never added to the manager: text input on the widget itself needs no tree.
        a->TextInput(c.text);
        EXPECT_EQ(log.entries, c.expected);
    }
}

TEST_F(TreeTest, Widget_MouseDispatchDecodesClickCodes)
{
    struct Case
    {
        int code;
        const char* expectedDown;
    };
    // The sign and the size of the code give button and click count: 1 and 2 are button 0, -1 and
    // -2 are button 1, each clicked once or twice. 3 is a single click of button 2.
    const Case cases[] = {{1, "a.Down(1,2,b0,c1)"}, {2, "a.Down(1,2,b0,c2)"}, {-1, "a.Down(1,2,b1,c1)"},
                          {-2, "a.Down(1,2,b1,c2)"}, {3, "a.Down(1,2,b2,c1)"}};
    RecordingWidget* a = Make("a");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        log.Clear();
        a->MouseDownDispatch(1, 2, c.code);
        a->MouseUpDispatch(1, 2, c.code);
        // Replaces the four letters of "Down" after the "a." prefix, so "a.Down(1,2,b0,c2)"
        // becomes "a.Up(1,2,b0,c2)": the release carries the same button and click count.
        std::string expectedUp = std::string(c.expectedDown).replace(2, 4, "Up");
        EXPECT_EQ(log.entries, (std::vector<std::string>{c.expectedDown, expectedUp}));
    }
}

TEST_F(TreeTest, Widget_GetNumDigitsCountsDecimalDigits)
{
    struct Case
    {
        int number;
        int digits;
    };
    // 0 still takes one digit. The values around 1000000000 check the step from nine to ten
    // digits, and the last is the largest 32-bit int, where the next power of ten no longer fits.
    const Case cases[] = {{0, 1}, {9, 1}, {10, 2}, {1200, 4}, {999999999, 9}, {1000000000, 10}, {2147483647, 10}};
    RecordingWidget* a = Make("a");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(a->GetNumDigits(c.number), c.digits);
    }
}

TEST_F(TreeTest, Widget_ResizeAndVisibilityRecheckThePointer)
{
    RecordingWidget* a = Make("a", {0, 0, 50, 50});
    manager.AddWidget(a);
    manager.MouseMove(70, 10);
    EXPECT_EQ(manager.overWidget, nullptr);
    // The pointer stays at (70,10) for the rest of the test. Widening a from 50 to 100 brings that
    // point inside, and the manager has to notice without another MouseMove.
    a->Resize(0, 0, 100, 50);
    EXPECT_EQ(manager.overWidget, a);
    a->SetVisible(false);
    EXPECT_EQ(manager.overWidget, nullptr);
    a->SetVisible(true);
    EXPECT_EQ(manager.overWidget, a);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Enter", "a.Move(70,10)", "a.Leave", "a.Enter", "a.Move(70,10)"}));
}

TEST_F(TreeTest, Widget_FingerGoesThroughTheHost)
{
    RecordingWidget* a = Make("a", {0, 0, 50, 50});
    // Set before the pointer arrives, because the cursor is expected to change on entering. x = 60
    // lies outside the width of 50, so the second move sets it back to 0.
    a->doFinger = true;
    manager.AddWidget(a);
    manager.MouseMove(5, 5);
    manager.MouseMove(60, 5);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"SetCursor(1)", "EnforceCursor", "SetCursor(0)", "EnforceCursor"}));
}

} // namespace
