#include <gtest/gtest.h>

#include <SDL3/SDL_hints.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_stdinc.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/app/app_settings.h"
#include "framework/app/regemu.h"
#include "framework/app/tavo_app.h"
#include "framework/graphics/gl_image.h"
#include "framework/util/folder_lock.h"
#include "framework/util/paths.h"
#include "framework/util/random.h"
#include "tests/support/app_fakes.h"
#include "tests/support/app_fixture.h"
#include "tests/support/box_watch.h"
#include "tests/support/scoped_state.h"
#include "tests/support/gl_driver_pin.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/support/sdl_events.h"
#include "tests/support/stored_setting.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/platform_required.h"
#include "tests/support/recording_widget.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

// Runs on the real GL interface; keeps what reached the framebuffer before each swap.
class TestApp : public Tavo::TavoApp
{
public:
    TestApp()
    {
        width = 800;
        height = 600;
    }
    void CloseRequest() override { Shutdown(); }
    void LoadingThreadProc() override
    {
        loadingTasksTotal += 3;
        loadingTasksDone += 3;
    }
    void PresentScreen() override
    {
        if (!drawing && !shutdownFlag && glInterface && window)
        {
            // The batch must reach the framebuffer before it can be read.
            glInterface->FlushFrame();
            int w = 0;
            int h = 0;
            SDL_GetWindowSizeInPixels(window, &w, &h);
            ReadFramebuffer(w, h, lastFrame);
            ++presents;
        }
        TavoApp::PresentScreen();
    }

    int presents = 0;
    Screenshot lastFrame;
};

using TestSupport::StoredNumber;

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

class LifecycleFixture : public AppFixture
{
};

// Makes its GL interface on recorded GL calls instead of a window and context.
class RecordedGLApp : public Tavo::TavoApp
{
public:
    RecordedGLApp()
    {
        width = 800;
        height = 600;
    }
    void MakeWindow() override { MakeRecordedGLInterface(*this); }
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
        EXPECT_EQ(base.GetString(d.id, "absent"), d.text) << d.id;
    // The application owns the image registry the GL interface will be attached to.
    ASSERT_NE(base.imageRegistry, nullptr);
    EXPECT_EQ(Tavo::gImageRegistry, base.imageRegistry);
    {
        Tavo::TavoApp app;
        EXPECT_EQ(gTavoAppBase, &app);
        EXPECT_EQ(app.demoFileName, "kerm.dmo");
        // A second application shares the registry that is already there.
        EXPECT_EQ(app.imageRegistry, base.imageRegistry);
    }
    EXPECT_EQ(gTavoAppBase, nullptr);
    EXPECT_EQ(Tavo::gImageRegistry, base.imageRegistry);
}

