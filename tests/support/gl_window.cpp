/*
 * Opens a real SDL window with a current GL context and reads its pixels back. Open tries ES
 * first, then desktop GL, and publishes the kind it got in Tavo::GLDesktopContext. ReadScreen goes
 * through Tavo::gGL, so that table must be filled between Open and the first read.
 */
#include "tests/support/gl_window.h"

#include <SDL3/SDL.h>

#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_interface.h"
#include "tests/support/gl_driver_pin.h"

namespace TestSupport
{

GLWindow::~GLWindow()
{
    Close();
}

void GLWindow::Close()
{
    // The context goes before the window it was made for. The null checks and resets let Close run
    // twice, as when the destructor follows an explicit call.
    if (context != nullptr)
        SDL_GL_DestroyContext(context);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    // The video subsystem stays up for the rest of the process: quitting it unloads the GL driver,
    // and the driver's own leaks then show as unknown modules that no suppression can name.
}

bool GLWindow::Open(int w, int h, bool desktopOnly)
{
    PinMesaDrivers();
    // SDL picks its video driver during initialization, so the hint must come first.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO))
        return false;
    for (bool tryDesktop : {false, true})
    {
        if (desktopOnly && !tryDesktop)
            continue;
        // Attributes outlive a window, so values from an earlier attempt or test would otherwise
        // carry over. They must be set before SDL_CreateWindow, which is why each attempt makes a
        // new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            tryDesktop ? SDL_GL_CONTEXT_PROFILE_COMPATIBILITY : SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, tryDesktop ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("tavo graphics test", w, h, SDL_WINDOW_OPENGL);
        if (window == nullptr)
            continue;
        context = SDL_GL_CreateContext(window);
        if (context != nullptr && SDL_GL_MakeCurrent(window, context))
        {
            desktop = tryDesktop;
            Tavo::GLDesktopContext = tryDesktop;
            width = w;
            height = h;
            return true;
        }
        if (context != nullptr)
            SDL_GL_DestroyContext(context);
        context = nullptr;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    return false;
}

// Bytes 11 22 33 FF (hex) become 0xFF112233. At height 600, output row 0 comes from GL row 599.
std::vector<uint32_t> GLWindow::ReadScreen() const
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    Tavo::gGL.ReadPixels(0, 0, width, height, Tavo::GL_RGBA, Tavo::GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        // GL rows run bottom-up.
        const uint8_t* in = rgba.data() + size_t(height - 1 - y) * size_t(width) * 4;
        uint32_t* out = pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    }
    return pixels;
}

} // namespace TestSupport
