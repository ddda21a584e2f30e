#pragma once

#include <SDL3/SDL.h>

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