TEST_F(LifecycleFixture, Lifecycle_WithoutVideoLogsAndEndsWithCodeOne)
{
    LogCapture log;
    WithoutVideo();
    TempFolder saves;
    TempFolder resources;
    TestApp app;
    Attach(app);
    app.productName = "Probe";
    app.buildNumber = 42;
    app.commitDate = "2026-12-14";
    app.resourceFolderArg = resources.Path();
    app.saveFolderArg = saves.Path();
    app.SetString("RegistryKey", "Tavo\\Probe");

    app.Init();
    app.sfxVolume = 0.25;
    EXPECT_FALSE(app.Start());
    app.Shutdown();
    // The write-back happened once: a file removed now is not made again.
    const std::string settingsFile = saves.Join("registry.regemu");
    EXPECT_EQ(StoredNumber(settingsFile, "Tavo\\Probe", "SfxVolume"), 25);
    EXPECT_EQ(StoredNumber(settingsFile, "Tavo\\Probe", "InProgress"), 0);
    std::filesystem::remove(settingsFile);
    app.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(settingsFile));

    EXPECT_EQ(PriorityOf(log, "Product: Probe"), SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(PriorityOf(log, "BuildNum: 42"), SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(PriorityOf(log, "CommitDate: 2026-12-14"), SDL_LOG_PRIORITY_INFO);
    EXPECT_TRUE(ContainsPrefix(log, "Failed to initialize SDL video: "));
    EXPECT_EQ(PriorityOf(log, "FATAL: Failed to create OpenGL interface."), SDL_LOG_PRIORITY_ERROR);
    EXPECT_FALSE(ContainsPrefix(log, "Seconds"));
    EXPECT_EQ(app.GetExitCode(), 1);
    EXPECT_TRUE(app.shutdownFlag);
    EXPECT_EQ(app.glInterface, nullptr);
    EXPECT_TRUE(app.registryRead);
    EXPECT_EQ(gResourceFolder, resources.Path());
}

TEST_F(LifecycleFixture, Lifecycle_UserDataFolderFallsBackInOrder)
{
    // Fresh folders per run: Init makes the folder it picks, and no other test process may share it.
    TempFolder saves;
    TempFolder resources;
    struct Case
    {
        const char* name;
        std::string saveFolder;
        bool prefPathWorks;
        std::string expected; // empty: the platform's per-user folder
    };
    const Case cases[] = {
        {"save folder switch", saves.Path(), true, saves.Path()},
        {"platform folder", "", true, ""},
        {"resource folder", "", false, resources.Join("savedata")},
    };
    WithoutVideo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gUserDataFolder.clear();
        // The per-user folder cannot be made below /proc.
        dataHome.Set(c.prefPathWorks ? home.Path() : "/proc/no-such-folder");
        TestApp app;
        Attach(app);
        app.resourceFolderArg = resources.Path() + "/";
        app.saveFolderArg = c.saveFolder;
        app.Init();
        if (c.expected.empty())
            EXPECT_EQ(gUserDataFolder.rfind(home.Path(), 0), 0u) << gUserDataFolder;
        else
            EXPECT_EQ(std::filesystem::path(gUserDataFolder).lexically_normal(),
                      std::filesystem::path(c.expected).lexically_normal());
    }
}

TEST_F(LifecycleFixture, Lifecycle_ARelativeUserDataFolderIsMadeAbsoluteFromTheWorkingFolder)
{
    // Started from the folder above both: "-savedir save2", or a relative resource folder without a
    // platform folder. Named relatively, the player's files would later be looked for under the
    // resource folder.
    TempFolder root;
    CreateDirectories(root.Join("save2"));
    CreateDirectories(root.Join("res"));
    ScopedWorkingFolder working(root.Path());
    const std::filesystem::path cwd = std::filesystem::current_path();
    struct Case
    {
        const char* name;
        std::string saveFolder;
        std::string resourceFolder;
        bool prefPathWorks;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"save folder switch", "save2", "res/", true, cwd / "save2"},
        {"save folder switch through a dot", "./save2/", "res/", true, cwd / "save2/"},
        {"resource folder", "", "res/", false, cwd / "res/savedata"},
    };
    WithoutVideo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gUserDataFolder.clear();
        dataHome.Set(c.prefPathWorks ? home.Path() : "/proc/no-such-folder");
        TestApp app;
        Attach(app);
        app.resourceFolderArg = c.resourceFolder;
        app.saveFolderArg = c.saveFolder;
        app.Init();
        EXPECT_TRUE(IsAbsolutePath(gUserDataFolder)) << gUserDataFolder;
        EXPECT_EQ(std::filesystem::path(gUserDataFolder).lexically_normal(), c.expected.lexically_normal());
    }
}

