/*
 * Pushes SDL events into the queue, lets the application drain them and compares what the widgets
 * and application hooks logged. Most tests use a fixture with no window and a hand-set letterbox
 * mapping, which makes each expected coordinate computable. The last test repeats the main cases
 * through a real window, where the application works out the mapping itself. Entries such as
 * "left.Down(0,300,b0,c1)" give the widget, its local position, the button (0 left, 1 right, 2
 * middle) and the click count. The widgets outlive the application in both setups, since it holds
 * pointers to them.
 */
#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "tests/support/app_fakes.h"
#include "tests/support/app_fixture.h"
#include "tests/support/platform_required.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/recording_widget.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

// Records what the platform layer asks of the application instead of opening a window.
class EventApp : public Tavo::TavoAppBase
{
public:
    // Switching between windowed and full screen ends in this call, so the count stands for the
    // number of mode switches.
    void MakeWindow() override { ++makeWindowCalls; }
    void CloseRequest() override { ++closeRequests; }
    void AppGotFocus() override { log->Add("app.GotFocus"); }
    void AppLostFocus() override { log->Add("app.LostFocus"); }

    CallLog* log = nullptr;
    int makeWindowCalls = 0;
    int closeRequests = 0;
};

using Calls = std::vector<std::string>;

// The application's own widget manager, mapped as for a 1920 by 1080 window: the 800 by 600 screen
// sits between bars at window x 240 and 1680, 1.8 window units per logical pixel. "left" and
// "right" split the screen, "inner" sits in "right" at logical (500, 100), and "field" holds the
// keyboard focus without being anywhere under the pointer.
struct EventFixture : AppFixture
{
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS));
        // Drops whatever start-up queued, so that a test sees its own events and no others.
        SDL_FlushEvents(0, 0xFFFFFFFF);
        app.log = &log;
        Attach(app);
        widgets = app.widgetManager.get();
        widgets->width = 800;
        widgets->height = 600;
        widgets->mouseDestRect = {0, 0, 800, 600};
        // A 4:3 picture 1080 high is 1440 wide, which leaves (1920 - 1440) / 2 = 240 for each bar.
        // A window point maps to ((x - 240) / 1.8, y / 1.8), so (1158, 198) becomes (510, 110).
        widgets->mouseSourceRect = {240, 0, 1440, 1080};
        widgets->AddWidget(&left);
        widgets->AddWidget(&right);
        right.AddWidget(&inner);
        widgets->AddWidget(&field);
        widgets->SetFocus(&field);
        // Adding widgets and setting the focus may log entries of their own, which are not part of
        // any test.
        log.Clear();
    }

    // Pushes the events, lets the application drain the queue and returns what the widgets saw.
    Calls Deliver(std::vector<SDL_Event> events)
    {
        log.Clear();
        for (SDL_Event& e : events)
            EXPECT_TRUE(SDL_PushEvent(&e));
        int handled = 0;
        // Keeps going while the application reports more work. The limit of 100 ends the loop if
        // the queue never runs dry, so a fault shows up as a failed comparison and not as a hang.
        while (app.ProcessEvents() && handled < 100)
            ++handled;
        return log.entries;
    }

    CallLog log;
    RecordingWidget left{"left", &log, {0, 0, 400, 600}};
    RecordingWidget right{"right", &log, {400, 0, 400, 600}};
    RecordingWidget inner{"inner", &log, {100, 100, 50, 50}};
    RecordingWidget field{"field", &log, {0, 0, 0, 0}};
    // Declared after the widgets so that it is destroyed first and detaches them.
    EventApp app;
    Tavo::WidgetManager* widgets = nullptr;
};

SDL_Event Down(Uint8 button, float x, float y, Uint8 clicks = 1)
{
    return MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, button, x, y, clicks);
}

SDL_Event Up(Uint8 button, float x, float y, Uint8 clicks = 1)
{
    return MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, button, x, y, clicks);
}

