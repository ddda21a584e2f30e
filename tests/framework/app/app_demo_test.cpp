/*
 * Records what reaches an application from outside (input, settings, file answers, the end of
 * loading) and checks that a second application plays it back the same. In the usual path a Rig is
 * prepared and records, PlayBack copies its stream into another prepared Rig, and ProcessDemo or
 * the repeated calls read it in the recorded order; a call that asks for another kind of answer
 * ends the run. Other tests write the stream or a whole demo file by hand and let Init load it.
 * The SDL event queue and the settings store gRegEmu are global, so the fixture and the tests
 * reset them.
 */
#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/demo_files.h"
#include "framework/app/demo_stream.h"
#include "framework/app/regemu.h"
#include "framework/app/tavo_app_base.h"
#include "framework/util/random.h"
#include "tests/support/app_fakes.h"
#include "tests/support/app_fixture.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/recording_widget.h"
#include "tests/support/scoped_state.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

using Calls = std::vector<std::string>;

// An application without a window: its pointer is mapped as for a 1920 by 1080 window, where the
// 800 by 600 screen sits between bars at window x 240 and 1680. "pad" covers the left half and
// "field" holds the keyboard focus. Its GL interface, made by MakeWindow when a test calls Init,
// runs on recorded GL calls.
class DemoApp : public Tavo::TavoAppBase
{
public:
    DemoApp()
    {
        // The logical screen size, not the window's.
        width = 800;
        height = 600;
    }
    void MakeWindow() override { MakeRecordedGLInterface(*this); }
    void LoadingThreadCompleted() override { ++loadingNotices; }
    void CloseRequest() override { Shutdown(); }

    int loadingNotices = 0;
};

// An application with the widgets it is tested with.
struct Rig
{
    // Declared before the widgets that are given its address, and therefore destroyed after them.
    CallLog log;
    RecordingWidget pad{"pad", &log, {0, 0, 400, 600}};
    // An empty rectangle is never under the pointer, so what this widget logs comes to it through
    // the focus: keys, characters and the wheel.
    RecordingWidget field{"field", &log, {0, 0, 0, 0}};
    // After the widgets: destroyed first, it detaches them.
    DemoApp app;
};

// Gives each test an empty event queue, its own user data folder and the settings store back as it
// was.
struct DemoAppFixture : AppFixture
{
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS));
        // The range spans all event types, so nothing an earlier test left in the queue reaches
        // this one.
        SDL_FlushEvents(0, 0xFFFFFFFF);
        gUserDataFolder = saves.Path();
    }
    void TearDown() override
    {
        // The tests point the store at files in their own folder, so it is put back before the
        // base class tears down.
        gRegEmu = savedStore;
        AppFixture::TearDown();
    }

    // Sets the application up as a window of 1920 by 1080 would, with its two recording widgets.
    void Prepare(Rig& rig)
    {
        DemoApp& app = rig.app;
        Attach(app);
        // A recording is written when the application goes; into the test's own folder.
        app.demoFolder = saves.Path();
        Tavo::WidgetManager& widgets = *app.widgetManager;
        widgets.width = 800;
        widgets.height = 600;
        // Together the two rectangles map 1440 by 1080 window units to 800 by 600, which is 1.8
        // units per logical pixel after taking off the left bar. Window (300, 540) becomes (300 -
        // 240) / 1.8 = 33 and 540 / 1.8 = 300.
        widgets.mouseDestRect = {0, 0, 800, 600};
        widgets.mouseSourceRect = {240, 0, 1440, 1080};
        widgets.AddWidget(&rig.pad);
        widgets.AddWidget(&rig.field);
        widgets.SetFocus(&rig.field);
        // Drops whatever adding the widgets and setting the focus logged, so a test sees only the
        // calls it causes itself.
        rig.log.Clear();
    }

    // Hands the recording of one application to another, which plays it from its start.
    static void PlayBack(const DemoApp& recorder, DemoApp& player)
    {
        // The flag makes the player take its input and its answers from the stream instead of the
        // live system.
        player.demoPlaying = true;
        player.demoBuffer = recorder.demoBuffer;
        // The read position is set by hand because the player must begin at the first event,
        // wherever the copied buffer stood.
        player.demoBuffer.SetReadPos(0);
    }

    GLRecorder gl;
    // Copied when the fixture is constructed, which is before SetUp and before a test can load
    // another store.
    RegEmu savedStore = gRegEmu;
};

SDL_Event Button(SDL_EventType type, float x, float y)
{
    return MouseButtonEvent(type, SDL_BUTTON_LEFT, x, y);
}

} // namespace

