#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>

#include "framework/app/cursors.h"
#include "framework/app/demo_record.h"
#include "framework/app/key_codes.h"
#include "framework/app/tavo_app_base.h"
#include "framework/graphics/gl_image.h"
#include "framework/util/log.h"

namespace Tavo
{

namespace
{
SDL_Window* CreateGameWindow(const std::string& title, int width, int height, bool windowed)
{
    SDL_WindowFlags flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY;
    if (!windowed)
        flags |= SDL_WINDOW_FULLSCREEN;
    return SDL_CreateWindow(title.c_str(), width, height, flags);
}
} // namespace

bool TavoAppBase::CreateWindowAndContext()
{
    SDL_SetHint(SDL_HINT_APP_ID, kAppId);
    if (!SDL_Init(SDL_INIT_VIDEO))
    {
        LogErrorFormatted("Failed to initialize SDL video: {}", SDL_GetError());
        return false;
    }

    // OpenGL ES 2.0 first, desktop OpenGL 2.1 when the platform has no ES.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* newWindow = CreateGameWindow(title, width, height, windowed);
    SDL_GLContext newContext = newWindow ? SDL_GL_CreateContext(newWindow) : nullptr;
    bool desktop = false;
    if (!newContext)
    {
        if (newWindow)
            SDL_DestroyWindow(newWindow);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        newWindow = CreateGameWindow(title, width, height, windowed);
        newContext = newWindow ? SDL_GL_CreateContext(newWindow) : nullptr;
        if (!newContext)
        {
            LogErrorFormatted("Failed to create any OpenGL context: {}", SDL_GetError());
            if (newWindow)
                SDL_DestroyWindow(newWindow);
            return false;
        }
        desktop = true;
    }

    SDL_GL_SetSwapInterval(1);
    if (glContext)
        SDL_GL_DestroyContext(glContext);
    if (window)
        SDL_DestroyWindow(window);
    window = newWindow;
    glContext = newContext;
    GLDesktopContext = desktop;

    auto gl = std::make_unique<GLInterface>(imageRegistry, window, width, height);
    PreDisplayChange();
    // Display copies made for another display format would be wrong for this one.
    DeleteNativeImageData();
    const bool ready = gl->Init();
    refreshRate = gl->refreshRate;
    // Only here, when the interface is made: later mode switches leave nothing in the stream, and a
    // replay reads this event back right after its own window is made.
    if (demoRecording)
        mDemoWriter.WindowMode(updateCount, windowed, refreshRate);
    if (!ready)
        return false;
    glInterface = std::move(gl);

    letterbox = Rect{(width - glInterface->width) / 2, (height - glInterface->height) / 2, glInterface->width,
                     glInterface->height};
    FitWidgetManager();
    PostDisplayChange();
    return true;
}

void TavoAppBase::MakeWindow()
{
    if (window)
    {
        SDL_SetWindowFullscreen(window, !windowed);
    }
    else if (!glInterface)
    {
        if (!CreateWindowAndContext())
            return;
    }
    if (!glInterface)
        return;

    const bool oldFocus = windowHasFocus;
    const bool wasMinimised = minimised;
    windowHasFocus = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    minimised = false;
    if (wasMinimised || windowHasFocus != oldFocus)
        RehupFocus();

    ApplyImageStorageOptions();
    widgetManager->image = glInterface->GetScreenImage();
    widgetManager->MarkAllDirty();
    RefitViewport();
}

void TavoAppBase::FitWidgetManager()
{
    widgetManager->width = letterbox.width + 2 * letterbox.x;
    widgetManager->height = letterbox.height + 2 * letterbox.y;
    widgetManager->mouseDestRect = letterbox;
    widgetManager->mouseSourceRect = glInterface ? glInterface->viewport : letterbox;
}

void TavoAppBase::RefitViewport()
{
    if (!glInterface)
        return;
    glInterface->UpdateViewport();
    FitWidgetManager();
}

bool TavoAppBase::ProcessEvents()
{
    SDL_Event event;
    if (SDL_PollEvent(&event))
    {
        // Recorded before it is handled: the handler may record answers of its own.
        if (demoRecording && !shutdownFlag)
            RecordDemoEvent(event);
        DispatchEvent(event);
    }
    return SDL_HasEvents(0, 0xFFFF);
}

void TavoAppBase::DispatchEvent(const SDL_Event& event)
{
    WidgetManager& widgets = *widgetManager;
    int x = 0;
    int y = 0;
    // Input comes from the recording while a demo plays; only closing and resizing act.
    const bool closeOrResize = event.type == SDL_EVENT_QUIT || event.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED ||
                               event.type == SDL_EVENT_WINDOW_RESIZED ||
                               event.type == SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED;
    if (demoPlaying && !closeOrResize)
        return;

    switch (event.type)
    {
    case SDL_EVENT_QUIT:
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
        CloseRequest();
        break;
    case SDL_EVENT_WILL_ENTER_BACKGROUND:
    case SDL_EVENT_WINDOW_MINIMIZED:
        minimised = true;
        RehupFocus();
        break;
    case SDL_EVENT_DID_ENTER_FOREGROUND:
    case SDL_EVENT_WINDOW_RESTORED:
        minimised = false;
        RehupFocus();
        widgets.MarkAllDirty();
        break;
    case SDL_EVENT_WINDOW_RESIZED:
    case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
        RefitViewport();
        widgets.MarkAllDirty();
        break;
    case SDL_EVENT_WINDOW_FOCUS_GAINED:
        windowHasFocus = true;
        RehupFocus();
        break;
    case SDL_EVENT_WINDOW_FOCUS_LOST:
        windowHasFocus = false;
        RehupFocus();
        break;
    case SDL_EVENT_WINDOW_MOUSE_ENTER:
        if (!mouseInWindow)
        {
            float fx = 0.0f;
            float fy = 0.0f;
            SDL_GetMouseState(&fx, &fy);
            MapPointer(fx, fy, x, y);
            mouseInWindow = true;
            widgets.MouseMove(x, y);
            EnforceCursor();
        }
        break;
    case SDL_EVENT_WINDOW_MOUSE_LEAVE:
        if (mouseInWindow)
        {
            widgets.MouseExit();
            mouseInWindow = false;
            EnforceCursor();
        }
        break;
    case SDL_EVENT_MOUSE_MOTION:
        mouseInWindow = true;
        MapPointer(event.motion.x, event.motion.y, x, y);
        widgets.MouseMove(x, y);
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        mouseInWindow = true;
        MapPointer(event.button.x, event.button.y, x, y);
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, ClickCodeFromSdl(event.button.button, true, event.button.clicks));
        break;
    case SDL_EVENT_MOUSE_BUTTON_UP:
        mouseInWindow = true;
        MapPointer(event.button.x, event.button.y, x, y);
        widgets.MouseMove(x, y);
        widgets.MouseUp(x, y, ClickCodeFromSdl(event.button.button, false, 0));
        break;
    case SDL_EVENT_MOUSE_WHEEL:
        // While recording, as the stream keeps it.
        widgets.MouseWheel(demoRecording ? ClampWheelForDemo(event.wheel.integer_y) : event.wheel.integer_y);
        break;
    case SDL_EVENT_KEY_DOWN:
        DispatchKeyDown(event.key);
        break;
    case SDL_EVENT_KEY_UP:
        widgets.KeyUp(KeyCodeFromSdl(event.key.key));
        break;
    case SDL_EVENT_TEXT_INPUT:
        if (event.text.text)
            widgets.TextInput(event.text.text);
        break;
    default:
        break;
    }
}

