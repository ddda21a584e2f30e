#include <gtest/gtest.h>

#include <SDL3/SDL_events.h>

#include <cstring>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "framework/app/app_settings.h"
#include "framework/app/regemu.h"
#include "framework/app/tavo_app.h"
#include "framework/util/random.h"
#include "tests/support/app_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/platform_required.h"
#include "tests/support/recording_widget.h"
#include "tests/support/scoped_state.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

using Calls = std::vector<std::string>;

// What the replayed run does differently from the recorded one at the update of the properties read.
enum class Variant
{
    kSame,
    // The read is left out.
    kSkipRead,
    // Another operation takes its place.
    kOtherOperation,
};

constexpr uint32_t kReadUpdate = 5;
constexpr uint32_t kQuitUpdate = 150;

// A game on the real framework: a window under the display, and a script of what it does at given
// update counts. Every update and every result the script gets is noted in the call log, beside
// what the widgets receive.
class ScriptedApp : public Tavo::TavoApp
{
public:
    ScriptedApp()
    {
        width = 800;
        height = 600;
    }
    void CloseRequest() override { Shutdown(); }
    void LoadingThreadProc() override
    {
        loadingTasksTotal += 1;
        loadingTasksDone += 1;
    }
    void LoadingThreadCompleted() override
    {
        if (!readWhenLoaded)
            return;
        // The game's own completion step may read its files on the main thread as well.
        Tavo::Buffer bytes;
        log->Add(fmt::format("loaded {} at {}", ReadBufferFromFile("properties/extra.xml", bytes), updateCount));
        log->Add(fmt::format("loaded {} bytes", bytes.GetDataLen()));
    }
    void UpdateFrames() override
    {
        TavoApp::UpdateFrames();
        log->Add(fmt::format("update {}", updateCount));
        RunScript();
    }

    bool WindowHasInputFocus() const override { return opensFocused && TavoApp::WindowHasInputFocus(); }

    CallLog* log = nullptr;
    Variant variant = Variant::kSame;
    // False: the platform gives the window no focus when it opens, as when another window on the
    // display holds it.
    bool opensFocused = true;
    bool readWhenLoaded = false;
    std::string playerFile;
    // The calendar time seen at the last update of the script, and at which update.
    int64_t calendarTime = 0;

private:
    void Push(SDL_Event event)
    {
        // Only the recorded run gets input from the platform; a replay takes it from the recording.
        if (demoRecording)
            SDL_PushEvent(&event);
    }

    void RunScript()
    {
        const uint8_t score[4] = {42, 0, 0, 0};
        switch (updateCount)
        {
        case 2:
            // The pointer moves to each button event's position first, as it does on a real
            // screen: a replay cannot tell a move made by the button event itself from one made
            // just before it, and moves the pointer once more before every press and release.
            Push(MouseMotionEvent(150, 150));
            Push(MouseMotionEvent(160, 150));
            Push(MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 160, 150));
            Push(MouseMotionEvent(400, 150));
            Push(MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, SDL_BUTTON_LEFT, 400, 150));
            break;
        case 3:
            Push(KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A));
            Push(KeyEvent(SDL_EVENT_KEY_UP, SDLK_A));
            Push(TextInputEvent("hi"));
            Push(MouseWheelEvent(-3));
            break;
        case kReadUpdate:
            if (variant == Variant::kSame)
            {
                LoadProperties("properties/extra.xml");
                log->Add("greeting " + GetString("Greeting", "none"));
            }
            else if (variant == Variant::kOtherOperation)
            {
                log->Add(fmt::format("exists {}", FileExists("properties/extra.xml")));
            }
            break;
        case 7:
        {
            log->Add(fmt::format("write {}", RegistryWrite("Score", kRegEmuTypeNumber, score, 4)));
            int32_t type = 0;
            int32_t length = 0;
            uint8_t area[4] = {};
            const bool read = RegistryRead("Score", type, area, 4, length);
            log->Add(fmt::format("read {} {} {}", read, type, area[0]));
            log->Add(fmt::format("exists {}", FileExists("properties/extra.xml")));
            log->Add(fmt::format("saved {}", WriteBufferToFile(playerFile, score, 4)));
            std::string text;
            const bool readText = ReadTextFile("properties/extra.xml", text);
            log->Add(fmt::format("text {} {}", readText, text.size()));
            const uint32_t first = gRandom.Next();
            const uint32_t second = gRandom.NextRange(6);
            log->Add(fmt::format("random {} {}", first, second));
            log->Add(fmt::format("volume {}", musicVolume));
            break;
        }
        case kQuitUpdate:
            calendarTime = GetCalendarTime();
            Push(QuitEvent());
            break;
        default:
            break;
        }
    }
};