// Runs one mixed list of events live, checks the widget calls in full, then expects the very same
// calls from the replay. Writing the calls out matters: comparing the two runs alone would miss a
// fault they share.
TEST_F(DemoAppFixture, Recording_EventsAreRecordedBeforeDispatchAndReplayAsTheRunSawThem)
{
    Rig recorderRig;
    Prepare(recorderRig);
    DemoApp& recorder = recorderRig.app;
    CallLog& recordLog = recorderRig.log;
    recorder.demoRecording = true;

    // A press on the pad, a drag into the left bar and a release further out: the stream can only
    // keep 0..4095, so the run itself sees the pointer clamped to 0, as the replay will. The wheel
    // turns further than the stream keeps.
    std::vector<SDL_Event> events = {
        WindowEvent(SDL_EVENT_WINDOW_MOUSE_ENTER),     Button(SDL_EVENT_MOUSE_BUTTON_DOWN, 300, 540), MouseMotionEvent(230, 540),
        Button(SDL_EVENT_MOUSE_BUTTON_UP, 100, 540),   MouseWheelEvent(200),
        KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A),          KeyEvent(SDL_EVENT_KEY_UP, SDLK_A),
        TextInputEvent("ok"),
    };
    for (SDL_Event& e : events)
        ASSERT_TRUE(SDL_PushEvent(&e));
    // ProcessEvents returns true while there is more to do. The bound of 100 keeps a queue that
    // never empties from hanging the test.
    for (int i = 0; i < 100 && recorder.ProcessEvents(); ++i)
    {
    }
    // Without a window the platform puts the pointer at the window's corner, in the left bar.
    const Calls expected = {"pad.Enter",          "pad.Move(0,0)",     "pad.Move(33,300)",  "pad.Down(33,300,b0,c1)", "pad.Drag(0,300)",
                            "pad.Drag(0,300)",    "pad.Up(0,300,b0,c1)", "field.Wheel(127)",     "field.KeyDown(65)",
                            "field.KeyChar(97)",  "field.KeyUp(65)",   "field.KeyChar(111)",     "field.KeyChar(107)"};
    // The press brings its own position, hence the Move before Down, and the release does too,
    // hence a second Drag before Up. Window x 230 and 100 both lie left of the bar's edge at 240
    // and clamp to 0. The wheel's 200 is cut to 127, and "ok" arrives as the characters 111 and
    // 107.
    EXPECT_EQ(recordLog.entries, expected);

    Rig playerRig;
    Prepare(playerRig);
    DemoApp& player = playerRig.app;
    CallLog& playLog = playerRig.log;
    PlayBack(recorder, player);
    // Live input is ignored while a demo plays.
    SDL_Event stray = MouseMotionEvent(960, 540);
    ASSERT_TRUE(SDL_PushEvent(&stray));
    player.ProcessEvents();
    // No update ran while recording, so the events are all due at update 0 and a single call
    // replays them.
    player.ProcessDemo();
    EXPECT_EQ(playLog.entries, expected);
    EXPECT_TRUE(player.mouseInWindow);
    // Reaching the last event does not yet end the run; that takes one more call.
    EXPECT_FALSE(player.shutdownFlag);
    // After the last event the next call ends the run.
    player.ProcessDemo();
    EXPECT_TRUE(player.shutdownFlag);
}

// What the widgets saw and the state the input left behind, to compare a run with its replay.
struct InputOutcome
{
    Calls calls;
    bool mouseInWindow = false;
    bool active = false;
    bool minimised = false;
    bool urlPending = false;
    int muteCount = 0;
    // The pointer position is compared as well, since it can differ without a widget being called.
    int lastMouseX = 0;
    int lastMouseY = 0;

    // The default comparison takes in each field, so a new one is compared without further work;
    // PrintTo and Outcome have to be extended by hand.
    bool operator==(const InputOutcome&) const = default;
};

// GoogleTest finds this function by its name and prints both outcomes with it when a comparison
// fails. It has to stay in the namespace of InputOutcome to be found.
void PrintTo(const InputOutcome& o, std::ostream* out)
{
    for (const std::string& call : o.calls)
        *out << call << " ";
    *out << "| inside " << o.mouseInWindow << " active " << o.active << " minimised " << o.minimised << " url "
         << o.urlPending << " mutes " << o.muteCount << " at " << o.lastMouseX << "," << o.lastMouseY;
}

InputOutcome Outcome(const Rig& rig)
{
    const DemoApp& app = rig.app;
    // The values are matched to the fields by position, so this order has to follow the
    // declaration of InputOutcome.
    return {rig.log.entries, app.mouseInWindow, app.active,     app.minimised,
            app.urlPending,  app.muteCount,     app.widgetManager->lastMouseX, app.widgetManager->lastMouseY};
}