// One row of the pointer table: events pushed together, the exact log they must produce, and the
// manager's pointer position afterwards. The position is checked separately because a pointer over
// a bar reaches no widget and so leaves nothing in the log.
struct PointerCase
{
    const char* name;
    std::vector<SDL_Event> events;
    Calls expected;
    Tavo::Point lastMouse; // logical, unclipped
};

class PointerEvents : public EventFixture, public ::testing::WithParamInterface<PointerCase>
{
};

// The bars belong to the window, so mouseInWindow has to be true even for rows that end at logical
// x 800 or -133.
TEST_P(PointerEvents, Events_PointerReachesWidgetsInTheirOwnCoordinates)
{
    const PointerCase& c = GetParam();
    EXPECT_EQ(Deliver(c.events), c.expected);
    EXPECT_EQ(widgets->lastMouseX, c.lastMouse.x);
    EXPECT_EQ(widgets->lastMouseY, c.lastMouse.y);
    EXPECT_TRUE(app.mouseInWindow);
}

// Positions are cut towards zero: 1679 gives 1439 / 1.8 = 799.4, so 799, and window x 0 gives
// -133.3, so -133. A pressed widget keeps the pointer until release. In the drag row, logical x
// 533 is beyond the 400 wide "left", which still gets the drag and the release, and "right" is
// entered only afterwards at 533 - 400 = 133. A press carries count 2 on the second click and 1
// again on the third, while releases have count 1. The wheel follows the focus, not the pointer.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerEvents,
    ::testing::Values(
        PointerCase{"LeftPressAtTheLeftBarEdge",
                    {Down(SDL_BUTTON_LEFT, 240, 540)},
                    {"left.Enter", "left.Move(0,300)", "left.Down(0,300,b0,c1)"},
                    {0, 300}},
        PointerCase{"RightClickAtTheLastDrawnPixel",
                    {Down(SDL_BUTTON_RIGHT, 1679, 1079), Up(SDL_BUTTON_RIGHT, 1679, 1079)},
                    {"right.Enter", "right.Move(399,599)", "right.Down(399,599,b1,c1)", "right.Drag(399,599)",
                     "right.Up(399,599,b1,c1)"},
                    {799, 599}},
        PointerCase{"RightBarEdgeIsPastTheScreen",
                    {MouseMotionEvent(1600, 540), MouseMotionEvent(1680, 540)},
                    {"right.Enter", "right.Move(355,300)", "right.Leave"},
                    {800, 300}},
        PointerCase{"MotionInTheBarIsNotClipped", {MouseMotionEvent(0, 10)}, {}, {-133, 5}},
        PointerCase{"NestedWidgetGetsMiddlePressInItsCoordinates",
                    {Down(SDL_BUTTON_MIDDLE, 1158, 198)},
                    {"inner.Enter", "inner.Move(10,10)", "inner.Down(10,10,b2,c1)"},
                    {510, 110}},
        PointerCase{"RightDoubleClick",
                    {Down(SDL_BUTTON_RIGHT, 960, 540, 2)},
                    {"right.Enter", "right.Move(0,300)", "right.Down(0,300,b1,c2)"},
                    {400, 300}},
        PointerCase{"MiddleDoubleClickCountsAsRight",
                    {Down(SDL_BUTTON_MIDDLE, 960, 540, 2)},
                    {"right.Enter", "right.Move(0,300)", "right.Down(0,300,b1,c2)"},
                    {400, 300}},
        PointerCase{"TripleClickIsOneTwoOne",
                    {Down(SDL_BUTTON_LEFT, 960, 540, 1), Up(SDL_BUTTON_LEFT, 960, 540, 1),
                     Down(SDL_BUTTON_LEFT, 960, 540, 2), Up(SDL_BUTTON_LEFT, 960, 540, 2),
                     Down(SDL_BUTTON_LEFT, 960, 540, 3), Up(SDL_BUTTON_LEFT, 960, 540, 3)},
                    // Each release is preceded by a drag to the release point.
                    {"right.Enter", "right.Move(0,300)", "right.Down(0,300,b0,c1)", "right.Drag(0,300)",
                     "right.Up(0,300,b0,c1)", "right.Down(0,300,b0,c2)", "right.Drag(0,300)", "right.Up(0,300,b0,c1)",
                     "right.Down(0,300,b0,c1)", "right.Drag(0,300)", "right.Up(0,300,b0,c1)"},
                    {400, 300}},
        PointerCase{"DragOffThePressedWidgetAndRelease",
                    {Down(SDL_BUTTON_LEFT, 600, 540), MouseMotionEvent(1200, 540), Up(SDL_BUTTON_LEFT, 1200, 540)},
                    {"left.Enter", "left.Move(200,300)", "left.Down(200,300,b0,c1)", "left.Drag(533,300)", "left.Leave",
                     "left.Drag(533,300)", "left.Up(533,300,b0,c1)", "right.Enter", "right.Move(133,300)"},
                    {533, 300}},
        PointerCase{"WheelGoesToTheFocusWidget",
                    {MouseMotionEvent(600, 540), MouseWheelEvent(-2)},
                    {"left.Enter", "left.Move(200,300)", "field.Wheel(-2)"},
                    {200, 300}}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(EventFixture, Events_KeysReachFocusWidgetWithFrameworkCodesAndCharacters)
{
    // The expected calls are what the focus widget logs. screenSwitches is 0 or 1, and the check
    // on the windowed flag below relies on that.
    struct Case
    {
        const char* name;
        std::vector<SDL_Event> events;
        Calls expected;
        int screenSwitches;
    };
    // KeyDown carries a key code and KeyChar a character: the A key gives 65 and then 97.
    // Modifiers change the character alone, so Shift+2 gives 50 and then 64 ('@'), and Ctrl+C
    // gives 67 and then 3. Enter has a code but no character. Alt+Enter is used up by the mode
    // switch and reaches no widget, but its repeats don't switch again and arrive as a plain
    // KeyDown(13). In the text row the two bytes of the accented letter are dropped, leaving 104
    // and 33.
    const Case cases[] = {
        {"letter", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A)}, {"field.KeyDown(65)", "field.KeyChar(97)"}, 0},
        {"shift 2",
         {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_2, SDL_KMOD_LSHIFT)},
         {"field.KeyDown(50)", "field.KeyChar(64)"},
         0},
        {"ctrl c",
         {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_C, SDL_KMOD_LCTRL)},
         {"field.KeyDown(67)", "field.KeyChar(3)"},
         0},
        {"enter alone", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN)}, {"field.KeyDown(13)"}, 0},
        {"repeat is a press", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_LEFT, SDL_KMOD_NONE, true)}, {"field.KeyDown(37)"}, 0},
        {"key up", {KeyEvent(SDL_EVENT_KEY_UP, SDLK_ESCAPE)}, {"field.KeyUp(27)"}, 0},
        {"alt enter switches mode", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_RALT)}, {}, 1},
        {"alt keypad enter", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_KP_ENTER, SDL_KMOD_LALT)}, {}, 1},
        {"held alt enter repeating",
         {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_LALT, true)},
         {"field.KeyDown(13)"},
         0},
        // Only the printable ASCII bytes of a text become characters.
        {"text", {TextInputEvent("h\xC3\xA9!")}, {"field.KeyChar(104)", "field.KeyChar(33)"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one application, so its mode and call count carry over from one to the
        // next. Each case is measured against the values it started with.
        const bool windowedBefore = app.windowed;
        const int before = app.makeWindowCalls;
        EXPECT_EQ(Deliver(c.events), c.expected);
        EXPECT_EQ(app.makeWindowCalls - before, c.screenSwitches);
        EXPECT_EQ(app.windowed != windowedBefore, c.screenSwitches == 1);
    }
    // Held keys are known to the manager; a release forgets them.
    EXPECT_TRUE(widgets->IsKeyDown(65));
    // The A pressed in the first case has been held through all the others, since the only release
    // among them was Escape.
    Deliver({KeyEvent(SDL_EVENT_KEY_UP, SDLK_A)});
    EXPECT_FALSE(widgets->IsKeyDown(65));
}