TEST_F(LifecycleFixture, Lifecycle_SeedsRandomFromTicksAndZeroBecomes4357)
{
    WithoutVideo();
    for (uint32_t ticks : {0u, 123u})
    {
        SCOPED_TRACE(ticks);
        // A seed unlike either expected one, so that a skipped seeding shows.
        SeedRandom(99);
        TestApp app;
        Attach(app);
        app.clock = std::make_unique<FakeClock>(ticks);
        app.Init();
        EXPECT_EQ(app.randomSeed, ticks);
        Tavo::MersenneTwister expected(ticks == 0 ? 4357u : ticks);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gRandom.Next(), expected.Next()) << i;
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
        SCOPED_TRACE(c.title ? c.title : "(none)");
        TestApp app;
        Attach(app);
        app.versionString = "2.5";
        if (c.title)
            app.SetString("Title", c.title);
        app.SetString("ProdName", "Named");
        app.ReadAppProperties();
        EXPECT_EQ(app.title, c.expected);
        EXPECT_EQ(app.productName, "Named");
    }
}

// Lets the application handle everything pending.
void Drain(Tavo::TavoAppBase& app)
{
    for (int i = 0; i < 1000 && app.ProcessEvents(); ++i)
    {
    }
}

TEST_F(LifecycleFixture, Window_OpensLetterboxesAndRunsUntilClosed)
{
    LogCapture log;
    CallLog calls;
    // At the two side edges of the screen: logical x 0 and 800 (just past the last pixel).
    RecordingWidget leftEdge("leftEdge", &calls, {0, 290, 10, 20});
    RecordingWidget rightEdge("rightEdge", &calls, {790, 290, 20, 20});
    // The whole logical screen orange, with a blue panel on it.
    RecordingWidget backdrop("backdrop", &calls, {0, 0, 800, 600});
    backdrop.fillColor = Tavo::Color{255, 128, 0, 255};
    RecordingWidget panel("panel", &calls, {100, 50, 30, 20});
    panel.fillColor = Tavo::Color{0, 0, 255, 255};
    leftEdge.doFinger = true;
    TempFolder saves;
    TestApp app;
    Attach(app);
    app.saveFolderArg = saves.Path();
    app.SetString("RegistryKey", "Tavo/Window");
    app.Init();
    if (!app.glInterface)
        TAVO_PLATFORM_MISSING("no window or OpenGL context under this display");
    Tavo::WidgetManager& widgets = *app.widgetManager;
    // The GL interface's screen image is where the widget manager draws.
    ASSERT_NE(app.glInterface->GetScreenImage(), nullptr);
    EXPECT_EQ(widgets.image, static_cast<Tavo::Image*>(app.glInterface->GetScreenImage()));
    EXPECT_EQ(app.glInterface->registry, app.imageRegistry);
    for (RecordingWidget* w : {&backdrop, &leftEdge, &rightEdge, &panel})
        widgets.AddWidget(w);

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
    EXPECT_EQ(app.letterbox, (Tavo::Rect{0, 0, 800, 600}));
    EXPECT_EQ(app.refreshRate, 60);

    // Resized to 1920 by 1080: bars left and right.
    SDL_SetWindowSize(app.window, 1920, 1080);
    SDL_SyncWindow(app.window);
    Drain(app);
    using GetIntegervFn = void (*)(unsigned int, int*);
    auto getIntegerv = reinterpret_cast<GetIntegervFn>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_NE(getIntegerv, nullptr);
    int viewport[4] = {};
    getIntegerv(0x0BA2, viewport); // GL_VIEWPORT
    EXPECT_EQ((Tavo::Rect{viewport[0], viewport[1], viewport[2], viewport[3]}), (Tavo::Rect{240, 0, 1440, 1080}));
    EXPECT_EQ(widgets.mouseSourceRect, (Tavo::Rect{240, 0, 1440, 1080}));
    EXPECT_EQ(widgets.mouseDestRect, (Tavo::Rect{0, 0, 800, 600}));
    EXPECT_EQ(widgets.width, 800);
    EXPECT_EQ(widgets.height, 600);

    calls.Clear();
    for (float x : {240.0f, 1680.0f})
    {
        for (SDL_EventType type : {SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_EVENT_MOUSE_BUTTON_UP})
        {
            SDL_Event e = MouseButtonEvent(type, SDL_BUTTON_LEFT, x, 540.0f);
            e.button.windowID = SDL_GetWindowID(app.window);
            SDL_PushEvent(&e);
        }
    }
    Drain(app);
    EXPECT_EQ(calls.Filtered({"leftEdge.Down", "rightEdge.Down"}),
              (std::vector<std::string>{"leftEdge.Down(0,10,b0,c1)", "rightEdge.Down(10,10,b0,c1)"}));

    // A widget with the finger flag shows the hand while the pointer is over it.
    for (float x : {240.0f, 960.0f})
    {
        SDL_Event e = MouseMotionEvent(x, 540.0f);
        SDL_PushEvent(&e);
        Drain(app);
        EXPECT_EQ(app.cursorNumber, x == 240.0f ? 1 : 0) << x;
    }

    // One frame through the widget manager and the GL interface: the widgets fill the drawn area,
    // scaled by 1.8, and the bars stay black. The drawable follows a resize at the next swap, so
    // the second frame is the one to look at.
    app.nextDrawAllowed = 0;
    panel.MarkDirty();
    EXPECT_TRUE(app.Redraw());
    const int presentsBefore = app.presents;
    panel.MarkDirty();
    EXPECT_TRUE(app.Redraw());
    ASSERT_EQ(app.presents, presentsBefore + 1);
    const Screenshot& shot = app.lastFrame;
    ASSERT_EQ(shot.width, 1920);
    ASSERT_EQ(shot.height, 1080);
    // Saved into this run's own folder: a fixed name in the shared temporary folder would be
    // written by every build tree's run at once.
    EXPECT_TRUE(SavePng(saves.Join("letterbox.png"), shot));
    struct Pixel
    {
        const char* where;
        int x, y;
        uint32_t rgba;
    };
    const Pixel pixels[] = {
        {"left bar", 100, 540, 0x000000FFu},
        {"last pixel of the left bar", 239, 540, 0x000000FFu},
        {"first drawn column", 240, 540, 0xFF8000FFu},
        {"last drawn pixel", 1679, 1079, 0xFF8000FFu},
        {"right bar", 1680, 540, 0x000000FFu},
        {"panel, top left", 420, 90, 0x0000FFFFu},
        {"panel, bottom right", 473, 125, 0x0000FFFFu},
        {"right of the panel", 475, 100, 0xFF8000FFu},
        {"below the panel", 430, 127, 0xFF8000FFu},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(shot.At(p.x, p.y), p.rgba) << p.where;
    // Nothing dirty: the next Redraw draws and presents nothing.
    const size_t drawsBefore = calls.Filtered({"panel.Draw"}).size();
    EXPECT_FALSE(app.Redraw());
    EXPECT_EQ(calls.Filtered({"panel.Draw"}).size(), drawsBefore);
    EXPECT_EQ(app.presents, presentsBefore + 1);

    // Shrunk to one pixel: the drawn area is empty and pointer mapping still works.
    SDL_SetWindowSize(app.window, 1, 1);
    SDL_SyncWindow(app.window);
    Drain(app);
    calls.Clear();
    SDL_Event e = MouseMotionEvent(0.0f, 0.0f);
    SDL_PushEvent(&e);
    app.ProcessEvents();
    // The one pixel row has no drawn height; the pointer at its corner still maps to the corner.
    EXPECT_EQ(widgets.mouseSourceRect, (Tavo::Rect{0, 0, 1, 0}));
    EXPECT_EQ(widgets.mouseDestRect, (Tavo::Rect{0, 0, 800, 600}));
    EXPECT_EQ(calls.Filtered({"backdrop.Move"}), (std::vector<std::string>{"backdrop.Move(0,0)"}));

    // Alt+Enter toggles full screen and back, keeping the window and context. (Xvfb runs without a
    // window manager, which is what would confirm the full-screen state.)
    SDL_Window* const windowBefore = app.window;
    SDL_GLContext const contextBefore = app.glContext;
    for (bool fullScreen : {true, false})
    {
        SDL_Event key = KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_LALT);
        SDL_PushEvent(&key);
        Drain(app);
        EXPECT_EQ(app.windowed, !fullScreen);
        EXPECT_EQ(app.window, windowBefore);
        EXPECT_EQ(app.glContext, contextBefore);
        ASSERT_NE(app.glInterface, nullptr);
        EXPECT_EQ(widgets.image, static_cast<Tavo::Image*>(app.glInterface->GetScreenImage()));
    }

    // Every cursor can be shown; 11 hides the pointer.
    for (int n = 0; n < 13; ++n)
    {
        SCOPED_TRACE(n);
        app.SetCursor(n);
        app.EnforceCursor();
        EXPECT_EQ(SDL_CursorVisible(), n != 11);
    }
    app.SetCursor(0);
    app.EnforceCursor();

    // Runs until the window is closed once loading has completed, then logs the run.
    bool quitSent = false;
    panel.onUpdate = [&] {
        if (app.loadingCompleted && !quitSent)
        {
            SDL_Event quit = QuitEvent();
            SDL_PushEvent(&quit);
            quitSent = true;
        }
    };
    // Start ends with the write-back of the settings (Shutdown made one already).
    EXPECT_TRUE(app.Start());
    app.Shutdown();
    EXPECT_EQ(app.GetExitCode(), 0);
    EXPECT_TRUE(app.loadingCompleted);
    EXPECT_TRUE(ContainsPrefix(log, "Resource Loading Time: "));
    for (const char* prefix : {"Seconds       = ", "Sleep Count   = ", "Update Count  = ", "Draw Count    = ",
                               "Draw Time     = ", "Screen Blt    = "})
        EXPECT_TRUE(ContainsPrefix(log, prefix)) << prefix;
    EXPECT_TRUE(presenter->Boxes().empty());
    // The run's settings were written back: it did not end in the middle.
    EXPECT_EQ(StoredNumber(saves.Join("registry.regemu"), "Tavo/Window", "InProgress"), 0);
}