// Each case runs live in one application and is replayed in a second. The expected calls are not
// written out: the live run itself is the measure for the replay.
TEST_F(DemoAppFixture, Recording_LiveAndReplayedInputReachTheWidgetsAlike)
{
    struct Case
    {
        const char* name;
        std::vector<SDL_Event> events;
        // The run opens an address first, which the loss of focus answers.
        bool urlPending = false;
    };
    // 1.8 window units per logical pixel: window x 600 and 601 are both logical x 200.
    const Case cases[] = {
        {"a drag that stays on one logical pixel",
         {Button(SDL_EVENT_MOUSE_BUTTON_DOWN, 600, 540), MouseMotionEvent(601, 540), MouseMotionEvent(600, 541),
          Button(SDL_EVENT_MOUSE_BUTTON_UP, 601, 540)}},
        {"a release away from the press with no motion before it",
         {Button(SDL_EVENT_MOUSE_BUTTON_DOWN, 600, 540), Button(SDL_EVENT_MOUSE_BUTTON_UP, 700, 300)}},
        {"clicks of every button, double and triple",
         {MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_RIGHT, 500, 500, 2),
          MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, SDL_BUTTON_RIGHT, 500, 500, 2),
          MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_MIDDLE, 520, 500, 1),
          MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, SDL_BUTTON_MIDDLE, 520, 500, 1),
          MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 520, 500, 3),
          MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, SDL_BUTTON_LEFT, 520, 500, 3)}},
        {"the pointer leaves, comes back moving and enters again",
         {WindowEvent(SDL_EVENT_WINDOW_MOUSE_ENTER), MouseMotionEvent(600, 540),
          WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE), WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE),
          MouseMotionEvent(640, 540), WindowEvent(SDL_EVENT_WINDOW_MOUSE_ENTER)}},
        {"keys, characters and texts, an empty one among them",
         {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_2, SDL_KMOD_LSHIFT), KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_C, SDL_KMOD_LCTRL),
          KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_LEFT, SDL_KMOD_NONE, true), KeyEvent(SDL_EVENT_KEY_UP, SDLK_LEFT),
          KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_LALT), TextInputEvent(""), TextInputEvent("h\xC3\xA9!")}},
        {"wheel turns beyond what the stream keeps", {MouseWheelEvent(300), MouseWheelEvent(-2)}},
        {"minimised and restored while a key and a button are held",
         {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A), Button(SDL_EVENT_MOUSE_BUTTON_DOWN, 600, 540),
          WindowEvent(SDL_EVENT_WINDOW_MINIMIZED), WindowEvent(SDL_EVENT_WINDOW_MINIMIZED),
          WindowEvent(SDL_EVENT_WINDOW_RESTORED), WindowEvent(SDL_EVENT_WINDOW_RESTORED)}},
        {"minimised while a key is held", {KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A), WindowEvent(SDL_EVENT_WINDOW_MINIMIZED)}},
        {"focus lost with an address being opened",
         {WindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST), WindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED)},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Events left over from the case before would otherwise be recorded into this one.
        SDL_FlushEvents(0, 0xFFFFFFFF);
        Rig recorderRig;
        Prepare(recorderRig);
        DemoApp& recorder = recorderRig.app;
        recorder.demoRecording = true;
        if (c.urlPending)
            recorder.OpenURL("https://example.com/", false);
        // Taken by value because SDL_PushEvent wants a pointer to a non-const event and the cases
        // are const.
        for (SDL_Event e : c.events)
            ASSERT_TRUE(SDL_PushEvent(&e));
        for (int i = 0; i < 100 && recorder.ProcessEvents(); ++i)
        {
        }
        // Taken before the player exists, so nothing the replay does can change it.
        const InputOutcome live = Outcome(recorderRig);
        // Guards the comparison below: two runs that both did nothing would also be equal.
        EXPECT_FALSE(live.calls.empty());

        Rig playerRig;
        Prepare(playerRig);
        DemoApp& player = playerRig.app;
        // The replay has to start from the same state, so the player opens the address itself
        // before the stream is read.
        if (c.urlPending)
            player.OpenURL("https://example.com/", false);
        PlayBack(recorder, player);
        player.ProcessDemo();
        EXPECT_EQ(Outcome(playerRig), live);
        // The stream is used up but not yet asked for more, so the player must still be running. A
        // set flag here would mean that the replay had diverged.
        EXPECT_FALSE(player.shutdownFlag);
    }
}

// Compares the recorded stream bit for bit with one written by hand, which fixes the order: the
// shut-down comes before the settings that are saved because of it.
TEST_F(DemoAppFixture, Recording_LoadingCompletionAndShutdownAreRecordedAndShutdownComesFirst)
{
    Rig appRig;
    Prepare(appRig);
    DemoApp& app = appRig.app;
    app.registryKey = "Demo";
    // The store gets a file in the test's folder so that the saves at shut-down succeed; the
    // expected stream lists them with the result true.
    gRegEmu.Load(saves.Join("registry.regemu"));
    app.registryRead = true;
    app.demoRecording = true;
    // No loading thread runs here, so its end is set by hand and the next update frame delivers
    // the notice.
    app.loadingThreadDone = true;

    app.updateCount = 3;
    EXPECT_TRUE(app.DoUpdateFrames());
    EXPECT_EQ(app.loadingNotices, 1);
    // A jump in the count sets the events of the shut-down apart from the notice at update 3.
    app.updateCount = 40;
    app.Shutdown();

    // Written the same way by hand: loading completed at update 3; at update 40 the shut-down,
    // then the nine settings it writes back.
    Tavo::Buffer expected;
    Tavo::DemoStreamWriter writer(expected);
    writer.Event(3, Tavo::DemoKind::kLoadingCompleted);
    writer.Event(40, Tavo::DemoKind::kShutdown);
    for (int i = 0; i < 9; ++i)
        writer.Result(40, Tavo::DemoKind::kRegistryWrite, true);
    // The lengths have to agree first, as memcmp reads as many bytes as the expected stream holds
    // from both buffers.
    ASSERT_EQ(app.demoBuffer.GetBitLength(), expected.GetBitLength());
    EXPECT_EQ(std::memcmp(app.demoBuffer.GetData(), expected.GetData(), expected.GetDataLen()), 0);
}

