#include "framework/app/error_window.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_render.h>
#include <SDL3/SDL_video.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "framework/util/utf8.h"
#include "tests/support/box_watch.h"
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
    // A window event for the box's parent, the program's other window.
    bool toParent = false;
};

// The case's input, pushed once the box's window shows, as a person or the session would send it.
struct Script
{
    std::vector<Input> inputs;
    SDL_WindowID parentId = 0;
    bool shown = false;
    std::string title;
};

SDL_Event ToEvent(const Input& input, SDL_WindowID windowId, SDL_WindowID parentId)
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
        event = WindowEvent(input.type, input.toParent ? parentId : windowId);
        break;
    }
    return event;
}

bool SDLCALL PushOnShown(void* userdata, SDL_Event* event)
{
    auto* script = static_cast<Script*>(userdata);
    if (event->type != SDL_EVENT_WINDOW_SHOWN || script->shown || event->window.windowID == script->parentId)
        return true;
    script->shown = true;
    script->title = SDL_GetWindowTitle(SDL_GetWindowFromID(event->window.windowID));
    for (const Input& input : script->inputs)
    {
        SDL_Event pushed = ToEvent(input, event->window.windowID, script->parentId);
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
// press on OK let go elsewhere, leave it open. A quit request, which the close of the program's
// other window is too, stays in the queue for the main loop; the box's own close is no request.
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
        // Only over the program's window.
        bool needsParent = false;
    };
    using Tavo::ErrorWindowEnd;
    const Case cases[] = {
        {"a quit request", {{SDL_EVENT_QUIT}}, ErrorWindowEnd::kQuitRequested},
        {"the window's close", {{SDL_EVENT_WINDOW_CLOSE_REQUESTED}}, ErrorWindowEnd::kClosed},
        {"the program window's close",
         {{SDL_EVENT_WINDOW_CLOSE_REQUESTED, 0, Where::kOk, true}},
         ErrorWindowEnd::kQuitRequested,
         true},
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
    for (bool withParent : {false, true})
    {
        SDL_Window* parent = withParent ? SDL_CreateWindow("Program", 320, 240, 0) : nullptr;
        ASSERT_EQ(parent != nullptr, withParent) << SDL_GetError();
        // As the program's window is: its close alone is no quit request.
        if (withParent)
            SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        for (const Case& c : cases)
        {
            if (c.needsParent && !withParent)
                continue;
            SCOPED_TRACE(std::string(c.name) + (withParent ? " over the program's window" : " alone"));
            Script script;
            script.inputs = c.inputs;
            script.parentId = parent != nullptr ? SDL_GetWindowID(parent) : 0;
            SDL_AddEventWatch(PushOnShown, &script);
            LogCapture log;
            EXPECT_EQ(Tavo::ShowErrorWindow("Probe", text, parent), c.end);
            SDL_RemoveEventWatch(PushOnShown, &script);
            EXPECT_TRUE(script.shown);
            EXPECT_EQ(script.title, "Probe");
            EXPECT_TRUE(log.Texts().empty());
            // The box is gone with its window.
            int windows = -1;
            SDL_free(SDL_GetWindows(&windows));
            EXPECT_EQ(windows, withParent ? 1 : 0);
            SDL_PumpEvents();
            const bool passedOn = c.end == ErrorWindowEnd::kQuitRequested;
            EXPECT_EQ(SDL_HasEvent(SDL_EVENT_QUIT), passedOn && c.inputs.back().type == SDL_EVENT_QUIT);
            EXPECT_EQ(SDL_HasEvent(SDL_EVENT_WINDOW_CLOSE_REQUESTED), passedOn && c.inputs.back().toParent);
            SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        }
        SDL_ResetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
        if (parent != nullptr)
            SDL_DestroyWindow(parent);
    }
}

// An 8 by 8 cell of ink (true) and paper, row by row; rows above and below the cell come first
// and last when asked for.
using Cell = std::vector<bool>;

// What SDL's built-in font draws for the text in ink on paper, cell by cell, as the box scales it.
std::vector<Cell> FontCells(const std::string& text, size_t cells)
{
    const int width = static_cast<int>(8 * cells);
    SDL_Surface* surface = SDL_CreateSurface(width, 8, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderDebugText(renderer, 0, 0, text.c_str());
    SDL_RenderPresent(renderer);
    std::vector<Cell> result(cells, Cell(64));
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto* pixel = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            result[static_cast<size_t>(x / 8)][static_cast<size_t>(y * 8 + x % 8)] = pixel[0] < 128;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
    return result;
}

size_t InkOf(const Cell& cell)
{
    return static_cast<size_t>(std::count(cell.begin(), cell.end(), true));
}

// The box's first line as it is on the screen: from two rows above its cells to two below, each
// text pixel the box's scale of two makes a square of.
struct ScreenLine
{
    bool grabbed = false;
    // Rows -2 to 9 of each cell, 12 rows of 8.
    std::vector<std::vector<bool>> cells;

    Cell Rows(size_t cell, int first, int last) const
    {
        Cell rows;
        for (int y = first; y <= last; ++y)
            for (int x = 0; x < 8; ++x)
                rows.push_back(cells[cell][static_cast<size_t>((y + 2) * 8 + x)]);
        return rows;
    }
};

// The box's text starts 12 pixels in from its left and top, in 8-pixel cells, all drawn at twice
// the size.
constexpr int kTextLeft = 12;
constexpr int kTextTop = 12;

bool GrabFirstLine(Display* display, Window window, size_t cells, ScreenLine& line)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    line.cells.assign(cells, std::vector<bool>(12 * 8));
    // A window not drawn yet is black; the box's paper is light.
    bool inked = (XGetPixel(image, 2, 2) & image->red_mask) >= image->red_mask / 2;
    bool anyInk = false;
    for (size_t cell = 0; cell < cells; ++cell)
    {
        for (int y = -2; y < 10; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                const int screenX = 2 * (kTextLeft + 8 * static_cast<int>(cell) + x);
                const int screenY = 2 * (kTextTop + y);
                const unsigned long pixel = XGetPixel(image, screenX, screenY);
                const bool ink = (pixel & image->red_mask) < image->red_mask / 2;
                line.cells[cell][static_cast<size_t>((y + 2) * 8 + x)] = ink;
                anyInk = anyInk || ink;
            }
        }
    }
    XDestroyImage(image);
    return inked && anyInk;
}

