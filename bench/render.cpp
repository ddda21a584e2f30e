// One frame of a typical screen: a full-screen background, 300 sprites and 2000 glyph-sized quads,
// drawn through the GL batch. Needs a display (Xvfb is enough); skips itself without one.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <memory>
#include <vector>

#include "framework/graphics/gl_batch.h"
#include "framework/graphics/gl_image.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/image_registry.h"

namespace
{

struct Window
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open()
    {
        if (!SDL_InitSubSystem(SDL_INIT_VIDEO))
            return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("tavo render benchmark", 800, 600, SDL_WINDOW_OPENGL);
        if (window == nullptr)
            return false;
        context = SDL_GL_CreateContext(window);
        return context != nullptr && SDL_GL_MakeCurrent(window, context);
    }

    ~Window()
    {
        if (context != nullptr)
            SDL_GL_DestroyContext(context);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }
};

std::unique_ptr<Tavo::GLImage> MakeImage(Tavo::GLInterface* gl, int width, int height, uint32_t seed)
{
    auto image = std::make_unique<Tavo::GLImage>(gl);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u + seed) | (seed != 0 ? 0x80000000u : 0xFF000000u);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

void BM_RenderFrame(benchmark::State& state)
{
    Window window;
    if (!window.Open())
    {
        state.SkipWithError("no OpenGL window can be made here");
        return;
    }
    Tavo::ImageRegistry registry;
    {
        Tavo::GLInterface gl(&registry, window.window, 800, 600);
        if (!gl.Init())
        {
            state.SkipWithError("OpenGL set-up failed");
            return;
        }
        gl.UpdateViewport();
        auto background = MakeImage(&gl, 800, 600, 0);
        auto sprite = MakeImage(&gl, 80, 80, 7);
        auto glyphs = MakeImage(&gl, 256, 256, 11);

        // Upload before timing: steady frames draw from textures that are already current.
        gl.EnsureTexture(background.get());
        gl.EnsureTexture(sprite.get());
        gl.EnsureTexture(glyphs.get());
        gl.FlushFrame();
        Tavo::GLBatchStats stats;
        int frames = 0;
        for (auto _ : state)
        {
            Tavo::Graphics g(gl.GetScreenImage());
            g.DrawImage(background.get(), 0, 0);
            for (int i = 0; i < 300; ++i)
                g.DrawImageF(sprite.get(), float((i * 37) % 720), float((i * 53) % 520));
            for (int i = 0; i < 2000; ++i)
                g.DrawImageSrc(glyphs.get(), (i * 13) % 780, (i / 60) * 18,
                               Tavo::Rect{(i % 16) * 16, ((i / 16) % 16) * 16, 12, 16});
            gl.FlushFrame();
            stats.drawCalls += gl.lastFrameStats.drawCalls;
            stats.submits += gl.lastFrameStats.submits;
            stats.verticesSubmitted += gl.lastFrameStats.verticesSubmitted;
            ++frames;
        }
        if (frames > 0)
        {
            state.counters["draw_calls_per_frame"] = double(stats.drawCalls) / frames;
            state.counters["vertices_per_submit"] = stats.VerticesPerSubmit();
            state.counters["submits_per_frame"] = double(stats.submits) / frames;
        }
    }
}

} // namespace

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);