// Settings calls record their result and, for reads, the value. The player makes the same calls in
// the same order and must get the same answers from an empty store, except where its own area is
// too small.
TEST_F(DemoAppFixture, Settings_RecordWhatTheyReturnAndReplayItWithinTheCallersArea)
{
    LogCapture logLines;
    Rig recorderRig;
    Prepare(recorderRig);
    DemoApp& recorder = recorderRig.app;
    recorder.registryKey = "Demo";
    gRegEmu.Load(saves.Join("registry.regemu"));
    recorder.demoRecording = true;

    // The number 7, lowest byte first.
    const uint8_t number[4] = {7, 0, 0, 0};
    const uint8_t text[6] = {'p', 'l', 'a', 'y', 'e', 'r'};
    int32_t type = 0;
    int32_t length = 0;
    uint8_t area[8] = {};
    EXPECT_TRUE(recorder.RegistryWrite("Volume", kRegEmuTypeNumber, number, 4));
    EXPECT_TRUE(recorder.RegistryWrite("CurUser", kRegEmuTypeText, text, 6));
    EXPECT_TRUE(recorder.RegistryRead("Volume", type, area, 4, length));
    EXPECT_TRUE(recorder.RegistryRead("CurUser", type, area, 8, length));
    EXPECT_FALSE(recorder.RegistryRead("Missing", type, area, 4, length));
    // A save that fails is recorded as the failure it returns.
    ASSERT_TRUE(saves.Write("blocker", "a file, not a folder"));
    // The parent of this path is the file just written, so the store cannot save there.
    gRegEmu.Load(saves.Join("blocker/registry.regemu"));
    EXPECT_FALSE(recorder.RegistryWrite("Volume", kRegEmuTypeNumber, number, 4));

    // The store is emptied before the replay, so a value the player reads can only come from the
    // recording. It also lets the test check at the end that replayed writes stored nothing.
    gRegEmu = RegEmu();
    Rig playerRig;
    Prepare(playerRig);
    DemoApp& player = playerRig.app;
    player.registryKey = "Demo";
    PlayBack(recorder, player);
    struct Step
    {
        const char* name;
        std::function<bool()> call;
        bool result;
        int32_t type;
        std::vector<uint8_t> data;
    };
    // The steps follow the order of the recorded calls, because each one takes the next answer
    // from the stream. A refused read still uses up its answer: the missing read after it finds
    // its own.
    const Step steps[] = {
        {"number write", [&] { return player.RegistryWrite("Volume", kRegEmuTypeNumber, number, 4); }, true, 0, {}},
        {"text write", [&] { return player.RegistryWrite("CurUser", kRegEmuTypeText, text, 6); }, true, 0, {}},
        {"number read", [&] { return player.RegistryRead("Volume", type, area, 4, length); }, true, 4, {7, 0, 0, 0}},
        // The recorded text no longer fits the area the replayed caller gives: refused like a
        // stored value would be.
        {"text read into a smaller area", [&] { return player.RegistryRead("CurUser", type, area, 4, length); },
         false, 0, {}},
        {"missing read", [&] { return player.RegistryRead("Missing", type, area, 4, length); }, false, 0, {}},
        {"failed write", [&] { return player.RegistryWrite("Volume", kRegEmuTypeNumber, number, 4); }, false, 0, {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        // The steps share type, area and length with the recording part above. Clearing the first
        // two keeps an old value from passing as a replayed one.
        type = 0;
        std::memset(area, 0, sizeof area);
        EXPECT_EQ(step.call(), step.result);
        // Writes and failed reads carry no data, so there is nothing to compare for them.
        if (step.result && !step.data.empty())
        {
            EXPECT_EQ(type, step.type);
            EXPECT_EQ(std::vector<uint8_t>(area, area + length), step.data);
        }
    }
    EXPECT_TRUE(logLines.Contains("RegEmu: Value 'CurUser' holds 6 bytes, more than the 4 the caller has room for"));
    // A replay stores nothing, and the run has not diverged.
    EXPECT_TRUE(gRegEmu.GetKeys().empty());
    EXPECT_FALSE(player.shutdownFlag);
}

// Records reads, existence checks and writes, both successful and failing, then deletes the files
// and repeats the calls in the same order. The player must report the old answers and leave the
// disk as it is.
TEST_F(DemoAppFixture, Files_MainThreadOperationsReplayTheRecordedAnswersWithoutTouchingTheDisk)
{
    TempFolder files;
    ASSERT_TRUE(files.Write("data/level.txt", "level one"));
    ScopedPakInterface pak;
    // Relative names such as data/level.txt are looked up below this folder, which lets the test
    // use a folder of its own.
    ScopedResourceFolder resources(files.Path() + "/");
    Rig recorderRig;
    Prepare(recorderRig);
    DemoApp& recorder = recorderRig.app;
    recorder.demoRecording = true;
    // The folder saves/player does not exist yet, so a successful write has to create it.
    const std::string saved = files.Join("saves/player/user1.dat");
    const std::string blocked = files.Join("data/level.txt/user2.dat");
    const uint8_t bytes[3] = {1, 2, 3};

    Tavo::Buffer buffer;
    std::string text;
    ASSERT_TRUE(recorder.ReadBufferFromFile("data/level.txt", buffer));
    EXPECT_FALSE(recorder.ReadBufferFromFile("data/missing.txt", buffer));
    EXPECT_TRUE(recorder.FileExists("data/level.txt"));
    EXPECT_FALSE(recorder.FileExists("data/missing.txt"));
    EXPECT_TRUE(recorder.WriteBufferToFile(saved, bytes, 3));
    {
        LogCapture logLines;
        // Its parent is a file: nothing can be written there.
        EXPECT_FALSE(recorder.WriteBufferToFile(blocked, bytes, 3));
        EXPECT_EQ(logLines.Lines().size(), 1u);
    }
    EXPECT_TRUE(recorder.ReadTextFile("data/level.txt", text));
    EXPECT_EQ(text, "level one");
    // Measured in bits, so even a one-bit answer added by the other thread would show.
    const int recordedBits = recorder.demoBuffer.GetBitLength();
    // The loading thread reads the real files and records nothing.
    std::thread([&] {
        Tavo::Buffer other;
        EXPECT_TRUE(recorder.ReadBufferFromFile("data/level.txt", other));
        EXPECT_FALSE(recorder.FileExists("data/missing.txt"));
    }).join();
    EXPECT_EQ(recorder.demoBuffer.GetBitLength(), recordedBits);

    // The files change before the replay: it still gets what the recorded run got.
    std::filesystem::remove_all(files.Join("data"));
    std::filesystem::remove_all(files.Join("saves"));
    Rig playerRig;
    Prepare(playerRig);
    DemoApp& player = playerRig.app;
    PlayBack(recorder, player);
    // Emptied so that the text checked next must have come from the replay and not from the
    // recording part.
    buffer.Clear();
    ASSERT_TRUE(player.ReadBufferFromFile("data/level.txt", buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetDataLen()), "level one");
    EXPECT_FALSE(player.ReadBufferFromFile("data/missing.txt", buffer));
    EXPECT_TRUE(player.FileExists("data/level.txt"));
    EXPECT_FALSE(player.FileExists("data/missing.txt"));
    // Answers true as recorded, though no file is written; the check for the file at the end
    // proves it.
    EXPECT_TRUE(player.WriteBufferToFile(saved, bytes, 3));
    EXPECT_FALSE(player.WriteBufferToFile(blocked, bytes, 3));
    text.clear();
    EXPECT_TRUE(player.ReadTextFile("data/level.txt", text));
    EXPECT_EQ(text, "level one");
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_FALSE(player.shutdownFlag);
}

// The player's own files: read from the disk only, never from the archive, and replayed as read.
TEST_F(DemoAppFixture, Files_DiskReadsIgnoreTheArchiveAndReplayTheRecordedBytes)
{
    TempFolder files;
    // One file lies on the disk and the other only in the archive, so a read that fell back to the
    // archive would find user2.dat.
    ASSERT_TRUE(files.Write("userdata/user1.dat", "progress"));
    ScopedPakInterface pak;
    const std::string archive =
        ScramblePak(BuildPlainPak({{"userdata/user2.dat", "from the archive", 0}}));
    ASSERT_TRUE(pak.Get().MountPakBytes(std::vector<uint8_t>(archive.begin(), archive.end()), "main.pak"));
    ScopedResourceFolder resources(files.Path() + "/");
    Rig recorderRig;
    Prepare(recorderRig);
    DemoApp& recorder = recorderRig.app;
    recorder.demoRecording = true;

    std::vector<uint8_t> bytes;
    ASSERT_EQ(recorder.ReadDiskFileRecorded(files.Join("userdata/user1.dat"), bytes), Tavo::FileReadResult::kOk);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "progress");
    EXPECT_EQ(recorder.ReadDiskFileRecorded(files.Join("userdata/user2.dat"), bytes), Tavo::FileReadResult::kMissing);
    // This relative name is exactly the entry's name in the archive, and it must still count as
    // missing.
    EXPECT_EQ(recorder.ReadDiskFileRecorded("userdata/user2.dat", bytes), Tavo::FileReadResult::kMissing);
    // The vector held "progress" after the first read, so a failed read has to empty it rather
    // than leave old bytes to the caller.
    EXPECT_TRUE(bytes.empty());

    // With the folder gone, a player that looked at the disk would report the first file as
    // missing.
    std::filesystem::remove_all(files.Join("userdata"));
    Rig playerRig;
    Prepare(playerRig);
    DemoApp& player = playerRig.app;
    PlayBack(recorder, player);
    ASSERT_EQ(player.ReadDiskFileRecorded(files.Join("userdata/user1.dat"), bytes), Tavo::FileReadResult::kOk);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "progress");
    EXPECT_EQ(player.ReadDiskFileRecorded(files.Join("userdata/user2.dat"), bytes), Tavo::FileReadResult::kMissing);
    EXPECT_EQ(player.ReadDiskFileRecorded("userdata/user2.dat", bytes), Tavo::FileReadResult::kMissing);
    EXPECT_FALSE(player.shutdownFlag);
}

