#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;
struct SDL_GLContextState;

namespace TestSupport
{

// A real window with an OpenGL ES 2.0 context (desktop 2.1 when ES is refused) through SDL's x11
// driver, for tests that render and read pixels back under Xvfb. Open fails when no display is available;
// tests then end through TAVO_PLATFORM_MISSING.
class GLWindow
{
public:
    GLWindow() = default;
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // desktopOnly asks for a desktop OpenGL 2.1 context and never for ES.
    bool Open(int width = 800, int height = 600, bool desktopOnly = false);
    void Close();
    // The back buffer as 0xAARRGGBB rows, top row first. Call before swapping.
    std::vector<uint32_t> ReadScreen() const;

    SDL_Window* window = nullptr;
    SDL_GLContextState* context = nullptr;
    int width = 0;
    int height = 0;
    bool desktop = false;
};

} // namespace TestSupport
