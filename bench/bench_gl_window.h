#pragma once

#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <memory>

#include "framework/graphics/gl_functions.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/image_registry.h"

// An 800x600 window with an OpenGL ES 2.0 context made current, for the benchmarks that render.
struct BenchGLWindow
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

    ~BenchGLWindow()
    {
        if (context != nullptr)
            SDL_GL_DestroyContext(context);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }
};

// The window and the renderer on it, as the application sets them up, with a way to wait for the
// GPU: a frame's time only counts once GL has drawn what was submitted.
struct BenchGLRenderer
{
    BenchGLWindow window;
    Tavo::ImageRegistry registry;
    std::unique_ptr<Tavo::GLInterface> gl;

    // Skips the benchmark with the reason when this machine cannot render.
    bool Open(benchmark::State& state)
    {
        if (!window.Open())
        {
            state.SkipWithError("no OpenGL window can be made here");
            return false;
        }
        gl = std::make_unique<Tavo::GLInterface>(&registry, window.window, 800, 600);
        if (!gl->Init())
        {
            state.SkipWithError("OpenGL set-up failed");
            return false;
        }
        // Not in the table the renderer loads: only the benchmarks wait for GL.
        mFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        if (mFinish == nullptr)
        {
            state.SkipWithError("glFinish is missing");
            return false;
        }
        gl->UpdateViewport();
        return true;
    }

    // Waits until GL has drawn everything submitted, then clears for the next frame as the
    // application does after presenting.
    void Finish()
    {
        mFinish();
        Tavo::gGL.Clear(Tavo::GL_COLOR_BUFFER_BIT);
    }

private:
    void (*mFinish)() = nullptr;
};
