#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_mouse.h>
#include <SDL3/SDL_video.h>

#include "framework/app/app_services.h"
#include "framework/app/demo_files.h"
#include "framework/app/demo_stream.h"
#include "framework/audio/music_interface.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/audio/sound_host.h"
#include "framework/files/property_maps.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/image_registry.h"
#include "framework/graphics/shared_image.h"
#include "framework/util/buffer.h"
#include "framework/util/file_read.h"
#include "framework/util/folder_lock.h"
#include "framework/widgets/button_listener.h"
#include "framework/widgets/dialog_listener.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

// The main loop's step states; UpdateAppStep and Process move through them in this order.
enum UpdateState
{
    UPDATESTATE_POLL_EVENTS = 0,
    UPDATESTATE_UPDATE = 1,
    UPDATESTATE_AFTER_UPDATE = 2,
    UPDATESTATE_DRAW_OR_SLEEP = 3,
};

class Dialog;
class _Font;
class ResourceManager;

// The one application object: owns the window and OpenGL context, runs start-up, the fixed-step
// main loop, the loading thread and shut-down, and turns platform events into widget input. The game
// derives from TavoApp and overrides the virtual operations. It is the widget manager's host: widgets
// reach its cursor, default font, text input, clipboard and main loop through the manager. It
// listens to the buttons of its dialogs, whose ids it turns into its own button ids.
//
// The fields are public on purpose: the game and the neighbouring subsystems read and set them by
// name. Unless noted, everything runs on the main thread.
class TavoAppBase : public ButtonListener, public DialogListener, public WidgetHost, public SoundHost
{
public:
    TavoAppBase();
    ~TavoAppBase() override;
    TavoAppBase(const TavoAppBase&) = delete;
    TavoAppBase& operator=(const TavoAppBase&) = delete;

    // Life cycle.
    virtual void Init();
    virtual bool Start();
    // From another thread this only raises the shut-down request.
    virtual void Shutdown();
    virtual void InitCompleted() {}
    virtual void PreShutdown() {}
    virtual void MainLoopEnded() {}
    virtual void PreMakeWindow() {}
    virtual bool OverrideResourceFolder(const std::string&) { return false; }
    virtual void ReadAppProperties() {}
    virtual std::string GetVersionString() const { return "0"; }
    virtual std::string GetExtraInfoString() const { return {}; }
    // Names the application's state in the log line of a slow group load.
    virtual std::string GetAppStateString() const { return {}; }

    // Main loop and frame timing.
    virtual void MainLoop();
    virtual bool UpdateApp();
    virtual bool UpdateAppStep(bool* updated = nullptr);
    virtual bool Process(bool allowSleep);
    virtual bool DoUpdateFrames();
    virtual void UpdateFrames();
    virtual void UpdateFramesF(float) {}
    virtual bool Redraw();
    virtual void PresentScreen();
    // Queues a widget, already taken out of its parent, for deletion once the level of the main loop
    // that queued it has finished its update; the application then owns it. A widget already queued
    // stays queued once, at its first level.
    virtual void SafeDeleteWidget(Widget* widget);
    void ProcessSafeDeleteList();
    virtual double GetLoadingThreadProgress() const;

    // Loading thread. LoadingThreadProc runs on the loading thread; LoadingThreadCompleted is called
    // once, on the main thread, after it has ended.
    virtual void StartLoadingThread();
    virtual void LoadingThreadProc() {}
    virtual void LoadingThreadCompleted() {}

    // Platform layer.
    virtual void MakeWindow();
    // Whether the platform gives the window the keyboard focus right now.
    virtual bool WindowHasInputFocus() const;
    bool ProcessEvents();
    void EnforceCursor() override;
    // Takes effect at the next EnforceCursor.
    void SetCursor(int number) override;
    void RehupFocus();
    virtual void SwitchScreenModeEx(bool windowed, bool option, bool force);
    virtual void SwitchScreenMode(bool windowed);
    virtual void ReapplyScreenMode();
    // Replaces the GL interface's screen image when option differs from the stored one.
    virtual void RecreateScreenImage(bool option);
    virtual void CloseRequest() {}
    virtual void AppGotFocus() {}
    virtual void AppLostFocus() {}
    virtual void PreDisplayChange() {}
    virtual void PostDisplayChange() {}