const char* const kPartner = "<Properties><String id=\"ProdName\">Recorded</String>"
                             "<String id=\"RegistryKey\">Tavo\\Replay</String></Properties>";
const char* const kExtra = "<Properties><String id=\"Greeting\">hello</String></Properties>";

struct ReplayFixture : AppFixture
{
    ReplayFixture()
    {
        EXPECT_TRUE(resources.Write("properties/partner.xml", kPartner));
        EXPECT_TRUE(resources.Write("properties/extra.xml", kExtra));
        demoPath = saves.Join("run.dmo");
        playerFile = saves.Join("userdata/user1.dat");
    }
    void TearDown() override
    {
        gRegEmu = savedStore;
        AppFixture::TearDown();
    }

    // Runs one whole program on the application: command line, start-up, main loop, shut-down.
    // False when no window could be made.
    bool Run(ScriptedApp& app, CallLog& log, const std::vector<std::string>& switches, uint32_t laterStart = 0,
             bool readWhenLoaded = false)
    {
        app.readWhenLoaded = readWhenLoaded;
        Attach(app);
        clock->Advance(laterStart);
        app.log = &log;
        app.playerFile = playerFile;
        app.resourceFolderArg = resources.Path() + "/";
        ParseSwitches(app, switches);
        app.Init();
        if (!app.glInterface)
            return false;
        Tavo::WidgetManager& widgets = *app.widgetManager;
        widgets.AddWidget(&button);
        widgets.AddWidget(&field);
        widgets.SetFocus(&field);
        log.Clear();
        app.Start();
        app.Shutdown();
        widgets.RemoveWidget(&button);
        widgets.RemoveWidget(&field);
        return true;
    }

    // The log without the draws, whose number depends on the loading thread's timing.
    static Calls WithoutDraws(const CallLog& log) { return log.Without("Draw"); }

    void SetStoredMusicVolume(int32_t percent)
    {
        RegEmu store;
        store.Load(saves.Join("registry.regemu"));
        uint8_t bytes[4];
        std::memcpy(bytes, &percent, 4);
        std::string keyPath;
        std::string valueName;
        Tavo::MakeRegistryPath("Tavo\\Replay", "MusicVolume", keyPath, valueName);
        ASSERT_TRUE(store.SetValue(keyPath, valueName, kRegEmuTypeNumber, bytes, 4));
    }

    // Sets the calendar time a recording starts at, in its header.
    void SetBaseTime(int64_t seconds)
    {
        std::fstream file(demoPath, std::ios::binary | std::ios::in | std::ios::out);
        ASSERT_TRUE(file.is_open());
        file.seekp(12);
        for (int i = 0; i < 8; ++i)
            file.put(static_cast<char>(static_cast<uint64_t>(seconds) >> (8 * i)));
    }

    TempFolder resources;
    std::string demoPath;
    std::string playerFile;
    RegEmu savedStore = gRegEmu;
    ScopedPakInterface pak;
    CallLog buttonLog;
    RecordingWidget button{"button", &buttonLog, {100, 100, 200, 100}};
    RecordingWidget field{"field", &buttonLog, {0, 0, 0, 0}};
};

} // namespace

