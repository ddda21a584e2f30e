#include <gtest/gtest.h>

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/app/minimal_renderer.h"
#include "framework/app/tavo_app.h"
#include "framework/util/paths.h"
#include "tests/support/app_fakes.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/screenshot.h"
#include "tests/support/sdl_events.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

// Paints the drawn area and keeps what reached the framebuffer before each swap.
class CapturingRenderer final : public Tavo::MinimalRenderer
{
public:
    void FlushBatch() override
    {
        using ScissorFn = void (*)(int, int, int, int);
        using EnableFn = void (*)(unsigned int);
        using ClearColorFn = void (*)(float, float, float, float);
        using ClearFn = void (*)(unsigned int);
        auto scissor = reinterpret_cast<ScissorFn>(SDL_GL_GetProcAddress("glScissor"));
        auto enable = reinterpret_cast<EnableFn>(SDL_GL_GetProcAddress("glEnable"));
        auto disable = reinterpret_cast<EnableFn>(SDL_GL_GetProcAddress("glDisable"));
        auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
        auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
        constexpr unsigned int kScissorTest = 0x0C11;
        constexpr unsigned int kColorBufferBit = 0x00004000;
        const Tavo::ViewRect v = ViewportPixels();
        enable(kScissorTest);
        scissor(v.x, v.y, v.width, v.height);
        clearColor(1.0f, 0.5f, 0.0f, 1.0f);
        clear(kColorBufferBit);
        disable(kScissorTest);
        clearColor(0.0f, 0.0f, 0.0f, 1.0f);
        ++flushes;
        if (window)
        {
            int w = 0;
            int h = 0;
            SDL_GetWindowSizeInPixels(window, &w, &h);
            ReadFramebuffer(w, h, lastFrame);
        }
    }

    SDL_Window* window = nullptr;
    int flushes = 0;
    Screenshot lastFrame;
};

class TestApp : public Tavo::TavoApp
{
public:
    TestApp()
    {
        width = 800;
        height = 600;
        auto layerOwned = std::make_unique<RecordingWidgetLayer>();
        layer = layerOwned.get();
        layer->recordMotion = false;
        widgetLayer = std::move(layerOwned);
        auto settingsOwned = std::make_unique<RecordingSettingsStore>(true);
        settingsStore = settingsOwned.get();
        settings = std::move(settingsOwned);
        auto seederOwned = std::make_unique<RecordingSeeder>();
        seeder = seederOwned.get();
        randomSeeder = std::move(seederOwned);
        auto presenterOwned = std::make_unique<RecordingPresenter>();
        presenter = presenterOwned.get();
        messagePresenter = std::move(presenterOwned);
        auto rendererOwned = std::make_unique<CapturingRenderer>();
        capture = rendererOwned.get();
        renderer = std::move(rendererOwned);
    }
    void CloseRequest() override { Shutdown(); }
    void LoadingThreadProc() override
    {
        loadingTasksTotal += 3;
        loadingTasksDone += 3;
    }

    RecordingWidgetLayer* layer = nullptr;
    RecordingSettingsStore* settingsStore = nullptr;
    RecordingSeeder* seeder = nullptr;
    RecordingPresenter* presenter = nullptr;
    CapturingRenderer* capture = nullptr;
};

// Priority of the first line equal to text; SDL_LOG_PRIORITY_INVALID when none is.
SDL_LogPriority PriorityOf(const LogCapture& log, const std::string& text)
{
    for (const CapturedLogLine& line : log.Lines())
    {
        if (line.text == text)
            return line.priority;
    }
    return SDL_LOG_PRIORITY_INVALID;
}