    // Command line.
    virtual void ParseCommandLine();
    virtual void HandleCmdLineParam(const std::string& name, const std::string& value);
    // Names the recording to make, or picks the one to play (the newest by default); with none to
    // play the program ends with exit code 1.
    virtual void ChooseDemoFile();

    // Input recording and playback, on the main thread. While recording, every input that does not
    // follow from the program itself is appended to demoBuffer at the update count at which it
    // happened; while playing, the same inputs come back from it at the same update counts and the
    // platform's input is ignored.
    // Replays the recorded events due at this update. Ends the run (Shutdown) when the recording is
    // used up or the replay no longer follows it.
    void ProcessDemo();
    // Loads demoFileName into the stream and seeds gRandom with the recorded seed; false with the text
    // to show the player.
    bool ReadDemoFile(std::string& error);
    // Once a recording to play has been read: the environment's TAVO_PLAYBACK_SPEED, a whole number
    // from 1 to 100, plays it back that many times faster than real time (speedFactor). The replay
    // is the same game, as it follows the update count and not the clock, with fewer frames drawn;
    // a check of a long recording need not take as long as the recording did. Any other value is
    // logged and left at real time.
    void ApplyPlaybackSpeed();
    // While recording: writes the recording to demoFileName and removes generated recordings past
    // the keep count.
    void WriteDemoFile();
    // The current calendar time in seconds since 1970. While a demo is recorded or played it is
    // the recording's start time plus the update count / 100, so a replay sees the recorded times;
    // demoTimeOffset turns it into local time then.
    int64_t GetCalendarTime() const;

    // Settings, kept in gRegEmu under "SOFTWARE\\" + registryKey. While the key is empty the store is
    // inactive and both operations return false.
    virtual bool WriteToRegistry();
    virtual void ReadFromRegistry();
    bool RegistryWrite(const std::string& name, int32_t type, const uint8_t* data, int32_t length);
    // capacity is the size of the caller's data area; a stored value that does not fit is refused.
    bool RegistryRead(const std::string& name, int32_t& type, uint8_t* data, int32_t capacity, int32_t& length);

    // Files and properties. Called on the main thread, the file operations take part in the input
    // recording: their answers are recorded, and replayed instead of touching the disk.
    // Reads a whole file through gPakInterface (archive first, then the disk).
    bool ReadBufferFromFile(const std::string& fileName, Buffer& buffer);
    // Reads a whole file from the disk only, never from the archive (the player's own files); its
    // answer is recorded and replayed as ReadBufferFromFile's. A replay answers kOk or kMissing.
    FileReadResult ReadDiskFileRecorded(const std::string& path, std::vector<uint8_t>& bytes);
    // Writes the bytes to the file on disk, atomically, making its missing parent folders. A failure
    // logs one line, tells WriteFailed and gives false.
    bool WriteBufferToFile(const std::string& fileName, const uint8_t* data, int64_t length);
    // Writes nothing and answers as a failed write does: one line naming the file and why, WriteFailed,
    // false; recorded like a write, so that a replay answers as the recorded run did.
    bool RefuseWrite(const std::string& fileName, const std::string& reason);
    // A file kept for the player could not be written (a replay: the recorded run's write failed).
    // The log has said why; an application tells the player where they will see it.
    virtual void WriteFailed(const std::string& fileName) { static_cast<void>(fileName); }
    // Whether the file opens: an absolute name in the per-user data folder on the disk only, any
    // other through gPakInterface.
    bool FileExists(const std::string& fileName);
    // The whole file as UTF-8 text, converted as every text file is; false when it does not read
    // or convert.
    bool ReadTextFile(const std::string& fileName, std::string& text);
    // False only when the file was read but could not be converted or parsed; the error has then
    // been shown. A file that cannot be read is no error.
    bool LoadProperties(const std::string& fileName);
    // Reports that the data files are missing. With exitFlag set it does not return on the main
    // thread: the program shuts down and exits with code 1. On the loading thread the report and the
    // end are handed to the main thread and the loading work stops there; on any other thread the
    // report is handed over and the call returns.
    void ShowMissingDataError(bool exitFlag);
    void SetString(const std::string& id, const std::string& text) { propertyMaps.SetString(id, text); }
    std::string GetString(const std::string& id, const std::string& defaultText) const
    {
        return propertyMaps.GetString(id, defaultText);
    }
    int32_t GetInteger(const std::string& id, int32_t defaultValue) const
    {
        return propertyMaps.GetInteger(id, defaultValue);
    }
    bool GetBoolean(const std::string& id, bool defaultValue) const
    {
        return propertyMaps.GetBoolean(id, defaultValue);
    }
    double GetDouble(const std::string& id, double defaultValue) const
    {
        return propertyMaps.GetDouble(id, defaultValue);
    }
    std::vector<std::string> GetStringVector(const std::string& id) const
    {
        return propertyMaps.GetStringVector(id);
    }

