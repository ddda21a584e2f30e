/*
 * Feeds pointer, key and focus input to a widget manager and compares what its widgets report with
 * a written list. The fixture puts five recording widgets into one tree, and they write to one
 * shared log, so the order of events across widgets is tested along with their content. Pointer
 * sequences run through a table of scripts, while hit testing, modal widgets, focus and popups are
 * tested by calling the manager directly. Several of these tests clear the log after setting up,
 * so that the list compared holds only the events of the step under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/widget_manager.h"
#include "tests/support/pointer_script.h"
#include "tests/support/recording_widget.h"

using TestSupport::CallLog;
using TestSupport::RecordingHost;
using TestSupport::RecordingWidget;

namespace
{

using Event = TestSupport::PointerEvent;

// a (0,0,100,100); b (200,0,100,100) holding c at (10,10,20,20); d disabled at (400,0,50,50);
// e wants the focus at (0,200,100,100).
class InputTest : public ::testing::Test
{
protected:
    // The widgets already exist when this body runs, because their default initializers come
    // first. c goes into b, so its position in the window is b's plus its own: 200 + 10 = 210
    // across and 0 + 10 = 10 down.
    InputTest() : manager(&host)
    {
        manager.width = 800;
        manager.height = 600;
        manager.AddWidget(a.get());
        manager.AddWidget(b.get());
        b->AddWidget(c.get());
        manager.AddWidget(d.get());
        manager.AddWidget(e.get());
        d->disabled = true;
        e->wantsFocus = true;
    }

    void Run(const std::vector<Event>& events) { TestSupport::RunPointerScript(manager, events); }

    // Members are destroyed from the bottom up: the widgets first, then the manager, then the host
    // and the log. The widgets hold a pointer to the log and the manager was given the host, so
    // both must stay above their users.
    CallLog log;
    RecordingHost host;
    Tavo::WidgetManager manager;
    std::unique_ptr<RecordingWidget> a = std::make_unique<RecordingWidget>("a", &log, Tavo::Rect{0, 0, 100, 100});
    std::unique_ptr<RecordingWidget> b = std::make_unique<RecordingWidget>("b", &log, Tavo::Rect{200, 0, 100, 100});
    std::unique_ptr<RecordingWidget> c = std::make_unique<RecordingWidget>("c", &log, Tavo::Rect{10, 10, 20, 20});
    std::unique_ptr<RecordingWidget> d = std::make_unique<RecordingWidget>("d", &log, Tavo::Rect{400, 0, 50, 50});
    std::unique_ptr<RecordingWidget> e = std::make_unique<RecordingWidget>("e", &log, Tavo::Rect{0, 200, 100, 100});
};

// One scripted run. An event is a kind letter, a position and a code: m moves, d presses, u
// releases, x takes the pointer out, w turns the wheel and l takes the focus from the application.
// In the log b is the button and c the click count, so code 1 shows as b0,c1, code -1 as b1,c1 and
// code -2 as b1,c2.
struct ScriptCase
{
    // Becomes the suffix of the generated test's name, so gtest needs it to be unique in the table
    // and free of spaces and punctuation.
    const char* name;
    std::vector<Event> events;
    // Compared whole and in order, so an extra event fails the case just as a missing one does. An
    // empty list means that no widget was told anything.
    std::vector<std::string> expected;
};

class ScriptTest : public InputTest, public ::testing::WithParamInterface<ScriptCase>
{
};

TEST_P(ScriptTest, WidgetManager_DeliversPointerEventsToTheRightWidget)
{
    // An l event releases the held buttons at the last position, in the pressed widget's own
    // coordinates: 215 - 200 - 10 = 5 gives c.Up(5,5,b0,c1), then the same for b2. A move after
    // that arrives as Move, no longer as Drag.
    Run(GetParam().events);
    EXPECT_EQ(log.entries, GetParam().expected);
    // The scripts leave no button held, be it through a release or through the loss of the
    // application's focus, so neither widget may still count itself as pressed.
    EXPECT_FALSE(a->isDown);
    EXPECT_FALSE(c->isDown);
}

// A held widget keeps getting the pointer in its own coordinates: with a pressed and the pointer
// at (250,50), a gets Drag(250,50) although the point lies over b. b gets Enter and Move(50,50),
// from 250 - 200, only at the next press or release. A move to the position already reported logs
// nothing, so the hover script moves to (60,50) twice and expects one entry. A press on an enabled
// widget with no move before it still begins with Enter and Move.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptTest,
    ::testing::Values(
        ScriptCase{"HoverEntersAndLeaves",
                   {{'m', 50, 50}, {'m', 60, 50}, {'m', 60, 50}, {'m', 250, 50}, {'x'}},
                   {"a.Enter", "a.Move(50,50)", "a.Move(60,50)", "a.Leave", "b.Enter", "b.Move(50,50)", "b.Leave"}},
        ScriptCase{"DragOffAndBack",
                   {{'d', 50, 50, 1}, {'m', 250, 50}, {'m', 50, 50}, {'u', 50, 50, 1}},
                   {"a.Enter", "a.Move(50,50)", "a.Down(50,50,b0,c1)", "a.Drag(250,50)", "a.Leave", "a.Drag(50,50)",
                    "a.Enter", "a.Up(50,50,b0,c1)"}},
        ScriptCase{"ReleaseOffTheWidgetStillGoesToIt",
                   {{'d', 50, 50, 1}, {'m', 250, 50}, {'u', 250, 50, 1}},
                   {"a.Enter", "a.Move(50,50)", "a.Down(50,50,b0,c1)", "a.Drag(250,50)", "a.Leave",
                    "a.Up(250,50,b0,c1)", "b.Enter", "b.Move(50,50)"}},
        ScriptCase{"RightPressWhileLeftHeldGoesToThePressedWidget",
                   {{'d', 50, 50, 1}, {'m', 250, 50}, {'d', 250, 50, -1}, {'u', 250, 50, -1}, {'u', 250, 50, 1}},
                   {"a.Enter", "a.Move(50,50)", "a.Down(50,50,b0,c1)", "a.Drag(250,50)", "a.Leave", "b.Enter",
                    "b.Move(50,50)", "a.Down(250,50,b1,c1)", "a.Up(250,50,b1,c1)", "a.Up(250,50,b0,c1)"}},
        ScriptCase{"NestedWidgetGetsItsOwnCoordinates",
                   {{'m', 215, 15}, {'d', 215, 15, 1}, {'m', 220, 20}, {'u', 220, 20, 1}},
                   {"c.Enter", "c.Move(5,5)", "c.Down(5,5,b0,c1)", "c.Drag(10,10)", "c.Up(10,10,b0,c1)"}},
        ScriptCase{"PressOnDisabledWidgetHitsNothing", {{'d', 420, 20, 1}, {'u', 420, 20, 1}}, {}},
        ScriptCase{"MiddleDoubleClickArrivesAsRightDouble",
                   {{'d', 50, 50, -2}, {'u', 50, 50, -1}},
                   {"a.Enter", "a.Move(50,50)", "a.Down(50,50,b1,c2)", "a.Up(50,50,b1,c1)"}},
        ScriptCase{"PressGivesFocusToAWidgetThatWantsIt",
                   {{'d', 50, 250, 1}, {'u', 50, 250, 1}, {'w', 0, 0, 3}},
                   {"e.Enter", "e.Move(50,50)", "e.GotFocus", "e.Down(50,50,b0,c1)", "e.Up(50,50,b0,c1)",
                    "e.Wheel(3)"}},
        ScriptCase{"AppFocusLossReleasesTheHeldButton",
                   {{'d', 50, 50, 1}, {'m', 60, 50}, {'l'}, {'m', 70, 50}},
                   {"a.Enter", "a.Move(50,50)", "a.Down(50,50,b0,c1)", "a.Drag(60,50)", "a.Up(60,50,b0,c1)",
                    "a.Move(70,50)"}},
        ScriptCase{"AppFocusLossReleasesNestedWidgetInItsCoordinates",
                   {{'d', 215, 15, 1}, {'d', 215, 15, 3}, {'l'}},
                   {"c.Enter", "c.Move(5,5)", "c.Down(5,5,b0,c1)", "c.Down(5,5,b2,c1)", "c.Up(5,5,b0,c1)",
                    "c.Up(5,5,b2,c1)"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, WidgetManager_PressOnDisabledWidgetCountsOnlyThePhysicalButton)
{
    manager.MouseDown(420, 20, 1);
    EXPECT_EQ(manager.pressedWidget, nullptr);
    EXPECT_EQ(manager.focusWidget, nullptr);
    // The point lies inside the disabled d, so no widget takes the press, yet the manager still
    // has to remember the button until its release.
    EXPECT_EQ(manager.actualDownButtons, 1);
    manager.MouseUp(420, 20, 1);
    EXPECT_EQ(manager.actualDownButtons, 0);
    EXPECT_EQ(manager.downButtons, 0);
}

TEST_F(InputTest, WidgetManager_HitTestFollowsVisibilityInsetsAndFlags)
{
    struct Case
    {
        const char* name;
        int x;
        int y;
        const char* expected; // "" for no widget
        int localX;
        int localY;
    };
    // The first inset cuts 10 off the left side of the area that can be hit, so x = 5 misses a. It
    // does not shift the local coordinates: x = 50 is still reported as 50.
    a->insets = {10, 0, 0, 0};
    // This hides only b itself from the pointer. Its child c can still be hit, at 215 - 200 - 10 =
    // 5 in both directions' local terms, while the bare part of b at (250,50) yields no widget.
    b->mouseVisible = false;
    e->visible = false;
    const Case cases[] = {
        {"InsideInsetRect", 50, 50, "a", 50, 50},
        {"InInsetMargin", 5, 50, "", 0, 0},
        {"ChildOfMouseInvisibleParent", 215, 15, "c", 5, 5},
        {"MouseInvisibleParentItself", 250, 50, "", 0, 0},
        {"DisabledWidget", 420, 20, "", 0, 0},
        {"HiddenWidget", 50, 250, "", 0, 0},
        {"Nothing", 700, 500, "", 0, 0},
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.name);
        // Starting from -1 shows that a miss writes 0 to both outputs and does not leave them
        // untouched.
        int lx = -1;
        int ly = -1;
        Tavo::Widget* hit = manager.GetWidgetAt(cs.x, cs.y, &lx, &ly);
        EXPECT_EQ(hit ? static_cast<RecordingWidget*>(hit)->name : std::string(), cs.expected);
        EXPECT_EQ(lx, cs.localX);
        EXPECT_EQ(ly, cs.localY);
    }
    // Without mouse input at the root nothing is hit.
    manager.flagsMod.removeFlags = Tavo::WIDGETFLAGS_ALLOW_MOUSE;
    // The table found a at this same point. The flag is taken from the manager alone, so the
    // result shows that the root's modifier reaches its children.
    EXPECT_EQ(manager.GetWidgetAt(50, 50), nullptr);
}

TEST_F(InputTest, WidgetManager_ModalWidgetBlocksInputBelowAndRestoresIt)
{
    RecordingWidget dialog("dialog", &log, {300, 300, 200, 200});
    RecordingWidget button("button", &log, {10, 10, 50, 20});
    // The z order of 10 puts the tooltip above the dialog, which is why the modal widget does not
    // block it.
    RecordingWidget tooltip("tooltip", &log, {0, 500, 50, 50}, 10);
    manager.AddWidget(&dialog);
    dialog.AddWidget(&button);
    manager.AddWidget(&tooltip);

    // Focus and hover are set up first so that the modal widget has something to take away from
    // both e and a.
    manager.SetFocus(e.get());
    manager.MouseMove(50, 50);
    log.Clear();
    manager.AddBaseModal(&dialog);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Leave", "e.LostFocus"}));

    struct Case
    {
        int x;
        int y;
        const char* expected;
    };
    // (215,15) would hit c without the modal widget. (315,315) is (15,15) inside the dialog, which
    // falls in the button, while (400,400) is (100,100) and falls beside it.
    const Case cases[] = {{50, 50, ""}, {215, 15, ""}, {400, 400, "dialog"}, {315, 315, "button"}, {10, 510, "tooltip"}};
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.expected);
        Tavo::Widget* hit = manager.GetWidgetAt(cs.x, cs.y);
        EXPECT_EQ(hit ? static_cast<RecordingWidget*>(hit)->name : std::string(), cs.expected);
    }

    log.Clear();
    // A press below the modal widget is swallowed: it reaches neither a, which lies at this point,
    // nor the dialog.
    manager.MouseDown(50, 50, 1);
    manager.MouseUp(50, 50, 1);
    EXPECT_TRUE(log.entries.empty());

    // The focus taken by AddBaseModal goes back to e. The pointer still rests over a, but removing
    // the modal widget sends a no Enter by itself, so e.GotFocus is the only entry.
    manager.RemoveBaseModal(&dialog);
    EXPECT_EQ(manager.baseModalWidget, nullptr);
    EXPECT_EQ(manager.focusWidget, e.get());
    EXPECT_EQ(manager.GetWidgetAt(50, 50), a.get());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"e.GotFocus"}));
    manager.RemoveWidget(&dialog);
    manager.RemoveWidget(&tooltip);
}

TEST_F(InputTest, WidgetManager_UpdateAndDrawWalksTakeTheBelowModalFlags)
{
    RecordingWidget dialog("dialog", &log, {300, 300, 200, 200});
    manager.AddWidget(&dialog);
    manager.AddBaseModal(&dialog);
    // Adding to the flags with |= keeps those the modifier already removes. With the update flag
    // gone as well, only the dialog is updated while it is modal.
    manager.belowModalFlagsMod.removeFlags |= Tavo::WIDGETFLAGS_UPDATE;
    log.Clear();
    manager.UpdateFrame();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"dialog.Update"}));
    manager.RemoveBaseModal(&dialog);
    log.Clear();
    manager.UpdateFrame();
    // Filtering by name prefix leaves out the other fixture widgets, which may be updated in this
    // frame too.
    EXPECT_EQ(log.Filtered({"a.", "dialog."}), (std::vector<std::string>{"a.Update", "dialog.Update"}));
    manager.RemoveWidget(&dialog);
}

TEST_F(InputTest, WidgetManager_ModalInsideAContainerPutsEverythingEarlierBelowIt)
{
    // The modal widget is c, inside b: b itself and every widget before it lose the pointer, the
    // widgets after b keep it.
    manager.AddBaseModal(c.get());
    struct Case
    {
        int x;
        int y;
        const char* expected;
    };
    // (250,50) lies on b beside c: being the parent of the modal widget does not keep b reachable.
    // e was added to the manager after b, so it still gets the pointer.
    const Case cases[] = {{215, 15, "c"}, {250, 50, ""}, {50, 50, ""}, {50, 250, "e"}};
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.expected);
        Tavo::Widget* hit = manager.GetWidgetAt(cs.x, cs.y);
        EXPECT_EQ(hit ? static_cast<RecordingWidget*>(hit)->name : std::string(), cs.expected);
    }
    manager.RemoveBaseModal(c.get());
    EXPECT_EQ(manager.GetWidgetAt(250, 50), b.get());
}

TEST_F(InputTest, WidgetManager_NestedModalsUnwindInOrder)
{
    RecordingWidget outer("outer", &log, {300, 300, 200, 200});
    RecordingWidget inner("inner", &log, {350, 350, 50, 50});
    manager.AddWidget(&outer);
    manager.AddWidget(&inner);

    struct Step
    {
        const char* action; // "add:<w>", "remove:<w>", "drop:<w>" (take out of the tree)
        Tavo::Widget* expectedBase;
        size_t expectedDepth;
    };
    // Removing outer while inner is on top changes neither the current modal widget nor the depth.
    // Once outer has been dropped from the tree its entry stays on the stack, so the depth remains
    // 2, but removing inner then skips that entry and goes straight to null and 0, not back to
    // outer.
    const Step steps[] = {
        {"add:outer", &outer, 1},   {"add:inner", &inner, 2},   {"remove:outer", &inner, 2},
        {"remove:inner", &outer, 1}, {"remove:outer", nullptr, 0}, {"add:outer", &outer, 1},
        {"add:inner", &inner, 2},   {"drop:outer", &inner, 2},  {"remove:inner", nullptr, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.action);
        const std::string action = step.action;
        const std::string target = action.substr(action.find(':') + 1);
        Tavo::Widget* w = target == "outer" ? static_cast<Tavo::Widget*>(&outer) : &inner;
        // rfind with a start position of 0 can match only at the beginning, so this tests for a
        // prefix.
        if (action.rfind("add:", 0) == 0)
            manager.AddBaseModal(w);
        else if (action.rfind("remove:", 0) == 0)
            manager.RemoveBaseModal(w);
        else
            manager.RemoveWidget(w);
        EXPECT_EQ(manager.baseModalWidget, step.expectedBase);
        EXPECT_EQ(manager.modalStack.size(), step.expectedDepth);
    }
    // outer already left the tree in the drop step, so only inner is still to be taken out.
    manager.RemoveWidget(&inner);
}

TEST_F(InputTest, WidgetManager_ModalDropsPressedWidgetBelowIt)
{
    RecordingWidget dialog("dialog", &log, {300, 300, 200, 200});
    manager.AddWidget(&dialog);
    manager.MouseDown(50, 50, 1);
    log.Clear();
    manager.AddBaseModal(&dialog);
    // No MouseUp was sent. The manager makes up the release itself, at the last pointer position,
    // so that a does not stay pressed under a dialog it cannot be reached through.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Leave", "a.Up(50,50,b0,c1)"}));
    EXPECT_EQ(manager.pressedWidget, nullptr);
    EXPECT_EQ(manager.downButtons, 0);
    EXPECT_FALSE(a->isDown);
    manager.RemoveWidget(&dialog);
}

TEST_F(InputTest, WidgetManager_KeysGoToTheFocusAndTabMovesIt)
{
    RecordingWidget f("f", &log, {0, 400, 10, 10});
    manager.AddWidget(&f);
    e->tabNext = &f;
    f.tabPrev = e.get();
    manager.SetFocus(e.get());
    // The widget with the focus sees key 9 before the focus moves, so e gets the KeyDown and f the
    // matching KeyUp. While key 16 is held the same key follows tabPrev, which leads from f back
    // to e.
    manager.KeyDown(9);
    manager.KeyUp(9);
    manager.KeyDown(16);
    manager.KeyDown(9);
    manager.KeyUp(9);
    manager.KeyUp(16);
    e->tabNext = nullptr;
    manager.KeyDown(9); // no tab link: the focus stays
    manager.KeyUp(9);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"e.GotFocus", "e.KeyDown(9)", "e.LostFocus", "f.GotFocus", "f.KeyUp(9)",
                                        "f.KeyDown(16)", "f.KeyDown(9)", "f.LostFocus", "e.GotFocus", "e.KeyUp(9)",
                                        "e.KeyUp(16)", "e.KeyDown(9)", "e.KeyUp(9)"}));
    EXPECT_EQ(manager.focusWidget, e.get());
    manager.RemoveWidget(&f);
}

TEST_F(InputTest, WidgetManager_CtrlTabCharacterGoesOnlyToTheDefaultTabWidget)
{
    manager.SetFocus(e.get());
    log.Clear();
    manager.KeyDown(17);
    // With key 17 held and no default tab widget the character is dropped, not passed to the
    // focus. Once defaultTab is set it goes there, and after key 17 is up e gets tab characters
    // again.
    manager.KeyChar('\t');
    manager.defaultTab = a.get();
    manager.KeyChar('\t');
    manager.KeyUp(17);
    manager.KeyChar('\t');
    manager.KeyChar('x');
    EXPECT_EQ(log.entries, (std::vector<std::string>{"e.KeyDown(17)", "a.KeyChar(9)", "e.KeyUp(17)", "e.KeyChar(9)",
                                                     "e.KeyChar(120)"}));
}

TEST_F(InputTest, WidgetManager_AppFocusLossReleasesKeysAndFocus)
{
    manager.SetFocus(e.get());
    manager.KeyDown(65);
    manager.KeyDown(17);
    manager.KeyDown(9);
    manager.KeyDown(300); // outside the key table: delivered, not recorded
    log.Clear();
    manager.LostFocus();
    manager.LostFocus(); // a second loss changes nothing
    // Releases come in order of key code, 17 before 65, not in the order pressed. Key 9 gets no
    // KeyUp entry, yet the loop below shows that it no longer counts as down.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"e.KeyUp(17)", "e.KeyUp(65)", "e.LostFocus"}));
    for (int key : {9, 17, 65})
        EXPECT_FALSE(manager.IsKeyDown(key)) << key;

    // While inactive a new focus widget waits for the window to come back.
    log.Clear();
    manager.SetFocus(a.get());
    manager.GotFocus();
    // e is told about the loss again when it is replaced, although it already heard of it when the
    // window lost the focus. a hears nothing until GotFocus.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"e.LostFocus", "a.GotFocus"}));
}

TEST_F(InputTest, WidgetManager_SetFocusRefusesWidgetsOfNoTree)
{
    RecordingWidget loose("loose", &log, {0, 0, 10, 10});
    manager.SetFocus(a.get());
    manager.SetFocus(&loose);
    // Refusing the loose widget does not keep the old focus: a loses it and no widget has it
    // afterwards.
    EXPECT_EQ(manager.focusWidget, nullptr);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.GotFocus", "a.LostFocus"}));
}

TEST_F(InputTest, WidgetManager_DisablingTheWidgetUnderThePointerDropsIt)
{
    manager.MouseMove(50, 50);
    manager.MouseDown(50, 50, 1);
    log.Clear();
    a->SetDisabled(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Leave", "a.Up(50,50,b0,c1)"}));
    manager.MouseUp(50, 50, 1);
    log.Clear();
    a->SetDisabled(false);
    // The pointer has not moved since. Enabling a makes the manager look again at the stored
    // position and send the events of a fresh arrival.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Enter", "a.Move(50,50)"}));
}

TEST_F(InputTest, WidgetManager_EnablingNestedWidgetUnderThePointerFindsIt)
{
    c->SetDisabled(true);
    manager.MouseMove(215, 15);
    // The point also lies inside b, so a disabled child stops the search and does not let its
    // parent be hit instead.
    EXPECT_EQ(manager.overWidget, nullptr);
    c->SetDisabled(false);
    EXPECT_EQ(manager.overWidget, c.get());
}

TEST_F(InputTest, WidgetManager_PressOutsidePopupRemovesIt)
{
    RecordingWidget popup("popup", &log, {500, 500, 50, 50});
    manager.AddWidget(&popup);
    manager.popupWidget = &popup;
    manager.MouseDown(520, 520, 1);
    manager.MouseUp(520, 520, 1);
    EXPECT_TRUE(manager.HasWidget(&popup));
    // The press that closes the popup is not used up by it: the same press goes on to a, which
    // becomes the pressed widget.
    manager.MouseDown(50, 50, 1);
    EXPECT_FALSE(manager.HasWidget(&popup));
    EXPECT_EQ(manager.popupWidget, nullptr);
    EXPECT_EQ(manager.pressedWidget, a.get());
    manager.MouseUp(50, 50, 1);
}

} // namespace