void TavoAppBase::DispatchKeyDown(const SDL_KeyboardEvent& key)
{
    if (IsFullScreenToggle(key))
    {
        SwitchScreenMode(!windowed);
        return;
    }
    widgetManager->KeyDown(KeyCodeFromSdl(key.key));
    int character = 0;
    if (KeyToChar(key, character))
        widgetManager->KeyChar(static_cast<char>(character));
}

void TavoAppBase::SetCursor(int number)
{
    cursorNumber = number;
}

void TavoAppBase::EnforceCursor()
{
    int n = cursorNumber;
    if (forceDefaultCursor || n < 0 || n >= CURSOR_COUNT)
        n = CURSOR_ARROW;
    if (n == CURSOR_HIDDEN)
    {
        SDL_HideCursor();
        return;
    }
    SDL_Cursor* cursor = systemCursors[n];
    if (!cursor)
    {
        cursor = SDL_CreateSystemCursor(SystemCursorFor(n));
        systemCursors[n] = cursor;
    }
    if (!cursor)
        cursor = SDL_GetDefaultCursor();
    if (cursor)
        SDL_SetCursor(cursor);
    SDL_ShowCursor();
}

void TavoAppBase::RehupFocus()
{
    const bool now = windowHasFocus && !minimised;
    if (now == active)
        return;
    active = now;
    if (active)
    {
        widgetManager->GotFocus();
        AppGotFocus();
    }
    else
    {
        // The manager releases held keys and the focus widget; buttons still held go last.
        widgetManager->LostFocus();
        AppLostFocus();
        widgetManager->ReleaseHeldButtons();
    }
}

void TavoAppBase::SwitchScreenModeEx(bool newWindowed, bool, bool force)
{
    if (newWindowed == windowed && !force)
        return;
    windowed = newWindowed;
    MakeWindow();
    lastModeSwitchTick = clock->GetTicks();
}

void TavoAppBase::RecreateScreenImage(bool option)
{
    if (option == screenImageOption)
        return;
    screenImageOption = option;
    if (!glInterface)
        return;
    glInterface->CreateScreenImage();
    widgetManager->image = glInterface->GetScreenImage();
    widgetManager->MarkAllDirty();
}

void TavoAppBase::SwitchScreenMode(bool newWindowed)
{
    SwitchScreenModeEx(newWindowed, true, false);
}

void TavoAppBase::ReapplyScreenMode()
{
    SwitchScreenModeEx(windowed, true, true);
}

} // namespace Tavo