TEST_F(ReplayFixture, Replay_RepeatsTheRecordedRunUpdateByUpdate)
{
    SetStoredMusicVolume(40);

    // The recorded run.
    Calls recorded;
    int64_t recordedBase = 0;
    uint32_t recordedUpdates = 0;
    const int64_t before = std::time(nullptr);
    {
        ScriptedApp app;
        if (!Run(app, buttonLog, {"-record", demoPath}))
            TAVO_PLATFORM_MISSING("no window or OpenGL context under this display");
        EXPECT_EQ(app.GetExitCode(), 0);
        EXPECT_EQ(app.widgetManager->mouseSourceRect, (Tavo::Rect{0, 0, 800, 600}));
        EXPECT_EQ(app.productName, "Recorded");
        EXPECT_TRUE(app.loadingCompleted);
        recordedBase = app.demoBaseTime;
        recordedUpdates = app.updateCount;
        EXPECT_EQ(app.calendarTime, recordedBase + kQuitUpdate / 100);
        recorded = WithoutDraws(buttonLog);
    }
    EXPECT_GE(recordedBase, before);
    EXPECT_LE(recordedBase, std::time(nullptr));
    ASSERT_TRUE(std::filesystem::exists(demoPath));
    // What the script did reached the widgets and came back to it.
    const std::string textEntry = fmt::format("text true {}", std::strlen(kExtra));
    for (const std::string& entry : {std::string("button.Down(60,50,b0,c1)"), std::string("button.Up(300,50,b0,c1)"),
                                     std::string("field.KeyDown(65)"), std::string("field.KeyChar(104)"),
                                     std::string("field.Wheel(-3)"), std::string("greeting hello"),
                                     std::string("write true"), std::string("read true 4 42"),
                                     std::string("exists true"), std::string("saved true"), std::string("volume 0.4"),
                                     textEntry})
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), entry), recorded.end()) << entry;

    // Everything the run read changes or goes before the replay; the replay must not see it.
    std::filesystem::remove_all(resources.Join("properties"));
    std::filesystem::remove(playerFile);
    SetStoredMusicVolume(90);
    SetBaseTime(1000000000);

    LogCapture logLines;
    buttonLog.Clear();
    ScriptedApp app;
    // Another tick count at start-up: a seed of its own would draw other numbers.
    ASSERT_TRUE(Run(app, buttonLog, {"-play", demoPath}, 777));
    EXPECT_EQ(app.GetExitCode(), 0);
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_EQ(app.productName, "Recorded");
    EXPECT_EQ(WithoutDraws(buttonLog), recorded);
    EXPECT_EQ(app.updateCount, recordedUpdates);
    EXPECT_EQ(app.calendarTime, 1000000000 + kQuitUpdate / 100);
    EXPECT_FALSE(logLines.Contains("Demo playback diverged"));
    // The replay wrote nothing: neither the player's file nor the settings.
    EXPECT_FALSE(std::filesystem::exists(playerFile));
    RegEmu store;
    store.Load(saves.Join("registry.regemu"));
    int32_t type = 0;
    int32_t length = 0;
    uint8_t area[4] = {};
    ASSERT_TRUE(Tavo::RegistryReadValue(store, "Tavo\\Replay", "MusicVolume", type, area, 4, length));
    EXPECT_EQ(area[0], 90);
}

TEST_F(ReplayFixture, Replay_FollowsAFileReadOfTheLoadingCompletedStep)
{
    Calls recorded;
    uint32_t recordedUpdates = 0;
    {
        ScriptedApp app;
        if (!Run(app, buttonLog, {"-record", demoPath}, 0, true))
            TAVO_PLATFORM_MISSING("no window or OpenGL context under this display");
        recordedUpdates = app.updateCount;
        recorded = WithoutDraws(buttonLog);
    }
    const std::string bytesEntry = fmt::format("loaded {} bytes", std::strlen(kExtra));
    ASSERT_NE(std::find(recorded.begin(), recorded.end(), bytesEntry), recorded.end());
    std::filesystem::remove_all(resources.Join("properties"));

    LogCapture logLines;
    buttonLog.Clear();
    ScriptedApp app;
    ASSERT_TRUE(Run(app, buttonLog, {"-play", demoPath}, 0, true));
    EXPECT_FALSE(logLines.Contains("Demo playback diverged"));
    EXPECT_EQ(WithoutDraws(buttonLog), recorded);
    EXPECT_EQ(app.updateCount, recordedUpdates);
    EXPECT_TRUE(app.loadingCompleted);
}

