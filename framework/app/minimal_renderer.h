#pragma once

#include "framework/app/app_services.h"

namespace Tavo
{

// The renderer the application runs with until the real OpenGL interface is plugged in: it fits the
// letterboxed viewport and clears the frame, and draws nothing else.
class MinimalRenderer : public Renderer
{
public:
    bool Init(int width, int height, bool desktopContext) override;
    void Release() override {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int RefreshRate() const override { return 60; }
    void UpdateViewport(SDL_Window* window) override;
    ViewRect ViewportRect() const override { return viewport_.windowUnits; }
    void FlushBatch() override {}
    void ClearScreen() override;

    // The viewport in pixels, as last given to glViewport.
    ViewRect ViewportPixels() const { return viewport_.pixels; }

private:
    using ViewportFn = void (*)(int, int, int, int);
    using ClearFn = void (*)(unsigned int);
    using ClearColorFn = void (*)(float, float, float, float);

    int width_ = 0;
    int height_ = 0;
    ViewportFit viewport_;
    ViewportFn glViewport_ = nullptr;
    ClearFn glClear_ = nullptr;
    ClearColorFn glClearColor_ = nullptr;
};

} // namespace Tavo