// A save folder under a home with letters past ASCII: SDL's built-in font draws ASCII and Latin-1
// only, and draws one box glyph for anything else. The box keeps such a folder legible: a Latin
// letter of the extensions as its base letter with its mark, and any other character as its code
// point. Read back from the screen, as the player sees it.
TEST_F(ErrorWindowTest, ShowsAFolderWithLettersPastAsciiLegibly)
{
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO))
        TAVO_PLATFORM_MISSING("no X display for the error box");
    // Cells: L with a stroke, c with a caron, o with an acute (Latin-1), a space, then the code
    // point of a Cyrillic letter, "<U+0416>".
    const std::string folder = "\xC5\x81\xC4\x8D\xC3\xB3 \xD0\x96";
    constexpr size_t kCells = 12;
    const Cell unknown = FontCells("\xC4\x80", 1)[0];
    const std::vector<Cell> letters = FontCells("Lco", 3);
    const std::vector<Cell> code = FontCells("<U+0416>", 8);
    // What the assertions below ask of the line, as one answer: the watch reads until it holds.
    const auto legible = [&](const ScreenLine& read) {
        const Cell stroked = read.Rows(0, 0, 7);
        bool whole = stroked != unknown && InkOf(stroked) >= InkOf(letters[0]) + 2;
        for (size_t i = 0; i < 64; ++i)
            whole = whole && (!letters[0][i] || stroked[i]);
        whole = whole && read.Rows(1, 1, 7) == Cell(letters[1].begin() + 8, letters[1].end()) &&
                InkOf(read.Rows(1, -2, 0)) >= 3u;
        whole = whole && read.Rows(2, 1, 7) == Cell(letters[2].begin() + 8, letters[2].end()) &&
                InkOf(read.Rows(2, -2, 0)) >= 3u;
        for (size_t i = 0; i < code.size(); ++i)
            whole = whole && read.Rows(4 + i, 0, 7) == code[i];
        return whole;
    };
    std::mutex grabbed;
    ScreenLine line;
    {
        // Well inside the watch's bound, so that the box is always ended.
        const auto lastLook = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        TestSupport::BoxWatch watch("Probe", [&](Display* display, Window window) {
            // Other tests' windows share the display and may stand over the box for a while: it is
            // raised over them and read until it shows its text, or for a few seconds; what it
            // showed last is judged below.
            std::lock_guard<std::mutex> lock(grabbed);
            XRaiseWindow(display, window);
            XSync(display, False);
            const bool drawn = GrabFirstLine(display, window, kCells, line);
            if (!(drawn && legible(line)) && std::chrono::steady_clock::now() < lastLook)
                return false;
            line.grabbed = true;
            SDL_Event quit = QuitEvent();
            SDL_PushEvent(&quit);
            return true;
        });
        Tavo::ShowErrorWindow("Probe", folder + "\nis where the saves are.");
    }
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    std::lock_guard<std::mutex> lock(grabbed);
    ASSERT_TRUE(line.grabbed);
    // The L whole, and a stroke through it.
    const Cell stroked = line.Rows(0, 0, 7);
    EXPECT_NE(stroked, unknown);
    for (size_t i = 0; i < 64; ++i)
        EXPECT_TRUE(!letters[0][i] || stroked[i]) << "pixel " << i << " of the L";
    EXPECT_GE(InkOf(stroked), InkOf(letters[0]) + 2);
    // The c whole below its mark, and the caron in the rows above the letter's body.
    EXPECT_EQ(line.Rows(1, 1, 7), Cell(letters[1].begin() + 8, letters[1].end()));
    EXPECT_GE(InkOf(line.Rows(1, -2, 0)), 3u);
    // The o whole below its acute, which the font has a glyph for but draws as its box.
    EXPECT_EQ(line.Rows(2, 1, 7), Cell(letters[2].begin() + 8, letters[2].end()));
    EXPECT_GE(InkOf(line.Rows(2, -2, 0)), 3u);
    // The Cyrillic letter as its code point.
    for (size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(line.Rows(4 + i, 0, 7), code[i]) << "cell " << i << " of the code point";
}