const char* const kPartnerFromArchive =
    "<Properties><String id=\"ProdName\">Archived</String><String id=\"RegistryKey\">Tavo\\Pak</String>"
    "</Properties>";
const char* const kPartnerFromDisk = "<Properties><String id=\"ProdName\">OnDisk</String></Properties>";

TEST_F(LifecycleFixture, Startup_ReadsPartnerPropertiesFromArchiveElseDisk)
{
    struct Case
    {
        const char* name;
        bool archive;
        bool disk;
        const char* productName;
    };
    const Case cases[] = {
        {"archive only", true, false, "Archived"},
        {"disk only", false, true, "OnDisk"},
        {"archive before disk", true, true, "Archived"},
        {"neither", false, false, "Product"},
    };
    WithoutVideo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedPakInterface pak;
        TempFolder resources;
        if (c.archive)
        {
            ASSERT_TRUE(WritePak(resources.Join("main.pak"), {{"properties/partner.xml", kPartnerFromArchive}}));
        }
        if (c.disk)
        {
            std::filesystem::create_directories(resources.Join("properties"));
            std::ofstream(resources.Join("properties/partner.xml")) << kPartnerFromDisk;
        }
        TempFolder saves;
        LogCapture log;
        TestApp app;
        Attach(app);
        app.resourceFolderArg = resources.Path() + "/";
        app.saveFolderArg = saves.Path();
        app.Init();
        EXPECT_EQ(app.productName, c.productName);
        // Without a registry key the settings are neither read nor written, and the log says so once.
        size_t noKeyLines = 0;
        for (const std::string& line : log.Texts())
            noKeyLines += line.find("no \"RegistryKey\" in \"properties/partner.xml\"") != std::string::npos;
        EXPECT_EQ(noKeyLines, c.archive ? 0u : 1u);
        EXPECT_EQ(app.GetString("ProdName", "Product"), c.productName);
        // The archive's registry key selects the settings store.
        EXPECT_EQ(app.registryKey, c.archive ? "Tavo\\Pak" : "");
        EXPECT_EQ(std::filesystem::exists(saves.Join("registry.regemu")), c.archive);
        EXPECT_TRUE(presenter->Boxes().empty());
    }
}