// When the next recorded answer is of another kind than the one asked for, the operation fails,
// the run is told to end and later operations fail without reading on.
TEST_F(DemoAppFixture, Playback_AnAnswerOfAnotherKindFailsTheOperationOnceAndEndsTheRun)
{
    Rig recorderRig;
    Prepare(recorderRig);
    DemoApp& recorder = recorderRig.app;
    recorder.demoRecording = true;
    // Asked twice so that an answer of the right kind is still left after the mismatch. The
    // player's own FileExists must fail even so.
    recorder.FileExists("anything");
    recorder.FileExists("anything");

    Rig playerRig;
    Prepare(playerRig);
    DemoApp& player = playerRig.app;
    PlayBack(recorder, player);
    LogCapture logLines;
    Tavo::Buffer buffer;
    // The recorded run asked whether a file exists; the replay reads one instead.
    EXPECT_FALSE(player.ReadBufferFromFile("anything", buffer));
    EXPECT_TRUE(player.shutdownFlag);
    // Nothing more is read from the recording, and nothing more logged.
    EXPECT_FALSE(player.FileExists("anything"));
    const std::vector<std::string> lines = logLines.Texts();
    // Two operations failed but only the first is logged, so a diverged replay does not flood the
    // log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Demo playback diverged: expected event 15 but the recording has 14");
}

