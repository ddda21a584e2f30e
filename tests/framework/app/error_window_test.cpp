#include "framework/app/error_window.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_video.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/platform_required.h"
#include "tests/support/sdl_events.h"

using namespace TestSupport;

namespace
{

// Where a person clicks, in window pixels from the box's bottom centre: the middle of OK, and the
// same height near the left edge.
constexpr float kOkAboveBottom = 44.0f;

enum class Where
{
    kOk,
    kBesideOk,
};

struct Input
{
    SDL_EventType type;
    SDL_Keycode key = 0;
    Where where = Where::kOk;
};

// The case's input, pushed once the box's window shows, as a person or the session would send it.
struct Script
{
    std::vector<Input> inputs;
    bool shown = false;
    std::string title;
};

SDL_Event ToEvent(const Input& input, SDL_WindowID windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const float x = input.where == Where::kOk ? width / 2.0f : 6.0f;
    const float y = static_cast<float>(height) - kOkAboveBottom;
    SDL_Event event{};
    switch (input.type)
    {
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
        event = MouseButtonEvent(input.type, SDL_BUTTON_LEFT, x, y);
        event.button.windowID = windowId;
        break;
    case SDL_EVENT_KEY_DOWN:
        event = KeyEvent(input.type, input.key);
        event.key.windowID = windowId;
        break;
    case SDL_EVENT_QUIT:
        event = QuitEvent();
        break;
    default:
        event = WindowEvent(input.type, windowId);
        break;
    }
    return event;
}

bool SDLCALL PushOnShown(void* userdata, SDL_Event* event)
{
    auto* script = static_cast<Script*>(userdata);
    if (event->type != SDL_EVENT_WINDOW_SHOWN || script->shown)
        return true;
    script->shown = true;
    script->title = SDL_GetWindowTitle(SDL_GetWindowFromID(event->window.windowID));
    for (const Input& input : script->inputs)
    {
        SDL_Event pushed = ToEvent(input, event->window.windowID);
        SDL_PushEvent(&pushed);
    }
    return true;
}

class ErrorWindowTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
        SDL_Quit();
    }
};

// The box closes on a quit request and on its window's close as on OK, so a copy that shows it
// before its main loop still ends when the session or a launcher asks; clicks beside OK, or a
// press on OK let go elsewhere, leave it open.
TEST_F(ErrorWindowTest, ClosesOnOkEnterEscapeAQuitRequestOrItsClose)
{
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO))
        TAVO_PLATFORM_MISSING("no X display for the error box");
    struct Case
    {
        const char* name;
        std::vector<Input> inputs;
        Tavo::ErrorWindowEnd end;
    };
    using Tavo::ErrorWindowEnd;
    const Case cases[] = {
        {"a quit request", {{SDL_EVENT_QUIT}}, ErrorWindowEnd::kQuitRequested},
        {"the window's close", {{SDL_EVENT_WINDOW_CLOSE_REQUESTED}}, ErrorWindowEnd::kQuitRequested},
        {"Enter", {{SDL_EVENT_KEY_DOWN, SDLK_RETURN}}, ErrorWindowEnd::kAnswered},
        {"Escape", {{SDL_EVENT_KEY_DOWN, SDLK_ESCAPE}}, ErrorWindowEnd::kAnswered},
        {"a click on OK",
         {{SDL_EVENT_MOUSE_BUTTON_DOWN, 0, Where::kOk}, {SDL_EVENT_MOUSE_BUTTON_UP, 0, Where::kOk}},
         ErrorWindowEnd::kAnswered},
        {"a click beside OK, then a quit request",
         {{SDL_EVENT_MOUSE_BUTTON_DOWN, 0, Where::kBesideOk},
          {SDL_EVENT_MOUSE_BUTTON_UP, 0, Where::kBesideOk},
          {SDL_EVENT_QUIT}},
         ErrorWindowEnd::kQuitRequested},
        {"a press on OK let go beside it, then a quit request",
         {{SDL_EVENT_MOUSE_BUTTON_DOWN, 0, Where::kOk},
          {SDL_EVENT_MOUSE_BUTTON_UP, 0, Where::kBesideOk},
          {SDL_EVENT_QUIT}},
         ErrorWindowEnd::kQuitRequested},
    };
    // Longer than a line, with a word longer than a line, as a save folder's path is.
    const std::string text = "Another copy of Probe is running on the save folder "
                             "'/home/player/.local/share/tavo/yarv/a-folder-name-longer-than-a-line/'.\n"
                             "This copy closes.";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Script script;
        script.inputs = c.inputs;
        SDL_AddEventWatch(PushOnShown, &script);
        LogCapture log;
        EXPECT_EQ(Tavo::ShowErrorWindow("Probe", text), c.end);
        SDL_RemoveEventWatch(PushOnShown, &script);
        EXPECT_TRUE(script.shown);
        EXPECT_EQ(script.title, "Probe");
        EXPECT_TRUE(log.Texts().empty());
        // The box is gone with its window.
        int windows = -1;
        SDL_free(SDL_GetWindows(&windows));
        EXPECT_EQ(windows, 0);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
}

} // namespace