TEST_F(EventFixture, Events_WindowStateReachesWidgetsAndApplication)
{
    // Quitting and closing the window both end in CloseRequest, one call each, and no widget hears
    // of either.
    EXPECT_EQ(Deliver({QuitEvent(), WindowEvent(SDL_EVENT_WINDOW_CLOSE_REQUESTED)}), Calls{});
    EXPECT_EQ(app.closeRequests, 2);

    // Losing the window releases the held key and the focus widget's focus, and after the
    // application's own handling the held button.
    Deliver({KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A), Down(SDL_BUTTON_LEFT, 600, 540)});
    // The held button is released where the pointer was last seen: window (600, 540) is (200, 300)
    // in "left". The key goes up before the focus is lost, so the focus widget still gets its
    // KeyUp.
    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST)}),
              (Calls{"field.KeyUp(65)", "field.LostFocus", "app.LostFocus", "left.Up(200,300,b0,c1)"}));
    EXPECT_FALSE(app.active);
    EXPECT_FALSE(widgets->appHasFocus);
    EXPECT_EQ(widgets->pressedWidget, nullptr);
    EXPECT_FALSE(left.isDown);

    // Still inactive while minimised, even with focus back.
    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_MINIMIZED), WindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED)}),
              Calls{});
    EXPECT_TRUE(app.minimised);
    // Drawing clears the dirty marks. Without this step the check after the restore would pass on
    // marks left over from the set-up.
    widgets->DrawScreen();
    ASSERT_FALSE(left.dirty);
    // The focus came back while the window was minimised, and its effects were held back until
    // now: the application is active only when it has the focus and is not minimised.
    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_RESTORED)}), (Calls{"field.GotFocus", "app.GotFocus"}));
    EXPECT_TRUE(app.active);
    EXPECT_TRUE(widgets->appHasFocus);
    // Everything is drawn again.
    for (const RecordingWidget* w : {&left, &right, &inner, &field})
        EXPECT_TRUE(w->dirty) << w->name;

    // The pointer can leave only once, so the second event adds no further Leave.
    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE), WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE)}),
              Calls{"left.Leave"});
    EXPECT_FALSE(app.mouseInWindow);
    EXPECT_FALSE(widgets->mouseIn);
}