TEST_F(LifecycleFixture, Startup_ADamagedArchiveIsNamedByTheMissingDataMessage)
{
    struct Case
    {
        const char* name;
        // Empty: no archive.
        std::string archive;
        bool damaged;
    };
    std::string good;
    {
        TempFolder scratch;
        ASSERT_TRUE(WritePak(scratch.Join("main.pak"), {{"a.txt", "a"}}));
        std::ifstream in(scratch.Join("main.pak"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const Case cases[] = {
        {"no archive", "", false},
        {"a good archive", good, false},
        {"junk", "this is no archive at all", true},
        {"cut inside the header", good.substr(0, 5), true},
    };
    WithoutVideo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedPakInterface pak;
        TempFolder resources;
        if (!c.archive.empty())
        {
            ASSERT_TRUE(resources.Write("main.pak", c.archive));
        }
        TempFolder saves;
        TestApp app;
        Attach(app);
        app.resourceFolderArg = resources.Path() + "/";
        app.saveFolderArg = saves.Path();
        app.Init();
        LogCapture log;
        app.ShowMissingDataError(false);
        const std::string damaged = "The archive '" + resources.Join("main.pak") + "' is damaged";
        const std::vector<std::string> lines = log.Texts();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].find(damaged) != std::string::npos, c.damaged) << lines[0];
        EXPECT_NE(lines[0].find("Please place main.pak and the properties/ folder into:"), std::string::npos);
    }
}

