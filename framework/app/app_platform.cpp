#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>

#include "framework/app/cursors.h"
#include "framework/app/platform_input.h"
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
    // The window's close is the player's request and comes as that alone; a quit request then only
    // comes from outside (SDL turns SIGTERM into one), and the way out can tell the two apart.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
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

    const bool wasMinimised = minimised;
    minimised = false;
    if (wasMinimised)
        RehupFocus();
    // Whether the new window has the focus is platform input like any other: it reaches the game
    // through the event queue, so a recording keeps it and its replay applies it at the same update
    // (set here, a replay would start from whatever focus its own window happened to get). A replay
    // takes the focus from the recording only.
    const bool platformFocus = !demoPlaying && WindowHasInputFocus();
    if (!demoPlaying && platformFocus != windowHasFocus)
    {
        SDL_Event focus{};
        focus.type = platformFocus ? SDL_EVENT_WINDOW_FOCUS_GAINED : SDL_EVENT_WINDOW_FOCUS_LOST;
        focus.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&focus);
    }

    ApplyImageStorageOptions();
    widgetManager->image = glInterface->GetScreenImage();
    widgetManager->MarkAllDirty();
    RefitViewport();
}

bool TavoAppBase::WindowHasInputFocus() const
{
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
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
        // Translated once: the run applies what the recording keeps, so its replay takes the same
        // path. While a demo plays the input comes from the recording instead.
        std::vector<DemoEvent> input;
        if (!demoPlaying)
            TranslateEvent(event, input);
        DispatchWindowEvent(event);
        // Each recorded just before it is handled: the handler may record answers of its own, and a
        // replay applies the next event only after the answers of the one before it (a key press
        // gives a key-down and a typed character; the key-down's handler may write a file). Input
        // after a shut-down is dropped: a recording ends there, and so does its replay.
        for (const DemoEvent& e : input)
        {
            if (shutdownFlag)
                break;
            if (demoRecording)
                mDemoWriter.Input(updateCount, e);
            ApplyInput(e);
        }
    }
    return SDL_HasEvents(0, 0xFFFF);
}

void TavoAppBase::TranslateEvent(const SDL_Event& event, std::vector<DemoEvent>& input) const
{
    PlatformInputContext context;
    context.pointerDest = widgetManager->mouseDestRect;
    context.pointerSource = widgetManager->mouseSourceRect;
    context.pointerInside = mouseInWindow;
    context.lastX = mPointerX;
    context.lastY = mPointerY;
    // The stream keeps coordinates modulo 4096: unclamped, a drag into a letterbox bar at -5 would
    // replay at 4091. Clamped before both recording and dispatch, the replay sees what the run saw.
    context.fitStream = demoRecording;
    if (event.type == SDL_EVENT_WINDOW_MOUSE_ENTER)
        SDL_GetMouseState(&context.enterX, &context.enterY);
    TranslatePlatformEvent(event, context, input);
}

void TavoAppBase::DispatchWindowEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_EVENT_QUIT:
        quitFromOutside = true;
        CloseRequest();
        break;
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
        CloseRequest();
        break;
    case SDL_EVENT_WINDOW_RESIZED:
    case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
        RefitViewport();
        widgetManager->MarkAllDirty();
        break;
    case SDL_EVENT_KEY_DOWN:
        if (!demoPlaying && IsFullScreenToggle(event.key))
            SwitchScreenMode(!windowed);
        break;
    default:
        break;
    }
}

void TavoAppBase::ApplyInput(const DemoEvent& event)
{
    WidgetManager& widgets = *widgetManager;
    if (event.shortForm)
    {
        mPointerX = event.x;
        mPointerY = event.y;
        // The pointer moves to every press and release before it acts.
        widgets.MouseMove(event.x, event.y);
        if (event.kind == static_cast<int>(DemoShortKind::kButton))
        {
            if (event.on)
                widgets.MouseDown(event.x, event.y, event.value);
            else
                widgets.MouseUp(event.x, event.y, event.value);
        }
        return;
    }

    switch (static_cast<DemoKind>(event.kind))
    {
    case DemoKind::kPointerPosition:
        mPointerX = event.x;
        mPointerY = event.y;
        widgets.MouseMove(event.x, event.y);
        break;
    case DemoKind::kFocus:
        windowHasFocus = event.on;
        RehupFocus();
        if (event.on && !windowed)
            widgets.MarkAllDirty();
        if (!event.on && urlPending)
            URLOpenSucceeded(pendingUrl);
        break;
    case DemoKind::kMinimised:
        if (!shutdownFlag && event.on != minimised)
        {
            minimised = event.on;
            if (minimised)
            {
                Mute(true);
            }
            else
            {
                Unmute(true);
                widgets.MarkAllDirty();
            }
        }
        RehupFocus();
        break;
    case DemoKind::kKeyDown:
        widgets.KeyDown(event.value);
        break;
    case DemoKind::kKeyUp:
        widgets.KeyUp(event.value);
        break;
    case DemoKind::kKeyChar:
        widgets.KeyChar(static_cast<char>(event.value));
        break;
    case DemoKind::kShutdown:
        Shutdown();
        break;
    case DemoKind::kPointerEnter:
        mouseInWindow = true;
        EnforceCursor();
        break;
    case DemoKind::kPointerLeave:
        widgets.MouseExit();
        mouseInWindow = false;
        EnforceCursor();
        break;
    case DemoKind::kWheel:
        widgets.MouseWheel(event.value);
        break;
    case DemoKind::kWindowMode:
        // The window itself stays as it is.
        windowed = event.on;
        refreshRate = event.value;
        break;
    case DemoKind::kTextInput:
        if (!event.text.empty())
            widgets.TextInput(event.text);
        break;
    default:
        // Loading completed is kept by the reader; idle and unknown kinds do nothing.
        break;
    }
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