// What DrawErrorText (or, for the font's own drawing, SDL) puts in a strip of cells, with three rows
// of room above them and two below.
std::vector<bool> DrawnStrip(const std::string& text, int cells, bool bySdl = false)
{
    const int width = 8 * cells;
    SDL_Surface* surface = SDL_CreateSurface(width, 13, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (bySdl)
        SDL_RenderDebugText(renderer, 0, 3, text.c_str());
    else
        Tavo::DrawErrorText(renderer, 0, 3, text);
    SDL_RenderPresent(renderer);
    std::vector<bool> ink;
    for (int y = 0; y < 13; ++y)
    {
        for (int x = 0; x < width; ++x)
            ink.push_back(static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4] < 128);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
    return ink;
}

// Every text takes the cells it draws in, so that lines wrap where they end on the screen.
TEST(ErrorWindowText, TakesACellForEachLetterAndTheWidthOfEachCodePoint)
{
    struct Case
    {
        const char* name;
        std::string text;
        size_t cells;
    };
    const Case cases[] = {
        {"ASCII", "/home/ann", 9},
        {"Latin-1", "Jos\xC3\xA9", 4},
        {"the Latin extensions", "\xC5\x81\xC3\xB3" "d\xC5\xBA", 4},
        {"a ligature", "\xC5\x93uvre", 6},
        {"a combining mark", "Jose\xCC\x81", 4},
        {"another script", "\xD0\x96", 8},
        {"a byte that is no UTF-8", "a\xFF", 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tavo::ErrorTextCells(c.text), c.cells);
    }
}

// Each letter of Latin-1 and of U+0100 to U+017F draws as a letter, never as the font's box for
// what it lacks, and a combining mark goes over the letter before it, as its composed form would.
TEST(ErrorWindowText, DrawsEveryLetterOfTheLatinExtensionsAndCombiningMarks)
{
    // The font's box, as SDL draws U+0100.
    const std::vector<bool> unknown = DrawnStrip("\xC4\x80", 1, true);
    for (uint32_t codePoint = 0xC0; codePoint < 0x180; ++codePoint)
    {
        // The multiplication and division signs are no letters: they show as their code points.
        if (codePoint == 0xD7 || codePoint == 0xF7)
            continue;
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << codePoint);
        std::string letter;
        Tavo::Utf8Append(letter, codePoint);
        const size_t cells = Tavo::ErrorTextCells(letter);
        ASSERT_TRUE(cells == 1 || cells == 2);
        const std::vector<bool> drawn = DrawnStrip(letter, 1);
        EXPECT_NE(drawn, unknown);
        EXPECT_GE(std::count(drawn.begin(), drawn.end(), true), 4);
    }
    // e with a combining acute: the e as it is, and the acute above its body.
    const std::vector<bool> plain = DrawnStrip("e", 1);
    const std::vector<bool> marked = DrawnStrip("e\xCC\x81", 1);
    EXPECT_TRUE(std::equal(plain.begin() + 4 * 8, plain.end(), marked.begin() + 4 * 8));
    EXPECT_GE(std::count(marked.begin(), marked.begin() + 4 * 8, true), 3);
    EXPECT_EQ(std::count(plain.begin(), plain.begin() + 4 * 8, true), 0);
}

} // namespace