TEST_F(LifecycleFixture, Startup_BrokenPartnerPropertiesShowTheirErrorAndKeepEarlierValues)
{
    WithoutVideo();
    ScopedPakInterface pak;
    TempFolder resources;
    ASSERT_TRUE(WritePak(resources.Join("main.pak"),
                         {{"properties/partner.xml",
                           "<Properties>\n<String id=\"ProdName\">Early</String>\n<Integer id=\"n\">x</Integer>"}}));
    TestApp app;
    Attach(app);
    app.resourceFolderArg = resources.Path();
    app.Init();
    EXPECT_EQ(app.productName, "Early");
    const std::vector<std::string> boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("FATAL ERROR|", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("on Line 3"), std::string::npos) << boxes[0];
}

TEST_F(LifecycleFixture, Settings_WrittenAtShutdownAreReadByTheNextStart)
{
    WithoutVideo();
    TempFolder saves;
    const std::string settingsFile = saves.Join("registry.regemu");
    auto start = [&](TestApp& app) {
        Attach(app);
        app.saveFolderArg = saves.Path();
        app.SetString("RegistryKey", "Tavo/Round");
        app.Init();
    };
    {
        LogCapture log;
        TestApp first;
        start(first);
        // A first start finds no file and leaves the mark of a run in progress.
        EXPECT_TRUE(log.Contains("RegEmu: Can't read '" + settingsFile + "': File does not exist"));
        EXPECT_EQ(StoredNumber(settingsFile, "Tavo/Round", "InProgress"), 1);
        first.musicVolume = 0.857;
        first.sfxVolume = 0.3;
        first.windowed = false;
        first.preferredX = 12;
        first.preferredY = -7;
        first.muteCount = 1;
        first.customCursors = true;
        first.waitForVSync = false;
        first.Shutdown();
        EXPECT_EQ(StoredNumber(settingsFile, "Tavo/Round", "InProgress"), 0);
    }
    TestApp second;
    start(second);
    EXPECT_DOUBLE_EQ(second.musicVolume, 0.85);
    EXPECT_DOUBLE_EQ(second.sfxVolume, 0.3);
    EXPECT_FALSE(second.windowed);
    EXPECT_EQ(second.preferredX, 12);
    EXPECT_EQ(second.preferredY, -7);
    EXPECT_EQ(second.muteCount, 1);
    EXPECT_TRUE(second.customCursors);
    EXPECT_FALSE(second.waitForVSync);
    EXPECT_EQ(StoredNumber(settingsFile, "Tavo/Round", "InProgress"), 1);

    // Without a registry key nothing is read or written.
    TempFolder otherSaves;
    TestApp keyless;
    Attach(keyless);
    keyless.saveFolderArg = otherSaves.Path();
    keyless.Init();
    keyless.Shutdown();
    EXPECT_TRUE(keyless.registryRead);
    EXPECT_DOUBLE_EQ(keyless.musicVolume, 0.85);
    EXPECT_FALSE(std::filesystem::exists(otherSaves.Join("registry.regemu")));
    int32_t type = 0;
    uint8_t data[4] = {};
    int32_t length = 0;
    EXPECT_FALSE(keyless.RegistryRead("MusicVolume", type, data, 4, length));
    EXPECT_FALSE(keyless.RegistryWrite("MusicVolume", kRegEmuTypeNumber, data, 4));
}