TEST_F(EventFixture, Events_ModalWidgetBlocksTheWidgetsBelowIt)
{
    // A dialog at logical (300, 200), over both halves of the screen.
    RecordingWidget dialog("dialog", &log, {300, 200, 200, 200});
    // This widget is local and is destroyed before the fixture's application, so the test has to
    // remove it from the manager before it ends.
    widgets->AddWidget(&dialog);
    log.Clear();
    widgets->AddBaseModal(&dialog);
    EXPECT_EQ(log.entries, Calls{"field.LostFocus"});

    // Window (420, 540) is logical (100, 300), over "left" and outside the dialog. Window (870,
    // 450) is logical (350, 250), which is (50, 50) inside the dialog and also over "left". The
    // same list is delivered with and without the modal dialog.
    const std::vector<SDL_Event> clickLeftThenDialog = {
        Down(SDL_BUTTON_LEFT, 420, 540),  Up(SDL_BUTTON_LEFT, 420, 540),  KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_B),
        Down(SDL_BUTTON_LEFT, 870, 450), Up(SDL_BUTTON_LEFT, 870, 450),
    };
    // The first click and the key leave no trace: "left" is blocked by the modal dialog, and the
    // keyboard focus was taken from "field" when the dialog became modal.
    EXPECT_EQ(Deliver(clickLeftThenDialog),
              (Calls{"dialog.Enter", "dialog.Move(50,50)", "dialog.Down(50,50,b0,c1)", "dialog.Drag(50,50)",
                     "dialog.Up(50,50,b0,c1)"}));

    log.Clear();
    // Ending the modal state gives the focus back, and removing the widget then takes the pointer
    // off it. The two entries follow the order of these calls.
    widgets->RemoveBaseModal(&dialog);
    widgets->RemoveWidget(&dialog);
    EXPECT_EQ(log.entries, (Calls{"field.GotFocus", "dialog.Leave"}));
    // Both clicks now land in "left", at x 100 and 350, so it is entered once and the second click
    // begins with a Move.
    EXPECT_EQ(Deliver(clickLeftThenDialog),
              (Calls{"left.Enter", "left.Move(100,300)", "left.Down(100,300,b0,c1)", "left.Drag(100,300)",
                     "left.Up(100,300,b0,c1)", "field.KeyDown(66)", "field.KeyChar(98)", "left.Move(350,250)",
                     "left.Down(350,250,b0,c1)", "left.Drag(350,250)", "left.Up(350,250,b0,c1)"}));
}