    // Message boxes and fatal errors.
    virtual void PreMessageBox() {}
    virtual int MsgBox(const std::string& text, const std::string& title, int flags);
    // Logs and, on the main thread before shut-down, shows a blocking box. Does not end the program.
    virtual int FatalErrorPopup(const std::string& message);
    virtual int FatalErrorPopupOverride(const std::string&) { return 0; }
    virtual void ResetInputState();
    // Any thread: the main thread shows the box and ends the program with exit code 1 at its next
    // step. Only the main thread ever ends the program.
    void RaiseFatalError(const std::string& message);
    // Main thread: stop at once (before or instead of the main loop) and let main return code.
    void EndProcess(int code);
    int GetExitCode() const { return exitCode; }
    // Main thread: shuts down, stops the loading thread, destroys the application as a normal close
    // does (it must not be used again) and ends the process with code at once.
    [[noreturn]] void ExitProgram(int code);
    // Ends the process with exit code 0 while exitRequested is set (Init clears it in screensaver
    // mode). The framework never calls it.
    virtual void ExitIfRequested();

    // Sound and volumes. Without a sound manager or music interface they only keep the values.
    virtual MusicInterface* CreateMusicInterface();
    virtual void PlaySample(int soundId);
    virtual void PlaySamplePan(int soundId, int pan);
    virtual double GetMasterVolume() const;
    virtual void SetMasterVolume(double volume);