// Two copies on one save folder would each write back only what they know of, losing the other's
// players: the second says so through the presenter and ends before writing anything, and the
// folder is free again once the first has ended.
TEST_F(LifecycleFixture, Startup_ASecondCopyOnTheSameSaveFolderSaysSoAndEndsWithoutWriting)
{
    WithoutVideo();
    const std::string settingsFile = saves.Join("registry.regemu");
    auto start = [&](TestApp& app) {
        Attach(app);
        app.title = "Probe";
        app.SetString("RegistryKey", "Tavo/Copies");
        app.Init();
    };
    auto first = std::make_unique<TestApp>();
    start(*first);
    RecordingPresenter* firstBoxes = presenter;
    ASSERT_EQ(StoredNumber(settingsFile, "Tavo/Copies", "InProgress"), 1);
    std::filesystem::remove(settingsFile);
    {
        LogCapture log;
        TestApp second;
        start(second);
        const std::vector<std::string> boxes = presenter->Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Probe|Another copy of Probe is running on the save folder '" + saves.Path() + "'", 0),
                  0u)
            << boxes[0];
        EXPECT_TRUE(log.Contains("Save folder '" + saves.Path() + "' is in use by another copy; ending"));
        EXPECT_TRUE(second.shutdownFlag);
        EXPECT_EQ(second.GetExitCode(), 1);
        EXPECT_FALSE(second.registryRead);
        EXPECT_FALSE(second.Start());
        second.Shutdown();
    }
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_TRUE(firstBoxes->Boxes().empty());
    // The first copy's settings are still its own to write.
    first->Shutdown();
    EXPECT_EQ(StoredNumber(settingsFile, "Tavo/Copies", "InProgress"), 0);
    first.reset();

    TestApp third;
    start(third);
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_TRUE(third.registryRead);
}

// What ends the second copy's box in the next test once its window shows: a SIGTERM, as a session
// logout or a launcher sends (SDL turns it into a quit request), or the close of the window.
bool SDLCALL EndTheBoxOnceShown(void* userdata, SDL_Event* event)
{
    if (event->type != SDL_EVENT_WINDOW_SHOWN)
        return true;
    if (*static_cast<const bool*>(userdata))
    {
        std::raise(SIGTERM);
    }
    else
    {
        SDL_Event close = WindowEvent(SDL_EVENT_WINDOW_CLOSE_REQUESTED, event->window.windowID);
        SDL_PushEvent(&close);
    }
    return true;
}

