/*
 * Looks up three OpenGL functions at run time and uses them to place the letterboxed viewport and
 * clear the frame to black. Init needs a current GL context for the lookups; until it has run,
 * UpdateViewport and ClearScreen do nothing.
 */
#include "framework/app/minimal_renderer.h"

#include <SDL3/SDL_video.h>

#include "framework/util/log.h"

namespace Tavo
{

namespace
{
constexpr unsigned int kColorBufferBit = 0x00004000;

template <typename Fn>
Fn LookUp(const char* name)
{
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}
} // namespace

bool MinimalRenderer::Init(int width, int height, bool)
{
    glViewport_ = LookUp<ViewportFn>("glViewport");
    glClear_ = LookUp<ClearFn>("glClear");
    glClearColor_ = LookUp<ClearColorFn>("glClearColor");
    if (!glViewport_ || !glClear_ || !glClearColor_)
    {
        EmitLogLine(1, "OpenGL entry points missing: glViewport, glClear or glClearColor");
        return false;
    }
    width_ = width;
    height_ = height;
    viewport_ = ViewportFit{{0, 0, width, height}, {0, 0, width, height}};
    glClearColor_(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void MinimalRenderer::UpdateViewport(SDL_Window* window)
{
    if (!window || !glViewport_)
        return;
    FlushBatch();
    int pixelW = 0;
    int pixelH = 0;
    int unitW = 0;
    int unitH = 0;
    // The two sizes differ on high-density displays: 1920x1080 pixels over 960x540 units gives
    // 240,0,1440,1080 in pixels and 120,0,720,540 in units.
    SDL_GetWindowSizeInPixels(window, &pixelW, &pixelH);
    SDL_GetWindowSize(window, &unitW, &unitH);
    ViewportFit fit;
    // A size of 0 fails the fit and leaves the previous viewport in force.
    if (!FitViewport(pixelW, pixelH, unitW, unitH, fit))
        return;
    viewport_ = fit;
    glViewport_(fit.pixels.x, fit.pixels.y, fit.pixels.width, fit.pixels.height);
}

void MinimalRenderer::ClearScreen()
{
    if (glClear_)
        glClear_(kColorBufferBit);
}

} // namespace Tavo