    // Dialogs by id. The dialog's buttons 1000 and 1001 arrive as the application's own button ids
    // dialog id + 2000 and dialog id + 3000.
    virtual Dialog* NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode);
    virtual Dialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                             const std::string& footer, int buttonMode);
    virtual Dialog* GetDialog(int dialogId) const;
    virtual void AddDialog(Dialog* dialog);
    // Places a dialog that has no size yet; modal dialogs raise the manager's modal level.
    virtual void AddDialogById(int dialogId, Dialog* dialog);
    virtual bool KillDialog(Dialog* dialog);
    virtual bool KillDialogById(int dialogId);
    // False when no dialog is open under the id.
    virtual bool KillDialogEx(int dialogId, bool remove, bool deleteIt);
    virtual int GetDialogCount() const;
    // Called after every modal dialog is added and after every one is removed.
    virtual void ModalOpen() {}
    virtual void ModalClose() {}
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // What controls ask of the application (WidgetHost).
    _Font* GetDefaultFont() const override { return defaultFont.load(); }
    void StartTextInput() override;
    void StopTextInput() override;
    void SetTextInputArea(const Rect& area, int cursorOffset) override;
    std::string GetClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    bool IsPlayingDemo() const override { return demoPlaying; }
    bool RunMainLoopStep() override;
    void KillDialogIfOpen(int dialogId, const Widget* dialog) override;

    // Volumes, as start-up applies them.
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual double GetMusicVolume() const { return musicVolume; }
    virtual double GetSfxVolume() const { return sfxVolume; }
    virtual bool IsMuted() const { return muteCount > 0; }
    // Mute calls nest: the sound comes back after as many Unmute calls. automatic marks a mute the
    // program made itself (not saved as the player's choice).
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual void MuteMusicAndResetCursor();

    // URL requests. The base records the request; the game opens it with the platform and reports
    // back through URLOpenSucceeded or URLOpenFailed.
    virtual bool OpenURL(const std::string& url, bool shutdownAfter);
    virtual void URLOpenFailed(const std::string& url);
    virtual void URLOpenSucceeded(const std::string& url);

    // Images. Every live memory image is in the registry; the visits below hold its lock, so the
    // loading thread cannot delete an image while it is visited.
    virtual void DeleteNativeImageData();
    virtual void DeleteExtraImageData();
    virtual void ApplyImageStorageOptions();
    // Frees the image's textures and forgets it as a textured image; for an image being destroyed.
    void RemoveMemoryImage(MemoryImage* image);
    // Loads a file (with its alpha companion) into a new GL image that the caller owns; null when it
    // does not load. The image remembers its file, so its pixels can be reloaded.
    virtual GLImage* GetImage(const std::string& fileName, bool commitBits);
    // A reference to the cache entry of (file name, variant), letter case ignored; created tells
    // whether this call made it, in which case its image is the one given (owned by the cache).
    // Another thread asking for an entry that is still being filled waits for it.
    virtual SharedImageRef GetSharedImageEntry(const std::string& fileName, const std::string& variant,
                                               MemoryImage* image, bool* created);
    // As GetSharedImageEntry; a new entry gets an empty GL image for a name starting with "!" (the
    // program fills it), otherwise the file loaded by GetImage (null when it does not load). The
    // creator's prepare runs on the new image before the entry is filled, so a thread waiting for
    // the same entry never sees the image half done.
    virtual SharedImageRef GetSharedImage(const std::string& fileName, const std::string& variant, bool* created,
                                          const SharedImagePrepare& prepare = nullptr);
    // Removes the entries no reference holds any more, when a reference has asked for it.
    void PurgeSharedImages();

    // SoundHost: the sound manager times its sweeps with the application's clock and, while input
    // is recorded or played back, follows the update count.
    uint32_t GetSoundTicks() override { return clock->GetTicks(); }
    bool SoundFollowsUpdates() const override { return demoRecording || demoPlaying; }
    uint32_t GetSoundUpdateCount() const override { return updateCount; }

    bool IsMainThread() const { return std::this_thread::get_id() == mainThreadId; }

    // Services; replace them before Init.
    std::unique_ptr<Clock> clock;
    std::unique_ptr<MessagePresenter> messagePresenter;
    // The live images and their lock. The application's own unless gImageRegistry was already set
    // when it was made; the GL interface is attached to it.
    ImageRegistry* imageRegistry = nullptr;
    // Made by MakeWindow once a context is current; null without a window and context. Its screen
    // image is the widget manager's image.
    std::unique_ptr<GLInterface> glInterface;
    // Made by Init; the music interface borrows the sound manager's mixer, so it goes first.
    std::unique_ptr<SDLSoundManager> soundManager;
    std::unique_ptr<MusicInterface> musicInterface;
    PropertyMaps propertyMaps;
    // The catalogue of the manifest's images, sounds and fonts. Made by the constructor; the game
    // replaces it with its own. Unloaded and deleted before the shared-image cache is emptied.
    std::unique_ptr<ResourceManager> resourceManager;
    // The root of the widget tree; lives as long as the application. Its pointer rectangles and
    // screen image are set by the platform layer.
    std::unique_ptr<WidgetManager> widgetManager;

    // Open dialogs: by id (at most one per id) and in the order they were added. Owned.
    std::map<int, Dialog*> dialogMap;
    std::list<Dialog*> dialogList;
    // The font controls draw with when none was set; null until the game sets it, which its loading
    // thread may do. Not owned.
    std::atomic<_Font*> defaultFont{nullptr};

    // Application.
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    uint32_t randomSeed = 0;
    std::string productName = "Product";
    std::string title = "TavoApp";
    std::string registryKey;
    std::string resourceFolderArg;
    std::string saveFolderArg;
    // The path of a "main.pak" that is there but did not mount; empty when it mounted or is absent.
    std::string damagedArchive;
    std::string versionString;
    int preferredX = -1;
    int preferredY = -1;
    int width = 640;
    int height = 480;
    double musicVolume = 0.85;
    double sfxVolume = 0.85;
    int muteCount = 0;
    int autoMuteCount = 0;
    bool waitForVSync = true;
    int argc = 0;
    char** argv = nullptr;
    std::thread::id mainThreadId;
    std::thread loadingThread;
    std::atomic<bool> shutdownFlag{false};
    bool breakUpdateLoop = false;
    bool screensaverMode = false;
    uint32_t startTicks = 0;
    bool registryRead = false;
    int frameTime = 10;
    double speedFactor = 1.0;
    bool startLoadingThread = true;
    bool exitRequested = true;
    int exitCode = 0;
    // Saturation of additive software drawing: entry i is min(i, 255).
    std::array<uint8_t, 512> additiveClampTable{};

    // Demo state, set by the command line; the recorder acts on it.
    bool demoRecording = false;
    bool demoPlaying = false;
    std::string demoPrefix = "tavoapp";
    std::string demoFileName;
    int demoPlayIndex = 0;
    bool demoFileNameGiven = false;
    // The newest generated recordings kept after a write; 0 keeps all, so "-record" alone never
    // deletes a recording.
    int demoKeepCount = 0;
    // Demo file names are relative to it; the program keeps the working folder.
    std::string demoFolder = ".";
    // The event stream: written while recording, read while playing.
    Buffer demoBuffer;
    // When the recording started: calendar seconds since 1970 (UTC), and local time minus UTC.
    int64_t demoBaseTime = 0;
    int32_t demoTimeOffset = 0;
    std::vector<DemoMarker> demoMarkers;

    // Main loop.
    UpdateState updateState = UPDATESTATE_POLL_EVENTS;
    int stepDepth = 0;
    uint32_t updateCount = 0;
    int updatesSinceDraw = 0;
    double timeOwed = 0.0;
    uint32_t lastTick = 0;
    bool hadUpdate = false;
    bool drawing = false;
    uint32_t sleepCount = 0;
    uint32_t drawCount = 0;
    uint64_t drawTime = 0;
    int lastSwapTime = 0;
    uint32_t lastDrawTick = 0;
    uint32_t nextDrawAllowed = 0;
    std::atomic<bool> shutdownRequest{false};
    std::atomic<bool> loadingThreadStarted{false};
    std::atomic<bool> loadingThreadDone{false};
    bool loadingCompleted = false;
    bool loadingThrottle = false;
    std::atomic<int32_t> loadingTasksTotal{0};
    std::atomic<int32_t> loadingTasksDone{0};

    // Platform.
    // The program was asked to end from outside (a quit request: SDL turns SIGTERM into one, as a
    // session's logout or a launcher sends), not by the player (the window's close, the game's Quit):
    // nobody is there to answer a box on the way out.
    bool quitFromOutside = false;
    bool windowed = true;
    bool windowHasFocus = true;
    bool minimised = false;
    bool active = true;
    bool mouseInWindow = false;
    int cursorNumber = 0;
    bool forceDefaultCursor = false;
    bool customCursors = false;
    std::array<SDL_Cursor*, 13> systemCursors{};
    Rect letterbox;
    bool screenImageOption = false;
    uint32_t lastModeSwitchTick = 0;
    int refreshRate = 100;

    // URL request.
    bool urlPending = false;
    bool shutdownAfterUrl = false;
    std::string pendingUrl;
    uint32_t urlRequestTick = 0;

    // The shared-image cache, keyed by the upper-case file name and variant; guarded by the image
    // registry's lock. Set by any thread when a record's count drops to 0.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<SharedImage>> sharedImages;
    std::atomic<bool> sharedImagesNeedPurge{false};