// The second copy's box shows before any main loop: a quit request while it shows closes it, and
// the copy ends as after OK, with exit code 1 and no settings written. A box that ignored it would
// hold the copy until a person came; the alarm ends such a copy with a signal instead.
TEST_F(LifecycleFixture, Startup_ASecondCopyEndsOnAQuitRequestWhileItsBoxShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "x11");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO))
        TAVO_PLATFORM_MISSING("no X display for the box");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    FolderLock first;
    ASSERT_EQ(first.Take(saves.Path()), FolderLock::Result::kHeld);
    const std::string settingsFile = saves.Join("registry.regemu");
    for (bool bySignal : {true, false})
    {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "the window's close");
        EXPECT_EXIT(
            {
                alarm(TestSupport::kBoxTestAlarmSeconds);
                SDL_InitSubSystem(SDL_INIT_VIDEO);
                SDL_AddEventWatch(EndTheBoxOnceShown, &bySignal);
                TestApp second;
                Attach(second);
                second.messagePresenter = std::make_unique<Tavo::SdlMessagePresenter>();
                second.title = "Probe";
                second.SetString("RegistryKey", "Tavo/Copies");
                second.Init();
                second.Shutdown();
                std::_Exit(std::filesystem::exists(settingsFile) ? 2 : second.GetExitCode());
            },
            ::testing::ExitedWithCode(1), "");
    }
}

TEST_F(LifecycleFixture, ExitIfRequested_EndsWithCodeZeroUnlessScreensaverStarted)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        TestApp app;
        Attach(app);
        EXPECT_TRUE(app.exitRequested);
        EXPECT_EXIT(
            {
                app.ExitIfRequested();
                std::_Exit(7);
            },
            ::testing::ExitedWithCode(0), "");
    }
    GLRecorder gl;
    RecordedGLApp app;
    Attach(app);
    app.screensaverMode = true;
    app.Init();
    ASSERT_NE(app.glInterface, nullptr);
    EXPECT_FALSE(app.exitRequested);
    EXPECT_EQ(app.cursorNumber, 11);
    // Returns: the process goes on.
    app.ExitIfRequested();
    EXPECT_FALSE(app.shutdownFlag);
}

TEST_F(LifecycleFixture, RecreateScreenImage_ReplacesTheScreenImageOnlyWhenTheOptionChanges)
{
    GLRecorder gl;
    CallLog calls;
    RecordingWidget widget("widget", &calls, {0, 0, 10, 10});
    RecordedGLApp app;
    Attach(app);
    app.MakeWindow();
    ASSERT_NE(app.glInterface, nullptr);
    Tavo::WidgetManager& widgets = *app.widgetManager;
    widgets.AddWidget(&widget);
    widgets.DrawScreen();
    ASSERT_FALSE(widget.dirty);

    struct Step
    {
        bool option;
        bool replaced;
    };
    const Step steps[] = {{false, false}, {true, true}, {true, false}, {false, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(::testing::Message() << "option " << step.option);
        const Tavo::GLImage* before = app.glInterface->GetScreenImage();
        app.RecreateScreenImage(step.option);
        const Tavo::GLImage* after = app.glInterface->GetScreenImage();
        EXPECT_EQ(app.screenImageOption, step.option);
        EXPECT_EQ(after != before, step.replaced);
        EXPECT_EQ(widgets.image, static_cast<const Tavo::Image*>(after));
        EXPECT_EQ(widget.dirty, step.replaced);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->GetWidth(), 800);
        EXPECT_EQ(after->GetHeight(), 600);
        widgets.DrawScreen();
    }
}

TEST_F(LifecycleFixture, SdlMessagePresenter_WithoutADisplayShowsNothingAndLeavesVideoDown)
{
    ScopedEnvironment noDisplay("DISPLAY", nullptr);
    ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    LogCapture log;
    Tavo::SdlMessagePresenter presenter;
    // Returns at once: there is nothing to show a box on. (The leak check at the end of the test
    // program catches what SDL's own display connection for the box would leave behind.)
    presenter.ShowError(nullptr, "FATAL ERROR", "no display");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

} // namespace