TEST_F(ReplayFixture, Replay_StartsFromTheFocusTheRecordedWindowOpenedWith)
{
    Calls recorded;
    {
        ScriptedApp app;
        app.opensFocused = false;
        if (!Run(app, buttonLog, {"-record", demoPath}))
            TAVO_PLATFORM_MISSING("no window or OpenGL context under this display");
        recorded = WithoutDraws(buttonLog);
    }
    // The widgets learn of it once they are there, at the first update's input.
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.front(), "field.LostFocus");

    // The replay's own window has the focus; the recording's word holds.
    LogCapture logLines;
    buttonLog.Clear();
    ScriptedApp app;
    ASSERT_TRUE(Run(app, buttonLog, {"-play", demoPath}));
    EXPECT_FALSE(logLines.Contains("Demo playback diverged"));
    EXPECT_EQ(WithoutDraws(buttonLog), recorded);
}

TEST_F(ReplayFixture, Replay_GivesTheTypedCharacterAfterTheKeyDownsOwnAnswers)
{
    // A key press reaches the game as a key-down and a typed character; the key-down's handler
    // writes a file, whose answer the recording keeps between the two.
    Calls recorded;
    uint32_t recordedUpdates = 0;
    ScriptedApp* running = nullptr;
    field.onKeyDown = [&](int key) {
        const uint8_t byte = static_cast<uint8_t>(key);
        buttonLog.Add(fmt::format("saved {}", running->WriteBufferToFile(playerFile, &byte, 1)));
    };
    {
        ScriptedApp app;
        running = &app;
        if (!Run(app, buttonLog, {"-record", demoPath}))
            TAVO_PLATFORM_MISSING("no window or OpenGL context under this display");
        recorded = WithoutDraws(buttonLog);
        recordedUpdates = app.updateCount;
    }
    const auto keyDown = std::find(recorded.begin(), recorded.end(), "field.KeyDown(65)");
    ASSERT_NE(keyDown, recorded.end());
    ASSERT_LT(std::distance(recorded.begin(), keyDown) + 2, static_cast<std::ptrdiff_t>(recorded.size()));
    EXPECT_EQ(*std::next(keyDown), "saved true");
    EXPECT_EQ(*std::next(keyDown, 2), "field.KeyChar(97)");

    LogCapture logLines;
    buttonLog.Clear();
    ScriptedApp app;
    running = &app;
    ASSERT_TRUE(Run(app, buttonLog, {"-play", demoPath}));
    EXPECT_FALSE(logLines.Contains("Demo playback diverged"));
    EXPECT_EQ(WithoutDraws(buttonLog), recorded);
    EXPECT_EQ(app.updateCount, recordedUpdates);
}

TEST_F(ReplayFixture, Replay_ThatTakesAnotherPathEndsAtTheNextUpdate)
{
    {
        ScriptedApp app;
        if (!Run(app, buttonLog, {"-record", demoPath}))
            TAVO_PLATFORM_MISSING("no window or OpenGL context under this display");
    }
    const Calls recorded = WithoutDraws(buttonLog);
    const auto readUpdate = std::find(recorded.begin(), recorded.end(), fmt::format("update {}", kReadUpdate));
    ASSERT_NE(readUpdate, recorded.end());
    const Calls beforeRead(recorded.begin(), std::next(readUpdate));

    struct Case
    {
        const char* name;
        Variant variant;
        uint32_t lastUpdate;
        std::string line;
    };
    const Case cases[] = {
        // Handed back at the update it was due, still unread at the next one.
        // The events' numbers depend on how many focus and pointer events the display sent.
        {"read left out", Variant::kSkipRead, kReadUpdate + 1,
         fmt::format("was not consumed at update {}", kReadUpdate)},
        {"another operation", Variant::kOtherOperation, kReadUpdate, "but the recording has"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture logLines;
        buttonLog.Clear();
        ScriptedApp app;
        app.variant = c.variant;
        ASSERT_TRUE(Run(app, buttonLog, {"-play", demoPath}));
        EXPECT_EQ(app.updateCount, c.lastUpdate);
        EXPECT_TRUE(logLines.Contains("Demo playback diverged: "));
        EXPECT_TRUE(logLines.Contains(c.line));
        EXPECT_EQ(app.GetExitCode(), 0);
        EXPECT_TRUE(presenter->Boxes().empty());
        const Calls replayed = WithoutDraws(buttonLog);
        ASSERT_GE(replayed.size(), beforeRead.size());
        EXPECT_EQ(Calls(replayed.begin(), replayed.begin() + static_cast<std::ptrdiff_t>(beforeRead.size())),
                  beforeRead);
    }
}