TEST_F(EventFixture, Events_MessageBoxForgetsHeldKeysAndReleasesHeldButtons)
{
    // The second press moves the pointer to (700 - 240) / 1.8 = 255.6, cut to 255. Both releases
    // are therefore expected at x 255, although the left button went down at 200.
    Deliver({KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A), Down(SDL_BUTTON_LEFT, 600, 540), Down(SDL_BUTTON_RIGHT, 700, 540)});
    // Starts from a value other than zero so that the check below proves a reset. Time owed from
    // before the box must not be caught up afterwards.
    app.timeOwed = 150.0;
    log.Clear();
    app.MsgBox("text", "title", 0);
    // What was held when the box opened counts as released meanwhile: the buttons get their release,
    // the keys are forgotten without a KeyUp.
    EXPECT_EQ(log.entries, (Calls{"left.Up(255,300,b0,c1)", "left.Up(255,300,b1,c1)"}));
    EXPECT_FALSE(widgets->IsKeyDown(65));
    EXPECT_EQ(widgets->pressedWidget, nullptr);
    EXPECT_FALSE(left.isDown);
    EXPECT_DOUBLE_EQ(app.timeOwed, 0.0);
    // The real releases that follow change nothing for the widgets but the focus widget's KeyUp.
    EXPECT_EQ(Deliver({KeyEvent(SDL_EVENT_KEY_UP, SDLK_A), Up(SDL_BUTTON_LEFT, 700, 540)}),
              (Calls{"field.KeyUp(65)"}));
}

TEST_F(EventFixture, Events_MinimisedWindowStopsWidgetUpdates)
{
    Deliver({WindowEvent(SDL_EVENT_WINDOW_MINIMIZED)});
    log.Clear();
    app.UpdateFrames();
    EXPECT_EQ(log.entries, Calls{});
    Deliver({WindowEvent(SDL_EVENT_WINDOW_RESTORED)});
    log.Clear();
    app.UpdateFrames();
    EXPECT_EQ(log.Filtered({"left."}), Calls{"left.Update"});
    EXPECT_EQ(log.Filtered({"inner."}), Calls{"inner.Update"});
    // The counter also moved for the update made while minimised, so it is the widgets that pause
    // and not the application's own count.
    EXPECT_EQ(app.updateCount, 2u);
}

TEST_F(EventFixture, Events_DuringPlaybackOnlyCloseActs)
{
    app.demoPlaying = true;
    // Input and the loss of focus are taken from the queue without effect, which is why the
    // application is still active below. The quit event comes last and still gets through.
    EXPECT_EQ(Deliver({Down(SDL_BUTTON_LEFT, 960, 540), KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A),
                       WindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST), QuitEvent()}),
              Calls{});
    EXPECT_EQ(app.closeRequests, 1);
    EXPECT_TRUE(app.active);
}

// The same path end to end: a real window under the X server, resized to 1920 by 1080, and events
// pushed into SDL's queue for it.
class WindowApp : public Tavo::TavoAppBase
{
public:
    // The logical size has to be known before Init makes the window. At 800 by 600 it gives the
    // same letterbox as the hand-set mapping above.
    WindowApp()
    {
        width = 800;
        height = 600;
    }
    void AppGotFocus() override { log->Add("app.GotFocus"); }
    void AppLostFocus() override { log->Add("app.LostFocus"); }