// A recorded end of loading holds the replay until the real loading thread is done as well. Until
// then no update may run, or the updates after it would no longer match the recording.
TEST_F(DemoAppFixture, Playback_HeldUpdateGoesBackToPollingAndSleepsOneMillisecond)
{
    Rig playerRig;
    Prepare(playerRig);
    DemoApp& player = playerRig.app;
    CallLog& log = playerRig.log;
    // The stream is written straight into the player's own buffer, so no recorder and no change of
    // read position is needed.
    Tavo::DemoStreamWriter writer(player.demoBuffer);
    writer.Event(0, Tavo::DemoKind::kLoadingCompleted);
    writer.KeyDown(1, 65);
    player.demoPlaying = true;
    // Starts the time keeping from the test clock's present value, so no stretch of time seems to
    // have passed.
    player.lastTick = clock->GetTicks();

    // The recording saw loading complete at update 0; here the loading thread is still working.
    player.ProcessDemo();
    // Puts the state machine right before an update, with time owed for one, so that only the
    // pending notice can hold it back.
    player.updateState = Tavo::UPDATESTATE_UPDATE;
    player.timeOwed = 10.0;
    EXPECT_TRUE(player.Process(true));
    EXPECT_EQ(player.updateCount, 0u);
    EXPECT_EQ(player.updateState, Tavo::UPDATESTATE_POLL_EVENTS);
    // One sleep of 1 ms: the held player gives up the processor instead of spinning, and the
    // return to polling keeps it handling events meanwhile.
    ASSERT_EQ(clock->sleepsMs, (std::vector<uint64_t>{1}));
    EXPECT_EQ(player.loadingNotices, 0);

    // Once it has finished, the notice comes at the recorded update and the update runs.
    player.loadingThreadDone = true;
    // The held call went back to polling, so the update state is set again.
    player.updateState = Tavo::UPDATESTATE_UPDATE;
    EXPECT_TRUE(player.Process(true));
    EXPECT_EQ(player.loadingNotices, 1);
    EXPECT_EQ(player.updateCount, 1u);
    EXPECT_EQ(player.updateState, Tavo::UPDATESTATE_AFTER_UPDATE);

    // The key press is due at update 1: read, it holds no update once replayed.
    player.ProcessDemo();
    // The press is due at update 1, which the call above has just reached. It would not arrive if
    // the finished notice still blocked the stream.
    EXPECT_EQ(log.Filtered({"field.KeyDown"}), (Calls{"field.KeyDown(65)"}));
}

