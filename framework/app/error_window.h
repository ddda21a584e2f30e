#pragma once

#include <string>

namespace Tavo
{

enum class ErrorWindowEnd
{
    // No window could be made; nothing was shown.
    kNotShown,
    // OK was clicked, or Enter, Space or Escape pressed.
    kAnswered,
    // A quit request (SDL turns SIGTERM into one) or the close of the box's window.
    kQuitRequested,
};

// The program's own error box: a window that draws the text in SDL's built-in font above an OK
// button. The system box runs an event loop of its own that nothing can stop, so a copy showing it
// waits for a person even when a session logout or a launcher asks it to end; this box reads SDL's
// events itself and closes on a quit request as on OK. Main thread only, with the video subsystem
// up. Returns how the box ended.
ErrorWindowEnd ShowErrorWindow(const std::string& title, const std::string& text);

} // namespace Tavo