    CallLog* log = nullptr;
};

// SDL_Event is a union whose members keep the window id in their own fields, so the type decides
// which one is written. Types not listed are taken to be window events, the only others this test
// delivers.
void SetWindowId(SDL_Event& e, SDL_WindowID id)
{
    switch (e.type)
    {
    case SDL_EVENT_MOUSE_MOTION: e.motion.windowID = id; break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: e.button.windowID = id; break;
    case SDL_EVENT_MOUSE_WHEEL: e.wheel.windowID = id; break;
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP: e.key.windowID = id; break;
    case SDL_EVENT_TEXT_INPUT: e.text.windowID = id; break;
    default: e.window.windowID = id; break;
    }
}

class WindowEvents : public AppFixture
{
};

TEST_F(WindowEvents, Events_ReachWidgetsThroughARealLetterboxedWindow)
{
    CallLog log;
    // These are declared outside the inner block so that the application, which holds pointers to
    // them, is destroyed first.
    RecordingWidget left("left", &log, {0, 0, 400, 600});
    RecordingWidget right("right", &log, {400, 0, 400, 600});
    RecordingWidget inner("inner", &log, {100, 100, 50, 50});
    RecordingWidget field("field", &log, {0, 0, 0, 0});
    RecordingWidget dialog("dialog", &log, {300, 200, 200, 200});
    {
        WindowApp app;
        Attach(app);
        // Set before Init, because the focus hooks write through this pointer and a new window may
        // gain the focus at once.
        app.log = &log;
        app.Init();
        if (!app.window)
            TAVO_PLATFORM_MISSING("no window or OpenGL context under this display");
        Tavo::WidgetManager& widgets = *app.widgetManager;
        const SDL_WindowID windowId = SDL_GetWindowID(app.window);
        // Stamps the events with the real window's id, queues them and drains the queue. The limit
        // of 1000 passes ends the loop even if the window system keeps adding events.
        auto deliver = [&](std::vector<SDL_Event> events) {
            for (SDL_Event& e : events)
            {
                SetWindowId(e, windowId);
                EXPECT_TRUE(SDL_PushEvent(&e));
            }
            for (int i = 0; i < 1000 && app.ProcessEvents(); ++i)
            {
            }
        };

        SDL_SetWindowSize(app.window, 1920, 1080);
        // Resizing may be asynchronous, so this waits for the window system before the next
        // delivery drains the events that came of it.
        SDL_SyncWindow(app.window);
        // Whatever the real pointer did so far ends outside the window.
        deliver({WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE)});
        // All positions in the steps below depend on this mapping, so the test stops here if it
        // differs.
        ASSERT_EQ(widgets.mouseSourceRect, (Tavo::Rect{240, 0, 1440, 1080}));
        ASSERT_EQ(widgets.mouseDestRect, (Tavo::Rect{0, 0, 800, 600}));
        // A test display may never give the window the focus by itself, so the event is supplied.
        // An inactive application would upset the focus entries expected later.
        deliver({WindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED)});
        ASSERT_TRUE(app.active);
        // The dialog is left out because a later step adds it.
        for (RecordingWidget* w : {&left, &right, &field})
            widgets.AddWidget(w);
        right.AddWidget(&inner);
        widgets.SetFocus(&field);

        struct Step
        {
            const char* name;
            std::vector<SDL_Event> events;
            std::function<void()> before; // acts on the tree first, when set
            Calls expected;
        };
        // The steps run in order and build on each other: the pointer stays where the last step
        // left it, and keys stay held. 2 and F1 go down in the keys step and B while the dialog
        // closes, none of them with a release, so the last step must see all three go up together
        // with Shift.
        const Step steps[] = {
            {"pointer onto the nested widget", {MouseMotionEvent(1158, 198)}, {}, {"inner.Enter", "inner.Move(10,10)"}},
            {"left double click",
             {Down(SDL_BUTTON_LEFT, 1158, 198, 1), Up(SDL_BUTTON_LEFT, 1158, 198, 1),
              Down(SDL_BUTTON_LEFT, 1158, 198, 2), Up(SDL_BUTTON_LEFT, 1158, 198, 2)},
             {},
             {"inner.Down(10,10,b0,c1)", "inner.Drag(10,10)", "inner.Up(10,10,b0,c1)", "inner.Down(10,10,b0,c2)",
              "inner.Drag(10,10)", "inner.Up(10,10,b0,c1)"}},
            {"right click at the last drawn pixel",
             {Down(SDL_BUTTON_RIGHT, 1679, 1079), Up(SDL_BUTTON_RIGHT, 1679, 1079)},
             {},
             {"inner.Leave", "right.Enter", "right.Move(399,599)", "right.Down(399,599,b1,c1)", "right.Drag(399,599)",
              "right.Up(399,599,b1,c1)"}},
            {"keys and characters",
             {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A), KeyEvent(SDL_EVENT_KEY_UP, SDLK_A),
              KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_2, SDL_KMOD_LSHIFT), KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_F1),
              TextInputEvent("ok")},
             {},
             {"field.KeyDown(65)", "field.KeyChar(97)", "field.KeyUp(65)", "field.KeyDown(50)", "field.KeyChar(64)",
              "field.KeyDown(112)", "field.KeyChar(111)", "field.KeyChar(107)"}},
            {"a modal dialog takes the pointer and the focus",
             {},
             [&] {
                 // The widget covers nothing under the pointer, which is at logical (799, 599). It
                 // is the modal state that makes "right" lose the pointer and "field" the focus.
                 widgets.AddWidget(&dialog);
                 widgets.AddBaseModal(&dialog);
             },
             {"right.Leave", "field.LostFocus"}},
            {"below the dialog nothing is hit and no key arrives",
             {Down(SDL_BUTTON_LEFT, 420, 540), Up(SDL_BUTTON_LEFT, 420, 540), KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_B),
              MouseWheelEvent(1)},
             {},
             {}},
            {"the dialog gets its click",
             {Down(SDL_BUTTON_LEFT, 870, 450), Up(SDL_BUTTON_LEFT, 870, 450)},
             {},
             {"dialog.Enter", "dialog.Move(50,50)", "dialog.Down(50,50,b0,c1)", "dialog.Drag(50,50)",
              "dialog.Up(50,50,b0,c1)"}},
            {"closing the dialog gives the focus back",
             {Down(SDL_BUTTON_LEFT, 420, 540), Up(SDL_BUTTON_LEFT, 420, 540), KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_B)},
             [&] {
                 // Runs before the clicks are delivered, so the returned focus and the dialog's
                 // Leave come first, and the same points that were blocked now reach "left".
                 widgets.RemoveBaseModal(&dialog);
                 widgets.RemoveWidget(&dialog);
             },
             {"field.GotFocus", "dialog.Leave", "left.Enter", "left.Move(100,300)", "left.Down(100,300,b0,c1)",
              "left.Drag(100,300)", "left.Up(100,300,b0,c1)", "field.KeyDown(66)", "field.KeyChar(98)"}},
            {"the window loses and regains the focus",
             {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_LSHIFT), WindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST),
              WindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED)},
             {},
             // Every key still held is released, in key-code order: Shift, 2, B, F1.
             {"field.KeyDown(16)", "field.KeyUp(16)", "field.KeyUp(50)", "field.KeyUp(66)", "field.KeyUp(112)",
              "field.LostFocus", "app.LostFocus", "field.GotFocus", "app.GotFocus"}},
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.name);
            // Cleared before the step's own action, so that what the action logs is compared along
            // with the results of the events.
            log.Clear();
            if (step.before)
                step.before();
            deliver(step.events);
            EXPECT_EQ(log.entries, step.expected);
        }
    }
    // Comes after the inner block, when the application has already been destroyed, so SDL is
    // still running during its clean-up.
    SDL_Quit();
}

} // namespace