protected:
    void AccountOwedTime();
    // What a polled event does besides its input: closing, refitting, the full-screen toggle.
    void DispatchWindowEvent(const SDL_Event& event);
    void RefitViewport();
    // Sizes the widget manager to the screen around the letterbox and sets its pointer mapping.
    void FitWidgetManager();
    bool CreateWindowAndContext();
    void TakePendingFatalError();
    // Deletes every cached image; records still referenced are left to their last reference.
    void EmptySharedImageCache();
    // Lets images reload their pixels from their files through the image loaders, unless the
    // registry already has a way to.
    void InstallImageReloader();
    void RemoveImageReloader();

    // Removes every open dialog from the tree and deletes it.
    void DeleteOpenDialogs();

private:
    bool PlaysDemoHere() const { return demoPlaying && IsMainThread(); }
    bool RecordsDemoHere() const { return demoRecording && IsMainThread(); }
    // The input a platform event carries, in its recorded form, from the state before it acts.
    void TranslateEvent(const SDL_Event& event, std::vector<DemoEvent>& input) const;
    // Applies one event of the recorded form: live input and replayed input alike.
    void ApplyInput(const DemoEvent& event);
    // Takes the outcome of consuming a recorded answer: a replay that no longer follows the
    // recording ends at once, and later operations fail without reading on.
    bool DemoAnswerConsumed(bool consumed);
    // A write while a recording plays back: the recorded run's answer, and its failure told.
    bool ReplayWrite(const std::string& fileName);
    void CompleteLoading();

    // The logical pointer position last applied; a move that does not change it is no input.
    int mPointerX = 0;
    int mPointerY = 0;
    DemoStreamWriter mDemoWriter{demoBuffer};
    DemoStreamReader mDemoReader{demoBuffer};
    // The replay has ended or diverged: nothing more is read from the stream.
    bool mDemoEnded = false;

    struct DeferredDelete
    {
        int depth;
        Widget* widget;
    };
    std::list<DeferredDelete> mDeferredDeletes;

    // Takes the save folder for this copy of the program; false, with the program set to end, when
    // another copy has it.
    bool LockSaveFolder();

    // Settings read by an Init that then failed are still owed a write-back.
    bool mSettingsWriteOwed = false;
    // Held from start-up to the end: the save folder is this copy's alone.
    FolderLock mSaveFolderLock;
    std::unique_ptr<ImageRegistry> mOwnedImageRegistry;
    // Reloads an image's pixels from its file through the image loaders.
    std::unique_ptr<ImageReloader> mImageReloader;

    // A new cache entry is visible before its image is loaded; other requesters wait here for it.
    std::mutex mSharedImageFillMutex;
    std::condition_variable mSharedImageFilled;
    SharedImageRef FindOrAddSharedImage(const std::string& fileName, const std::string& variant, bool* created);
    void FillSharedImage(SharedImage* record, MemoryImage* image);
    void WaitForSharedImage(SharedImage* record);

    // A fatal error raised on another thread, waiting for the main thread.
    std::mutex mFatalErrorMutex;
    std::string mPendingFatalError;
    bool mFatalErrorRaised = false;
    std::atomic<bool> mFatalErrorPending{false};
    // Set by the loading thread itself as it starts, so that a fatal error can tell it is there.
    std::atomic<std::thread::id> mLoadingThreadId{};
};

} // namespace Tavo

// The one application object, from the start of its construction to the end of its destruction.
extern Tavo::TavoAppBase* gTavoAppBase;
