#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "tests/support/app_fakes.h"
#include "tests/support/sdl_events.h"

using namespace TestSupport;

namespace
{

// Records what the platform layer asks of the application instead of opening a window.
class EventApp : public Tavo::TavoAppBase
{
public:
    void MakeWindow() override { ++makeWindowCalls; }
    void CloseRequest() override { ++closeRequests; }
    void AppGotFocus() override { layer->Record("app gotfocus"); }
    void AppLostFocus() override { layer->Record("app lostfocus"); }

    RecordingWidgetLayer* layer = nullptr;
    int makeWindowCalls = 0;
    int closeRequests = 0;
};

struct EventFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS));
        SDL_FlushEvents(0, 0xFFFFFFFF);
        auto layerOwned = std::make_unique<RecordingWidgetLayer>();
        layer = layerOwned.get();
        app.layer = layer;
        app.widgetLayer = std::move(layerOwned);
        app.clock = std::make_unique<FakeClock>(1000);
        // A 1920 by 1080 window: the 800 by 600 screen sits between bars at x 240 and 1680.
        app.mouseDestRect = {0, 0, 800, 600};
        app.mouseSourceRect = {240, 0, 1440, 1080};
    }
    void TearDown() override { SDL_Quit(); }

    // Pushes the events, lets the application drain the queue and returns what the layer saw.
    std::vector<std::string> Deliver(std::vector<SDL_Event> events)
    {
        layer->calls.clear();
        for (SDL_Event& e : events)
            EXPECT_TRUE(SDL_PushEvent(&e));
        int handled = 0;
        while (app.ProcessEvents() && handled < 100)
            ++handled;
        return layer->calls;
    }

    EventApp app;
    RecordingWidgetLayer* layer = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(EventFixture, Events_MouseReachesLayerInLogicalCoordinates)
{
    struct Case
    {
        const char* name;
        std::vector<SDL_Event> events;
        Calls expected;
    };
    const Case cases[] = {
        {"left down at the left bar edge",
         {MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 240, 540)},
         {"move 0 300", "down 0 300 1"}},
        {"right up at the right edge",
         {MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, SDL_BUTTON_RIGHT, 1680, 1080)},
         {"move 800 600", "up 800 600 -1"}},
        {"middle down", {MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_MIDDLE, 960, 540)},
         {"move 400 300", "down 400 300 3"}},
        {"double click of the right button",
         {MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_RIGHT, 960, 540, 2)},
         {"move 400 300", "down 400 300 -2"}},
        {"double click up is a plain up",
         {MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, SDL_BUTTON_LEFT, 960, 540, 2)},
         {"move 400 300", "up 400 300 1"}},
        {"triple click: 1, 2, 1",
         {MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 960, 540, 1),
          MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 960, 540, 2),
          MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 960, 540, 3)},
         {"move 400 300", "down 400 300 1", "move 400 300", "down 400 300 2", "move 400 300", "down 400 300 1"}},
        {"motion in the bar is not clipped", {MouseMotionEvent(0, 10)}, {"move -133 5"}},
        {"wheel", {MouseWheelEvent(-2)}, {"wheel -2"}},
        {"text", {TextInputEvent("h\xC3\xA9")}, {"text h\xC3\xA9"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Deliver(c.events), c.expected);
    }
    EXPECT_TRUE(app.mouseInWindow);
}

TEST_F(EventFixture, Events_KeysReachLayerWithFrameworkCodesAndCharacters)
{
    struct Case
    {
        const char* name;
        std::vector<SDL_Event> events;
        Calls expected;
        int screenSwitches;
    };
    const Case cases[] = {
        {"letter", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A)}, {"keydown 65", "char 97"}, 0},
        {"shift 2", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_2, SDL_KMOD_LSHIFT)}, {"keydown 50", "char 64"}, 0},
        {"ctrl c", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_C, SDL_KMOD_LCTRL)}, {"keydown 67", "char 3"}, 0},
        {"enter alone", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN)}, {"keydown 13"}, 0},
        {"repeat is a press", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_LEFT, SDL_KMOD_NONE, true)}, {"keydown 37"}, 0},
        {"key up", {KeyEvent(SDL_EVENT_KEY_UP, SDLK_ESCAPE)}, {"keyup 27"}, 0},
        {"alt enter switches mode", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_RALT)}, {}, 1},
        {"alt keypad enter", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_KP_ENTER, SDL_KMOD_LALT)}, {}, 1},
        {"held alt enter repeating",
         {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_LALT, true)},
         {"keydown 13"},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool windowedBefore = app.windowed;
        const int before = app.makeWindowCalls;
        EXPECT_EQ(Deliver(c.events), c.expected);
        EXPECT_EQ(app.makeWindowCalls - before, c.screenSwitches);
        EXPECT_EQ(app.windowed != windowedBefore, c.screenSwitches == 1);
    }
}

TEST_F(EventFixture, Events_WindowStateReachesApplication)
{
    EXPECT_EQ(Deliver({QuitEvent(), WindowEvent(SDL_EVENT_WINDOW_CLOSE_REQUESTED)}), Calls{});
    EXPECT_EQ(app.closeRequests, 2);

    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST)}), (Calls{"lostfocus", "app lostfocus", "reset"}));
    EXPECT_FALSE(app.active);
    // Still inactive while minimised, even with focus back.
    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_MINIMIZED), WindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED)}),
              Calls{});
    EXPECT_TRUE(app.minimised);
    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_RESTORED)}), (Calls{"gotfocus", "app gotfocus", "dirty"}));
    EXPECT_TRUE(app.active);

    app.mouseInWindow = true;
    EXPECT_EQ(Deliver({WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE), WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE)}),
              Calls{"exit"});
    EXPECT_FALSE(app.mouseInWindow);
}

TEST_F(EventFixture, Events_MinimisedWindowStopsWidgetUpdates)
{
    Deliver({WindowEvent(SDL_EVENT_WINDOW_MINIMIZED)});
    layer->calls.clear();
    app.UpdateFrames();
    EXPECT_TRUE(layer->CallsStartingWith("update").empty());
    Deliver({WindowEvent(SDL_EVENT_WINDOW_RESTORED)});
    layer->calls.clear();
    app.UpdateFrames();
    EXPECT_EQ(layer->CallsStartingWith("update").size(), 1u);
    EXPECT_EQ(app.updateCount, 2u);
}

TEST_F(EventFixture, Events_DuringPlaybackOnlyCloseActs)
{
    app.demoPlaying = true;
    EXPECT_EQ(Deliver({MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 960, 540),
                       KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A), WindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST), QuitEvent()}),
              Calls{});
    EXPECT_EQ(app.closeRequests, 1);
    EXPECT_TRUE(app.active);
}

} // namespace
