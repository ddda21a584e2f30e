#include "framework/app/tavo_app_base.h"

#include <cstdlib>
#include <ctime>

#include <SDL3/SDL_filesystem.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_stdinc.h>

#include "framework/app/cursors.h"
#include "framework/app/regemu.h"
#include "framework/files/pak_interface.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"
#include "framework/util/random.h"
#include "framework/widgets/dialog.h"

Tavo::TavoAppBase* gTavoAppBase = nullptr;

namespace Tavo
{

namespace
{
// Reverse-domain identifiers for the per-user folder and the window manager.
constexpr const char* kOrganisation = "org.tavo";
constexpr const char* kApplication = "yarv";

// Local time minus UTC at that moment, in seconds: the local broken-down time read as if it were UTC.
int32_t LocalTimeOffset(std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int32_t>(static_cast<int64_t>(timegm(&local)) - static_cast<int64_t>(now));
}

struct DefaultString
{
    const char* id;
    const char* text;
};

constexpr DefaultString kDefaultStrings[] = {
    {"DIALOG_BUTTON_OK", "OK"},
    {"DIALOG_BUTTON_CANCEL", "CANCEL"},
    {"UPDATE_CHECK_TITLE", "Update Check"},
    {"UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", "Up to Date"},
    {"UP_TO_DATE_BODY", "There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", "New Version"},
    {"NEW_VERSION_BODY",
     "There is an update available for this product.  Would you like to visit the web site to download it?"},
};
} // namespace

TavoAppBase::TavoAppBase()
    : clock(std::make_unique<SdlClock>()),
      messagePresenter(std::make_unique<SdlMessagePresenter>())
{
    gTavoAppBase = this;
    gDefaultDialogListener = this;

    if (gImageRegistry == nullptr)
    {
        mOwnedImageRegistry = std::make_unique<ImageRegistry>();
        gImageRegistry = mOwnedImageRegistry.get();
    }
    imageRegistry = gImageRegistry;
    InstallImageReloader();

    const char* basePath = SDL_GetBasePath();
    resourceFolderArg = basePath ? basePath : "";
    startTicks = clock->GetTicks();
    lastDrawTick = startTicks;
    nextDrawAllowed = startTicks;

    demoFileName = demoPrefix + ".dmo";
    widgetManager = std::make_unique<WidgetManager>(this);
    resourceManager = std::make_unique<ResourceManager>(this);
    for (size_t i = 0; i < additiveClampTable.size(); ++i)
        additiveClampTable[i] = static_cast<uint8_t>(i < 255 ? i : 255);

    for (const DefaultString& entry : kDefaultStrings)
        SetString(entry.id, entry.text);

    mainThreadId = std::this_thread::get_id();
}

TavoAppBase::~TavoAppBase()
{
    Shutdown();
    if (loadingThread.joinable())
        loadingThread.join();

    DeleteOpenDialogs();

    // Widgets queued after the last pass of the main loop, or with no main loop at all, would leak.
    // At depth 0 each pass takes every entry; a deleted widget may queue more for the next pass.
    stepDepth = 0;
    while (!mDeferredDeletes.empty())
        ProcessSafeDeleteList();

    // While the sound manager, the cache and gTavoAppBase still stand: the records release their
    // sounds and drop their counts of the cached images.
    if (resourceManager)
        resourceManager->UnloadGroup(std::string());
    resourceManager.reset();

    for (SDL_Cursor*& cursor : systemCursors)
    {
        if (cursor)
            SDL_DestroyCursor(cursor);
        cursor = nullptr;
    }

    gTavoAppBase = nullptr;
    if (gDefaultDialogListener == this)
        gDefaultDialogListener = nullptr;
    WriteDemoFile();

    // The screen image goes with the GL interface, which needs the context still current.
    widgetManager->image = nullptr;
    musicInterface.reset();
    soundManager.reset();
    // After everything of the application that holds references to cached images, and while the
    // context is current, since the images free their textures.
    EmptySharedImageCache();
    glInterface.reset();

    // The manager detaches the widgets still in the tree, which drops the pointer-over widget and
    // with it the hand cursor; the cursors are gone and the application is half destroyed, so the
    // widgets must not reach it any more.
    widgetManager->app = nullptr;
    widgetManager.reset();

    if (glContext)
        SDL_GL_DestroyContext(glContext);
    glContext = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;

    RemoveImageReloader();
    // Last: the GL interface, the screen image and the widgets unregister their images from it.
    if (mOwnedImageRegistry)
    {
        if (gImageRegistry == mOwnedImageRegistry.get())
            gImageRegistry = nullptr;
        imageRegistry = nullptr;
        mOwnedImageRegistry.reset();
    }
}

void TavoAppBase::Init()
{
    mainThreadId = std::this_thread::get_id();
    if (shutdownFlag)
        return;

    if (!OverrideResourceFolder(resourceFolderArg))
        gResourceFolder = resourceFolderArg;

    // Without an archive every file is read from the disk; that is not an error. An archive that is
    // there but does not mount is remembered: the missing-data message names it.
    const std::string archive = ResolveResourcePath("main.pak");
    damagedArchive.clear();
    if (!gPakInterface->MountPakFile(archive) && PathExists(archive))
        damagedArchive = archive;

    if (demoPlaying)
    {
        std::string error;
        if (!ReadDemoFile(error))
        {
            demoPlaying = false;
            FatalErrorPopup(error);
            EndProcess(1);
            return;
        }
        ApplyPlaybackSpeed();
    }

    ReadAppProperties();

    char* prefPath = SDL_GetPrefPath(kOrganisation, kApplication);
    if (prefPath)
    {
        gUserDataFolder = prefPath;
        SDL_free(prefPath);
    }
    if (!saveFolderArg.empty())
        gUserDataFolder = saveFolderArg;
    else if (gUserDataFolder.empty())
        gUserDataFolder = ResolveResourcePath("savedata");
    // Made absolute once, from the folder the program was started in: a relative name would later
    // be looked for under the resource folder, and the player's saved levels would seem gone.
    gUserDataFolder = ResolveRelativePath(gUserDataFolder, "");
    if (!LockSaveFolder())
        return;

    ReadFromRegistry();

    if (!demoPlaying)
    {
        randomSeed = clock->GetTicks();
        SeedRandom(randomSeed);
        if (demoRecording)
        {
            const std::time_t now = std::time(nullptr);
            demoBaseTime = static_cast<int64_t>(now);
            demoTimeOffset = LocalTimeOffset(now);
        }
    }
    std::srand(clock->GetTicks());

    PreMakeWindow();

    widgetManager->width = width;
    widgetManager->height = height;
    widgetManager->mouseDestRect = Rect{0, 0, width, height};
    widgetManager->mouseSourceRect = widgetManager->mouseDestRect;

    MakeWindow();

    if (!glInterface)
    {
        EmitLogLine(1, "FATAL: Failed to create OpenGL interface.");
        // Nothing can be shown without a window: end with a failure code, and still write back the
        // settings this run read.
        mSettingsWriteOwed = registryRead;
        exitCode = 1;
        shutdownFlag = true;
        return;
    }

    if (demoPlaying)
    {
        // The window mode the recorded run's first window was made with; the window stays as it is.
        int recordedRate = refreshRate;
        bool recordedWindowed = windowed;
        if (!DemoAnswerConsumed(mDemoReader.ConsumeWindowMode(recordedWindowed, recordedRate)))
            return;
        windowed = recordedWindowed;
        refreshRate = recordedRate;
    }

    // Mixer failures are logged by the manager; the game then runs silently.
    if (!soundManager)
        soundManager = std::make_unique<SDLSoundManager>(*this);
    SetSfxVolume(sfxVolume);
    musicInterface.reset(CreateMusicInterface());
    SetMusicVolume(musicVolume);

    if (screensaverMode)
    {
        exitRequested = false;
        cursorNumber = CURSOR_HIDDEN;
        EnforceCursor();
    }

    InitCompleted();
    SDL_Init(SDL_INIT_EVENTS);
}

bool TavoAppBase::Start()
{
    if (shutdownFlag)
        return false;

    if (startLoadingThread)
        StartLoadingThread();

    const uint32_t startTick = clock->GetTicks();
    MainLoop();

    ProcessSafeDeleteList();
    if (loadingThread.joinable())
        loadingThread.join();

    const uint32_t elapsed = clock->GetTicks() - startTick;
    LogFormatted("Seconds       = {:.6g}", elapsed / 1000.0);
    LogFormatted("Sleep Count   = {}", sleepCount);
    LogFormatted("Update Count  = {}", updateCount);
    LogFormatted("Draw Count    = {}", drawCount);
    LogFormatted("Draw Time     = {}", drawTime);
    LogFormatted("Screen Blt    = {}", lastSwapTime);
    const int64_t frameSpan = static_cast<int64_t>(drawTime) + lastSwapTime;
    if (frameSpan != 0)
        LogFormatted("Avg FPS       = {}", static_cast<int64_t>(drawCount) * 1000 / frameSpan);

    MainLoopEnded();
    return WriteToRegistry();
}

bool TavoAppBase::LockSaveFolder()
{
    // Two copies on one save folder would each write back only the players and settings they know
    // of, so the second one ends before it writes anything. A replay writes nothing.
    if (demoPlaying)
        return true;
    CreateDirectories(gUserDataFolder);
    std::string failure;
    switch (mSaveFolderLock.Take(gUserDataFolder, &failure))
    {
    case FolderLock::Result::kHeld:
        return true;
    case FolderLock::Result::kUnavailable:
        // Its writes are likely to fail as well, and those are reported; the game can still be played.
        LogFormatted("The save folder is not locked: {}", failure);
        return true;
    case FolderLock::Result::kTakenByAnother:
        break;
    }
    const std::string text = "Another copy of " + title + " is running on the save folder '" + gUserDataFolder +
                             "'.\nThis copy closes, so that neither overwrites the players and progress of the other.";
    LogFormatted("Save folder '{}' is in use by another copy; ending", gUserDataFolder);
    messagePresenter->ShowError(nullptr, title, text);
    exitCode = 1;
    breakUpdateLoop = true;
    shutdownFlag = true;
    return false;
}

void TavoAppBase::Shutdown()
{
    if (!IsMainThread())
    {
        shutdownRequest = true;
        return;
    }
    if (shutdownFlag)
    {
        if (mSettingsWriteOwed)
        {
            mSettingsWriteOwed = false;
            WriteToRegistry();
        }
        return;
    }

    // First, before anything the shut-down does records answers of its own.
    if (demoRecording)
        mDemoWriter.Event(updateCount, DemoKind::kShutdown);

    breakUpdateLoop = true;
    shutdownFlag = true;
    PreShutdown();
    if (demoPlaying)
    {
        // The end of a playback is silent.
        SetMusicVolume(0.0);
        SetSfxVolume(0.0);
    }
    if (musicInterface)
        musicInterface->StopAllMusic();
    if (registryRead)
        WriteToRegistry();
}

void TavoAppBase::EndProcess(int code)
{
    exitCode = code;
    breakUpdateLoop = true;
    shutdownFlag = true;
}

void TavoAppBase::ExitProgram(int code)
{
    Shutdown();
    // A subclass's shut-down may wait for the loading thread, which stops at the flag; the process
    // must not end under its feet.
    shutdownFlag = true;
    if (loadingThread.joinable() && loadingThread.get_id() != std::this_thread::get_id())
        loadingThread.join();
    // Torn down as a normal close does, the whole application before SDL_Quit: SDL closing the
    // display while the OpenGL context lives can deadlock the driver. The object is never touched
    // again, since the process ends here, so it is destroyed without being freed; that also holds
    // for an application that does not live on the heap.
    this->~TavoAppBase();
    SDL_Quit();
    std::exit(code);
}

void TavoAppBase::ExitIfRequested()
{
    if (exitRequested)
        ExitProgram(0);
}

} // namespace Tavo