bool ContainsPrefix(const LogCapture& log, const std::string& prefix)
{
    for (const CapturedLogLine& line : log.Lines())
    {
        if (line.text.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// SDL reads the environment through its own copy, taken once.
void SetDataHome(const std::string& folder)
{
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "XDG_DATA_HOME", folder.c_str(), true);
}

// Each test starts and ends with SDL shut down, and with its own per-user folder root.
struct LifecycleFixture : ::testing::Test
{
    void SetUp() override
    {
        PinMesaDrivers();
        dataHome = dataFolder.Path();
        SetDataHome(dataHome.string());
        gResourceFolder.clear();
        gUserDataFolder.clear();
    }
    void TearDown() override
    {
        SDL_ResetHint(SDL_HINT_VIDEO_DRIVER);
        SDL_Quit();
    }

    TempFolder dataFolder;
    std::filesystem::path dataHome;
};

TEST(AppDefaults, Constructor_SetsFrameworkDefaults)
{
    Tavo::TavoAppBase base;
    EXPECT_EQ(gTavoAppBase, &base);
    EXPECT_EQ(base.width, 640);
    EXPECT_EQ(base.height, 480);
    EXPECT_EQ(base.frameTime, 10);
    EXPECT_EQ(base.title, "TavoApp");
    EXPECT_EQ(base.productName, "Product");
    EXPECT_EQ(base.demoFileName, "tavoapp.dmo");
    EXPECT_EQ(base.GetVersionString(), "0");
    for (size_t i : {size_t{0}, size_t{200}, size_t{255}, size_t{256}, size_t{511}})
        EXPECT_EQ(base.additiveClampTable[i], i < 255 ? i : 255) << i;
    struct Default
    {
        const char* id;
        const char* text;
    };
    const Default defaults[] = {{"DIALOG_BUTTON_OK", "OK"}, {"DIALOG_BUTTON_CANCEL", "CANCEL"},
                                {"UP_TO_DATE_TITLE", "Up to Date"}};
    for (const Default& d : defaults)
    {
        std::string text;
        EXPECT_TRUE(base.properties->GetString(d.id, text)) << d.id;
        EXPECT_EQ(text, d.text);
    }
    {
        Tavo::TavoApp app;
        EXPECT_EQ(gTavoAppBase, &app);
        EXPECT_EQ(app.demoFileName, "kerm.dmo");
    }
    EXPECT_EQ(gTavoAppBase, nullptr);
}

TEST_F(LifecycleFixture, Lifecycle_WithoutVideoLogsAndEndsWithCodeOne)
{
    LogCapture log;
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    TestApp app;
    app.productName = "Probe";
    app.buildNumber = 42;
    app.commitDate = "2026-12-14";
    app.resourceFolderArg = "/tmp/tavo-resources";

    app.Init();
    EXPECT_FALSE(app.Start());
    app.Shutdown();
    app.Shutdown();

    EXPECT_EQ(PriorityOf(log, "Product: Probe"), SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(PriorityOf(log, "BuildNum: 42"), SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(PriorityOf(log, "CommitDate: 2026-12-14"), SDL_LOG_PRIORITY_INFO);
    EXPECT_TRUE(ContainsPrefix(log, "Failed to initialize SDL video: "));
    EXPECT_EQ(PriorityOf(log, "FATAL: Failed to create OpenGL interface."), SDL_LOG_PRIORITY_ERROR);
    EXPECT_FALSE(ContainsPrefix(log, "Seconds"));
    EXPECT_EQ(app.GetExitCode(), 1);
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_EQ(app.glInterface, nullptr);
    // Settings read before the failure are written back exactly once.
    EXPECT_EQ(app.settingsStore->reads, 1);
    EXPECT_EQ(app.settingsStore->writes, 1);
    EXPECT_EQ(gResourceFolder, "/tmp/tavo-resources");
}

TEST_F(LifecycleFixture, Lifecycle_UserDataFolderFallsBackInOrder)
{
    struct Case
    {
        const char* name;
        const char* saveFolder;
        bool prefPathWorks;
        std::string expected; // empty: the platform's per-user folder
    };
    const Case cases[] = {
        {"save folder switch", "/tmp/tavo-saves", true, "/tmp/tavo-saves"},
        {"platform folder", "", true, ""},
        {"resource folder", "", false, "/tmp/tavo-resources/savedata"},
    };
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gUserDataFolder.clear();
        // The per-user folder cannot be made below /proc.
        SetDataHome(c.prefPathWorks ? dataHome.string() : "/proc/no-such-folder");
        TestApp app;
        app.resourceFolderArg = "/tmp/tavo-resources/";
        app.saveFolderArg = c.saveFolder;
        app.Init();
        if (c.expected.empty())
            EXPECT_EQ(gUserDataFolder.rfind(dataHome.string(), 0), 0u) << gUserDataFolder;
        else
            EXPECT_EQ(std::filesystem::path(gUserDataFolder).lexically_normal(),
                      std::filesystem::path(c.expected).lexically_normal());
    }
}

TEST_F(LifecycleFixture, Lifecycle_SeedsRandomFromTicksAndZeroBecomes4357)
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    for (uint32_t ticks : {0u, 123u})
    {
        SCOPED_TRACE(ticks);
        TestApp app;
        app.clock = std::make_unique<FakeClock>(ticks);
        app.Init();
        EXPECT_EQ(app.randomSeed, ticks);
        EXPECT_EQ(app.seeder->seeds, (std::vector<uint32_t>{ticks == 0 ? 4357u : ticks}));
    }
}

TEST_F(LifecycleFixture, Lifecycle_TitlePropertyNamesWindow)
{
    struct Case
    {
        const char* title; // null: no property
        std::string expected;
    };
    const Case cases[] = {{"Garden", "Garden 2.5"}, {"", "TavoApp"}, {nullptr, "TavoApp"}};
    for (const Case& c : cases)
    {
        TestApp app;
        app.versionString = "2.5";
        if (c.title)
            app.properties->SetString("Title", c.title);
        app.properties->SetString("ProdName", "Named");
        app.ReadAppProperties();
        EXPECT_EQ(app.title, c.expected);
        EXPECT_EQ(app.productName, "Named");
    }
}

TEST_F(LifecycleFixture, Window_OpensLetterboxesAndRunsUntilClosed)
{
    LogCapture log;
    TestApp app;
    app.Init();
    ASSERT_NE(app.glInterface, nullptr) << "no window or OpenGL context under this display";
    app.capture->window = app.window;

    // An 800 by 600 resizable OpenGL window, ES 2.0 where the platform has it, with vsync.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(app.window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    const SDL_WindowFlags flags = SDL_GetWindowFlags(app.window);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    using GetStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    ASSERT_NE(getString, nullptr);
    const std::string version = reinterpret_cast<const char*>(getString(0x1F02));
    EXPECT_EQ(version.rfind("OpenGL ES ", 0), 0u) << version;
    EXPECT_EQ(app.letterbox, (Tavo::ViewRect{0, 0, 800, 600}));
    EXPECT_EQ(app.refreshRate, 60);

    // Resized to 1920 by 1080: bars left and right.
    SDL_SetWindowSize(app.window, 1920, 1080);
    SDL_SyncWindow(app.window);
    for (int i = 0; i < 1000 && app.ProcessEvents(); ++i)
    {
    }
    EXPECT_EQ(app.capture->ViewportPixels(), (Tavo::ViewRect{240, 0, 1440, 1080}));
    EXPECT_EQ(app.mouseSourceRect, (Tavo::ViewRect{240, 0, 1440, 1080}));
    EXPECT_EQ(app.layer->source, (Tavo::ViewRect{240, 0, 1440, 1080}));
    EXPECT_EQ(app.layer->screenWidth, 800);
    EXPECT_EQ(app.layer->screenHeight, 600);

    app.layer->calls.clear();
    for (float x : {240.0f, 1680.0f})
    {
        SDL_Event e = MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, x, 540.0f);
        e.button.windowID = SDL_GetWindowID(app.window);
        SDL_PushEvent(&e);
    }
    for (int i = 0; i < 1000 && app.ProcessEvents(); ++i)
    {
    }
    EXPECT_EQ(app.layer->CallsStartingWith("down"), (std::vector<std::string>{"down 0 300 1", "down 800 300 1"}));

    // One frame: the drawn area is painted, the bars stay black.
    // The drawable follows a resize at the next swap, so the second frame is the one to look at.
    app.layer->drawsSomething = true;
    app.nextDrawAllowed = 0;
    EXPECT_TRUE(app.Redraw());
    const int flushesBefore = app.capture->flushes;
    EXPECT_TRUE(app.Redraw());
    ASSERT_EQ(app.capture->flushes, flushesBefore + 1);
    const Screenshot& shot = app.capture->lastFrame;
    ASSERT_EQ(shot.width, 1920);
    ASSERT_EQ(shot.height, 1080);
    const std::string png = (std::filesystem::temp_directory_path() / "tavo_letterbox.png").string();
    EXPECT_TRUE(SavePng(png, shot));
    EXPECT_EQ(shot.At(100, 540), 0x000000FFu);
    EXPECT_EQ(shot.At(239, 540), 0x000000FFu);
    EXPECT_EQ(shot.At(240, 540), 0xFF8000FFu);
    EXPECT_EQ(shot.At(1679, 1079), 0xFF8000FFu);
    EXPECT_EQ(shot.At(1680, 540), 0x000000FFu);

    // Shrunk to one pixel: the drawn area is empty and pointer mapping still works.
    SDL_SetWindowSize(app.window, 1, 1);
    SDL_SyncWindow(app.window);
    for (int i = 0; i < 1000 && app.ProcessEvents(); ++i)
    {
    }
    SDL_Event e = MouseMotionEvent(0.0f, 0.0f);
    SDL_PushEvent(&e);
    app.ProcessEvents();

    // Alt+Enter toggles full screen and back, keeping the window and context. (Xvfb runs without a
    // window manager, which is what would confirm the full-screen state.)
    SDL_Window* const windowBefore = app.window;
    SDL_GLContext const contextBefore = app.glContext;
    for (bool fullScreen : {true, false})
    {
        SDL_Event key = KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_LALT);
        SDL_PushEvent(&key);
        for (int i = 0; i < 1000 && app.ProcessEvents(); ++i)
        {
        }
        EXPECT_EQ(app.windowed, !fullScreen);
        EXPECT_EQ(app.window, windowBefore);
        EXPECT_EQ(app.glContext, contextBefore);
        EXPECT_NE(app.glInterface, nullptr);
    }

    // Every cursor can be shown; 11 hides the pointer.
    for (int n = 0; n < 13; ++n)
    {
        SCOPED_TRACE(n);
        app.SetCursor(n);
        EXPECT_EQ(SDL_CursorVisible(), n != 11);
    }
    app.SetCursor(0);

    // Runs until the window is closed once loading has completed, then logs the run.
    bool quitSent = false;
    app.layer->onUpdate = [&] {
        if (app.loadingCompleted && !quitSent)
        {
            SDL_Event quit = QuitEvent();
            SDL_PushEvent(&quit);
            quitSent = true;
        }
    };
    app.Start();
    app.Shutdown();
    EXPECT_EQ(app.GetExitCode(), 0);
    EXPECT_TRUE(app.loadingCompleted);
    EXPECT_TRUE(ContainsPrefix(log, "Resource Loading Time: "));
    for (const char* prefix : {"Seconds       = ", "Sleep Count   = ", "Update Count  = ", "Draw Count    = ",
                               "Draw Time     = ", "Screen Blt    = "})
        EXPECT_TRUE(ContainsPrefix(log, prefix)) << prefix;
    // Written by Shutdown and again by Start.
    EXPECT_EQ(app.settingsStore->writes, 2);
    EXPECT_TRUE(app.presenter->Boxes().empty());
}

} // namespace
