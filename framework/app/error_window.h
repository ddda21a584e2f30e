#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace Tavo
{

enum class ErrorWindowEnd
{
    // No window could be made; nothing was shown.
    kNotShown,
    // OK was clicked, or Enter, Space or Escape pressed.
    kAnswered,
    // The box's own window was closed: answered as with OK.
    kClosed,
    // A quit request: SDL turns SIGTERM into one, and the close of another of the program's windows
    // is one too. It is put back in the event queue, so that the main loop, if any, still ends.
    kQuitRequested,
};

// The program's own error box: a window that draws the text in SDL's built-in font above an OK
// button. The system box runs an event loop of its own that nothing can stop, so a copy showing it
// waits for a person even when a session logout or a launcher asks it to end; this box reads SDL's
// events itself and closes on a quit request as on OK. With a parent it is modal over it, so that a
// window manager keeps it above a full-screen game. Main thread only, with the video subsystem up.
// Returns how the box ended.
ErrorWindowEnd ShowErrorWindow(const std::string& title, const std::string& text, SDL_Window* parent = nullptr);

// One line of the box's text at (x, y), in the renderer's draw colour and 8-pixel cells. SDL's
// built-in font draws ASCII and the start of Latin-1 only, and a box for any other character: a
// Latin letter with a mark (Latin-1 and the Latin extensions, as in a French, Polish, Czech or
// Turkish name) is drawn as its base letter with its mark drawn over, under or through it, a
// combining mark over the letter before it, and any other character (another script) as its code
// point, "<U+0416>", so that a folder's path stays exact and can be looked up.
void DrawErrorText(SDL_Renderer* renderer, float x, float y, std::string_view text);

// The cells DrawErrorText takes for the text.
size_t ErrorTextCells(std::string_view text);

} // namespace Tavo