// Init loads the demo file, takes over its seed and times and expects the window mode as the first
// event. Any other kind there counts as a divergence, which ends the run but is not a fatal error.
TEST_F(DemoAppFixture, Init_PlaysTheRecordingWithItsSeedAndTheWindowModeEventNext)
{
    struct Case
    {
        const char* name;
        std::function<void(Tavo::DemoStreamWriter&)> write;
        bool runs;
        bool windowed;
        int refreshRate;
    };
    // The first row must take full screen and 75 from the stream. The second keeps windowed and
    // 60, the values the application has when no window mode is read.
    const Case cases[] = {
        {"window mode first", [](Tavo::DemoStreamWriter& w) { w.WindowMode(0, false, 75); }, true, false, 75},
        {"another kind first", [](Tavo::DemoStreamWriter& w) { w.Result(0, Tavo::DemoKind::kFileExists, true); },
         false, true, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Tavo::DemoRecording recording;
        recording.randomSeed = 12345;
        recording.baseTime = 1000000000;
        recording.localTimeOffset = 3600;
        Tavo::DemoStreamWriter writer(recording.stream);
        c.write(writer);
        // A later event follows, so a run that ends here was not ended by an empty stream.
        writer.KeyDown(5, 65);
        const std::vector<uint8_t> bytes = Tavo::EncodeDemoFile(recording);
        ASSERT_TRUE(folder.Write("run.dmo", std::string(bytes.begin(), bytes.end())));

        LogCapture logLines;
        DemoApp app;
        Attach(app);
        app.demoPlaying = true;
        app.demoFileName = folder.Join("run.dmo");
        app.Init();
        // Checked in both rows: the GL interface is made even when the recording diverges.
        ASSERT_NE(app.glInterface, nullptr);
        EXPECT_EQ(app.shutdownFlag.load(), !c.runs);
        EXPECT_EQ(app.windowed, c.windowed);
        EXPECT_EQ(app.refreshRate, c.refreshRate);
        EXPECT_EQ(app.randomSeed, 12345u);
        EXPECT_EQ(app.demoBaseTime, 1000000000);
        EXPECT_EQ(app.demoTimeOffset, 3600);
        Tavo::MersenneTwister seeded(12345);
        // The first number drawn must equal that of a generator seeded with 12345. Drawing it
        // advances gRandom, so the comparison works only once for each Init.
        EXPECT_EQ(gRandom.Next(), seeded.Next());
        EXPECT_EQ(logLines.Contains("Demo playback diverged"), !c.runs);
        // A divergence leaves the exit code at 0 and shows no message box, unlike a file that
        // cannot be read.
        EXPECT_EQ(app.GetExitCode(), 0);
        EXPECT_TRUE(presenter->Boxes().empty());
    }
}

// The speed is read from the environment only for playback. Whole numbers from 1 to 100 are taken,
// other texts are logged and give real time, and an unset or empty variable gives real time
// without a word.
TEST_F(DemoAppFixture, Init_PlaysBackAtTheSpeedTheEnvironmentNamesAndRecordsAtRealTime)
{
    TempFolder folder;
    Tavo::DemoRecording recording;
    Tavo::DemoStreamWriter(recording.stream).WindowMode(0, false, 60);
    const std::vector<uint8_t> bytes = Tavo::EncodeDemoFile(recording);
    ASSERT_TRUE(folder.Write("run.dmo", std::string(bytes.begin(), bytes.end())));
    // The part that the messages for refused values have in common.
    const std::string realTime = "plays at real time";
    struct Case
    {
        const char* value;
        bool playing;
        double speed;
        std::string logged;
    };
    const Case cases[] = {
        {nullptr, true, 1.0, ""},
        {"", true, 1.0, ""},
        {"20", true, 20.0, "Playback runs at 20x real time"},
        {"1", true, 1.0, "Playback runs at 1x real time"},
        {"100", true, 100.0, "Playback runs at 100x real time"},
        {"0", true, 1.0, realTime},
        {"101", true, 1.0, realTime},
        {"-4", true, 1.0, realTime},
        {"2.5", true, 1.0, realTime},
        {"20x", true, 1.0, realTime},
        {"fast", true, 1.0, realTime},
        {"99999999999999999999", true, 1.0, realTime},
        // A recording keeps the player's real time whatever the environment says.
        {"20", false, 1.0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.value ? c.value : "(unset)") + (c.playing ? " playing" : " recording"));
        // Set before Init, which is where the variable is read.
        ScopedEnvironment speed("TAVO_PLAYBACK_SPEED", c.value);
        LogCapture logLines;
        DemoApp app;
        Attach(app);
        app.demoPlaying = c.playing;
        app.demoRecording = !c.playing;
        app.demoFolder = folder.Path();
        // The recording gets a name of its own, as it is written when the application goes and
        // would otherwise replace run.dmo.
        app.demoFileName = folder.Join(c.playing ? "run.dmo" : "new.dmo");
        app.Init();
        EXPECT_FALSE(app.shutdownFlag);
        EXPECT_DOUBLE_EQ(app.speedFactor, c.speed);
        // Looks for either wording, so that the silent rows prove that neither an accepted nor a
        // refused value was reported.
        const bool speedLogged = logLines.Contains("TAVO_PLAYBACK_SPEED") || logLines.Contains("Playback runs at");
        EXPECT_EQ(speedLogged, !c.logged.empty());
        if (!c.logged.empty())
        {
            EXPECT_TRUE(logLines.Contains(c.logged));
        }
    }
}

// A missing file, another version and a file that is no demo each end Init with their own message.
TEST_F(DemoAppFixture, Init_ADemoThatDoesNotReadShowsItsTextAndEndsWithCodeOne)
{
    TempFolder folder;
    Tavo::DemoRecording recording;
    Tavo::DemoStreamWriter(recording.stream).KeyDown(0, 65);
    std::vector<uint8_t> oldVersion = Tavo::EncodeDemoFile(recording);
    // Byte 4 belongs to the version, so the rest of the file still reads as a demo and the version
    // message appears, not the one for an invalid file.
    oldVersion[4] = 5;
    ASSERT_TRUE(folder.Write("old.dmo", std::string(oldVersion.begin(), oldVersion.end())));
    ASSERT_TRUE(folder.Write("junk.dmo", "not a demo"));
    struct Case
    {
        const char* file;
        std::string text;
    };
    const Case cases[] = {
        {"missing.dmo", "Demo file not found: " + folder.Join("missing.dmo")},
        {"old.dmo", "Incompatible demo file version."},
        {"junk.dmo", "Invalid demo file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        DemoApp app;
        Attach(app);
        app.demoPlaying = true;
        app.demoFileName = folder.Join(c.file);
        app.Init();
        // The recorded box joins title and text with a bar.
        EXPECT_EQ(presenter->Boxes(), (Calls{"FATAL ERROR|" + c.text}));
        EXPECT_EQ(app.GetExitCode(), 1);
        EXPECT_TRUE(app.shutdownFlag);
        // Playback is switched off again, so nothing tries to read from a stream that was never
        // loaded.
        EXPECT_FALSE(app.demoPlaying);
        // Init gave up before it made a window.
        EXPECT_EQ(app.glInterface, nullptr);
    }
}

// The switches are parsed against a folder of prepared recordings. Without a name the newest one
// is played, -playnum counts back from the newest, and a name given on the command line is used as
// it stands.
TEST_F(DemoAppFixture, ChooseDemoFile_NamesRecordingsAndPicksTheOneToPlay)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> present;
        std::vector<const char*> args;
        // Empty: a generated name is expected.
        std::string chosen;
        int exitCode;
        Calls boxes;
    };
    // The times are part of the names: 20260305 is newer than 20260304, so -playnum 2 picks the
    // latter. With nothing to play the default name stays and the exit code is 1.
    const Case cases[] = {
        {"newest by default", {"kerm-20260304-050607.dmo", "kerm-20260305-000000.dmo"}, {"-play"},
         "kerm-20260305-000000.dmo", 0, {}},
        {"play number two", {"kerm-20260304-050607.dmo", "kerm-20260305-000000.dmo"}, {"-playnum", "2"},
         "kerm-20260304-050607.dmo", 0, {}},
        {"nothing to play", {}, {"-play"}, "kerm.dmo", 1, {"FATAL ERROR|No demo recordings found"}},
        {"named playback", {}, {"-play", "mine.dmo"}, "mine.dmo", 0, {}},
        {"named recording", {}, {"-record", "mine.dmo"}, "mine.dmo", 0, {}},
        {"generated recording", {"kerm-20260304-050607.dmo"}, {"-record"}, "", 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The content is no demo at all, because the choice goes by the names and does not open
        // the files.
        for (const char* name : c.present)
            ASSERT_TRUE(folder.Write(name, "x"));
        DemoApp app;
        Attach(app);
        app.demoPrefix = "kerm";
        app.demoFileName = "kerm.dmo";
        // Has to be set before the switches are parsed, since that is when the folder is searched.
        app.demoFolder = folder.Path();
        ParseSwitches(app, std::vector<std::string>(c.args.begin(), c.args.end()));
        if (c.chosen.empty())
            EXPECT_TRUE(Tavo::IsDemoFileName("kerm", app.demoFileName)) << app.demoFileName;
        else
            EXPECT_EQ(app.demoFileName, c.chosen);
        EXPECT_EQ(app.GetExitCode(), c.exitCode);
        EXPECT_EQ(presenter->Boxes(), c.boxes);
    }
}

// While recording or playing, the calendar time is the base time plus the time the updates stand
// for, so both runs read the same clock. Otherwise it is the system's time.
TEST_F(DemoAppFixture, CalendarTime_FollowsTheUpdateCountWhileRecordingOrPlaying)
{
    struct Case
    {
        const char* name;
        bool recording;
        bool playing;
    };
    const Case cases[] = {{"live", false, false}, {"recording", true, false}, {"playing", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DemoApp app;
        // The recording case writes its file when the application goes, and that belongs in the
        // test's folder.
        app.demoFolder = saves.Path();
        app.demoRecording = c.recording;
        app.demoPlaying = c.playing;
        app.demoBaseTime = 1000000000;
        app.updateCount = 250;
        // The system clock is read before and after, since a second may pass in between and an
        // exact comparison would then fail.
        const int64_t before = std::time(nullptr);
        const int64_t now = app.GetCalendarTime();
        const int64_t after = std::time(nullptr);
        if (c.recording || c.playing)
        {
            // 250 updates add 2 seconds to the base, in whole seconds and whatever the system
            // clock says.
            EXPECT_EQ(now, 1000000002);
        }
        else
        {
            EXPECT_GE(now, before);
            EXPECT_LE(now, after);
        }
    }
}

// The destructor shuts the application down and then writes the recording, so both halves of the
// test let an application go out of scope and look at what is left.
TEST_F(DemoAppFixture, Destruction_WritesTheRecordingAndAFailedWriteOnlyLogs)
{
    TempFolder folder;
    {
        DemoApp app;
        Attach(app);
        app.demoRecording = true;
        app.demoFileName = folder.Join("run.dmo");
        app.randomSeed = 99;
        app.demoBaseTime = 1234;
        app.demoTimeOffset = -7200;
        app.versionString = "1.2";
        // The count goes into the file and also stamps the shut-down event, both checked below.
        app.updateCount = 20;
    }
    Tavo::DemoRecording recording;
    std::string error;
    // The version given here is the one the recording was made with.
    ASSERT_TRUE(Tavo::LoadDemoFile(folder.Join("run.dmo"), "1.2", recording, error)) << error;
    EXPECT_EQ(recording.randomSeed, 99u);
    EXPECT_EQ(recording.baseTime, 1234);
    EXPECT_EQ(recording.localTimeOffset, -7200);
    EXPECT_EQ(recording.updateCount, 20u);
    // The destructor's shut-down is the one event.
    Tavo::Buffer expected;
    Tavo::DemoStreamWriter(expected).Event(20, Tavo::DemoKind::kShutdown);
    ASSERT_EQ(recording.stream.GetDataLen(), expected.GetDataLen());
    EXPECT_EQ(std::memcmp(recording.stream.GetData(), expected.GetData(), expected.GetDataLen()), 0);

    // Starts after the first recording was written, so the single line counted below belongs to
    // the failed write.
    LogCapture logLines;
    {
        DemoApp app;
        Attach(app);
        app.demoRecording = true;
        // The folder does not exist and is not created, so the write fails.
        app.demoFileName = folder.Join("no-such-folder/run.dmo");
    }
    // One line in the log is the only sign of the failure; the destructor must finish without
    // throwing.
    EXPECT_EQ(logLines.Lines().size(), 1u);
    EXPECT_TRUE(logLines.Contains("Could not write the demo file"));
}
